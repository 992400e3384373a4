// `pellanor plot`: the graph one PICK key draws for a design, drawn on a
// headless machine of the chosen adapter as the Response item draws it, and
// written as a PNG file (the file --save-plots writes for that graph).
#include <array>
#include <cctype>

#include "batch/output.h"
#include "graph/headless_plot.h"
#include "pellanor/design_options.h"
#include "pellanor/export.h"
#include "pellanor/response_plot.h"

namespace pellanor {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 3> kGraphOptions{{
    {"graph", batch::ArgKind::Key, 0, 0, "", "the PICK box letter of the graph: M, P, W, I, L, A, B, S, H or E", "KEY"},
    {"png", batch::ArgKind::Text, 0, 0, "", "PNG file to write (required)"},
    {"adapter", batch::ArgKind::Choice, 0, 0, "cga|ega64|ega|egamono|vga|vgamono|mcga|herc", "display adapter whose screen is drawn (default vga)", "KIND"},
}};
// clang-format on
constexpr auto kPlotOptions = JoinOptions(kGraphOptions, kDesignOptions);

}  // namespace

std::span<const batch::ArgSpec> PlotOptions() {
  return kPlotOptions;
}

int RunPlot(std::span<const std::string_view> argv, std::ostream& out, std::ostream& err) {
  const batch::ParseResult parsed = batch::ParseArgs(argv, kPlotOptions);
  if (parsed.help) {
    out << batch::HelpText("pellanor plot " + std::string(kSubcommands[1].usage),
                           "Writes the response graph of one PICK box letter for a crossover "
                           "design as a PNG file, without a terminal.",
                           kPlotOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, "pellanor plot: ", line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  if (!args.Has("graph")) return fail(2, "--graph is needed: the PICK box letter of the graph");
  const std::string key = args.Text("graph");
  const ResponseGraph* item =
      key.size() == 1
          ? ResponseGraphOf(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))))
          : nullptr;
  if (item == nullptr)
    return fail(2, "--graph accepts one of M, P, W, I, L, A, B, S, H, E, not '" + key + "'");
  if (!args.Has("png")) return fail(2, "--png is needed: the PNG file to write");
  const auto design = SetupFromArgs(args);
  if (const std::string* error = std::get_if<std::string>(&design)) return fail(2, *error);
  const CrossoverSetup& setup = std::get<CrossoverSetup>(design);

  graph::HeadlessPlot plot("pellanor", args.Text("adapter", "vga"));
  graph::Graph& g = plot.graph();
  const ResponseCurves curves =
      ResponsePixels(g, ComputeResponses(setup, DesignNetwork(setup), kGraphLowerFrequency));
  g.SetFrequencyRange(kGraphFrequencyRange);
  g.EnterGraphics();
  DrawResponseGraph(g, curves, *item);
  const std::string png = plot.Png();
  const std::string failure = batch::WriteResult(args.Text("png"), png, out);
  if (!failure.empty()) return fail(1, failure);
  return 0;
}

}  // namespace pellanor
