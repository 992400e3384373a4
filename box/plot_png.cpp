// `PROGRAM plot`: the graph one PICK key draws, for the chosen systems and
// drive, drawn on a headless machine of the chosen adapter and written as a
// PNG file, as --save-plots writes it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "batch/output.h"
#include "box/export.h"
#include "box/library_option.h"
#include "box/slots.h"
#include "box/systems_input.h"
#include "box/watts.h"
#include "graph/headless_plot.h"
#include "platform/options.h"
#include "tui/data_window.h"

namespace box {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 10> kPlotOptions{{
    {"graph", batch::ArgKind::Key, 0, 0, "", "the PICK box letter of the graph, one the chosen systems' PICK box offers", "KEY"},
    {"png", batch::ArgKind::Text, 0, 0, "", "PNG file to write (required)"},
    {"session", batch::ArgKind::Text, 0, 0, "", "session file to read (default: the program's, in the current folder)"},
    {"systems", batch::ArgKind::Letters, 0, 0, "ABCD", "systems to plot (default A)"},
    {"watts", batch::ArgKind::Number, 0.1, 9999.9, "", "drive power, at most the smallest PE (default that PE)", "W"},
    {"adapter", batch::ArgKind::Choice, 0, 0, "cga|ega64|ega|egamono|vga|vgamono|mcga|herc", "display adapter whose screen is drawn (default vga)", "KIND"},
    kDriverOption,
    kDriversOption,
    kDesignOption,
    kSetOption,
}};
// clang-format on

}  // namespace

std::span<const batch::ArgSpec> PlotOptions() {
  return kPlotOptions;
}

// Returns 0 for help or a written PNG, 2 for arguments refused here and 1 when the PNG can't be
// written; session and driver failures bring their own status. Each check comes before the
// drawing, so a refused run leaves no PNG behind.
int RunPlot(const BoxProgramDef& def, std::span<const std::string_view> argv, std::ostream& out,
            std::ostream& err) {
  const std::string prefix = std::string(def.program) + " plot: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kPlotOptions);
  if (parsed.help) {
    out << batch::HelpText(std::string(def.program) + " plot " + std::string(kSubcommands[1].usage),
                           "Writes the graph of one PICK box letter as a PNG file without a "
                           "terminal.",
                           kPlotOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, prefix, line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  if (!args.Has("graph")) return fail(2, "--graph is needed: the PICK box letter of the graph");
  if (!args.Has("png")) return fail(2, "--png is needed: the PNG file to write");

  const SessionInput session = ReadSystemsOf(def, args);
  if (!session.failure.empty()) return fail(session.status, session.failure);
  // Must come before the write at the end, which would otherwise replace the saved systems with an
  // image.
  if (IsTheSessionFile(args.Text("png"), session))
    return fail(2, "--png is " + session.source + ": give another file");
  // The driver and --set changes go into this copy, so they shape the plot while the session as
  // read stays unchanged.
  std::vector<std::vector<uint8_t>> records = session.records;
  int status = 0;
  // The driver goes in before the --set values, so those are applied to records that already hold
  // it. A failure here passes its status on without a further message.
  if (!PutChosenDriver(def, args, records, err, prefix, status)) return status;
  if (const std::string set = ApplySetsOf(def, args, records); !set.empty()) return fail(2, set);
  uint8_t plotSet = 0;
  // Each letter sets one bit counted from 'A': "AC" gives 1 | 4 = 5, and a repeated letter changes
  // nothing.
  for (char c : args.Text("systems", "A")) plotSet |= static_cast<uint8_t>(1u << (c - 'A'));
  const PlotSource source = def.plot(records, plotSet);

  const std::string key = args.Text("graph");
  // Lower case is accepted; an empty or longer key becomes 0, which the next test refuses. The
  // cast matters because toupper is undefined for negative char values.
  const char upper =
      key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
  if (upper == 0 || source.keys.find(upper) == std::string::npos)
    return fail(2,
                "--graph accepts one of " + source.keys + " for these systems, not '" + key + "'");
  const WattsLimits limits = LimitsFor(source.power);
  // The option table's range is only a first bound, since the real maximum depends on the systems
  // just evaluated.
  const double W = args.Number("watts", limits.start);
  if (W > limits.max)
    return fail(2, "--watts accepts a number from 0.1 to " + batch::FormatNumber(limits.max) +
                       " (the smallest PE of the systems), not '" + args.Text("watts") + "'");
  // From W = V²/R: 100 W into 8 ohms gives the square root of 800, about 28.3 V.
  const double V = std::sqrt(W * source.resistance);

  graph::HeadlessPlot plot(def.program, args.Text("adapter", "vga"));
  graph::Graph& g = plot.graph();
  // The plan is built before graphics mode is entered, so a key that yields no plan still ends as
  // an argument error.
  const std::optional<GraphPlan> plan = source.build(g, upper, V, tui::RealText(W, 1).value_or(""));
  if (!plan) return fail(2, "--graph accepts one of " + source.keys + ", not '" + key + "'");
  g.EnterGraphics();
  DrawPlan(g, *plan);
  const std::string png = plot.Png();
  const std::string failure = batch::WriteResult(args.Text("png"), png, out);
  if (!failure.empty()) return fail(1, failure);
  // Reached only after a successful write, and sent to the error stream so that it stays apart
  // from the regular output.
  if (!session.note.empty()) err << prefix << platform::Printable(session.note) << "\n";
  return 0;
}

}  // namespace box
