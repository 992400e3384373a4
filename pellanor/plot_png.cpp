// `pellanor plot`: the graph one PICK key draws for a design, drawn on a
// headless machine of the chosen adapter as the Response item draws it, and
// written as a PNG file (the file --save-plots writes for that graph).
#include <array>
#include <cctype>

#include "batch/output.h"
#include "graph/headless_plot.h"
#include "pellanor/design_options.h"
#include "pellanor/export.h"
#include "pellanor/measured_options.h"
#include "pellanor/measured_plot.h"
#include "pellanor/response_plot.h"

namespace pellanor {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 3> kGraphOptions{{
    {"graph", batch::ArgKind::Key, 0, 0, "", "the PICK box letter of the graph: M, P, W, I, L, A, B, S, H or E; C, the acoustic responses, with measured drivers", "KEY"},
    {"png", batch::ArgKind::Text, 0, 0, "", "PNG file to write (required)"},
    {"adapter", batch::ArgKind::Choice, 0, 0, "cga|ega64|ega|egamono|vga|vgamono|mcga|herc", "display adapter whose screen is drawn (default vga)", "KIND"},
}};
// clang-format on
constexpr auto kPlotOptions =
    JoinOptions(JoinOptions(kGraphOptions, kDesignOptions), kMeasuredOptions);

}  // namespace

// The table has static storage, so the span stays valid for the whole run; RunPlot parses with the
// same table.
std::span<const batch::ArgSpec> PlotOptions() {
  return kPlotOptions;
}

// The arguments are checked in full before anything is drawn: first the letter and the file name,
// then the design, then the driver files. A usage error gives status 2, a driver problem the
// status it carries, and a PNG that cannot be written gives 1.
int RunPlot(std::span<const std::string_view> argv, std::ostream& out, std::ostream& err) {
  const batch::ParseResult parsed = batch::ParseArgs(argv, kPlotOptions);
  if (parsed.help) {
    // Index 1 must stay the plot entry of kSubcommands. Help is answered before the required
    // options are looked at, so --help works alone.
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
  // The text is kept as typed, because the message below quotes it.
  const std::string key = args.Text("graph");
  // One character is needed: "m" becomes 'M', while "mag" or an empty text becomes 0. The cast to
  // unsigned char is there because toupper is undefined for negative values.
  const char letter =
      key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
  // C is tested on its own because it is not among the ten graphs that ResponseGraphOf looks up.
  if (ResponseGraphOf(letter) == nullptr && letter != kAcousticKey)
    return fail(2, "--graph accepts one of M, P, W, I, L, A, B, S, H, E, C, not '" + key + "'");
  if (!args.Has("png")) return fail(2, "--png is needed: the PNG file to write");
  const auto design = SetupFromArgs(args);
  if (const std::string* error = std::get_if<std::string>(&design)) return fail(2, *error);
  // Refers into the variant above, so design has to live until the drawing is done.
  const CrossoverSetup& setup = std::get<CrossoverSetup>(design);
  const auto measured = DriversFromArgs(args, setup.ThreeWay());
  if (const auto* problem = std::get_if<DriverProblem>(&measured))
    return fail(problem->status, problem->line);
  const MeasuredDrivers& drivers = std::get<MeasuredDrivers>(measured);
  // This can be tested only now: the FRD has to belong to a way the design uses, which takes both
  // the setup and the loaded drivers.
  if (letter == kAcousticKey && !AcousticResponses(setup, drivers))
    return fail(2, "--graph=C draws the acoustic responses: it needs a way's FRD (--woofer=FRD)");

  graph::HeadlessPlot plot("pellanor", args.Text("adapter", "vga"));
  // The graph belongs to plot, which must outlive each use of g.
  graph::Graph& g = plot.graph();
  const ResponsePlot curves = MakeResponsePlot(g, setup, DesignNetwork(setup), drivers);
  // Notes go to the error stream with status 0 and do not stop the run; the PNG is still written.
  for (const std::string& note :
       SubcommandNotes(drivers, setup.ThreeWay(), kGraphLowerFrequency, kResponseUpper))
    batch::Fail(err, "pellanor plot: ", note, 0);
  g.SetFrequencyRange(kGraphFrequencyRange);
  g.EnterGraphics();
  // The result is not needed, since the letter was checked above.
  DrawPlotGraph(g, curves, letter);
  const std::string png = plot.Png();
  // An empty text means the file was written; otherwise it is the message to show.
  const std::string failure = batch::WriteResult(args.Text("png"), png, out);
  if (!failure.empty()) return fail(1, failure);
  return 0;
}

}  // namespace pellanor
