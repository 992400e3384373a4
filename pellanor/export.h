// pellanor's non-interactive face: `pellanor export` writes a design's
// component values and responses (JSON, CSV) or its network as a SPICE
// netlist, and `pellanor plot` one response graph as a PNG file, on the
// functions the values and response displays use. Neither needs a terminal.
#pragma once
#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"
#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"
#include "pellanor/response.h"
#include "platform/options.h"

namespace pellanor {

// The subcommands, as the program's --help names them.
inline constexpr std::array<platform::Subcommand, 2> kSubcommands{{
    {"export", "[options]",
     "writes a crossover design's component values and responses, or its network as a SPICE "
     "netlist, without a terminal"},
    {"plot", "--graph=KEY --png=FILE [options]",
     "writes the response graph of one PICK box letter as a PNG file without a terminal"},
}};

// One value of the values display, in the unit it is shown in.
struct ShownValue {
  std::string name;  // "L1", "Ra", "Gain cut"
  std::string unit;  // "mH", "uF", "ohm", "dB"
  double value = 0.0;
};

// What the three values windows show for a design, window by window, line
// by line.
struct ShownValues {
  std::vector<ShownValue> lowpass, bandpass, highpass;
};
ShownValues ValuesShown(const CrossoverSetup& setup, const ComponentValues& values);

// The ten responses' names and units, in the order of the quantities.
struct ResponseName {
  std::string_view name;  // "combined magnitude"
  std::string_view unit;  // "dB"
};
const std::array<ResponseName, kQuantityCount>& ResponseNames();

// The options of each subcommand, for --help, the completion and the tests.
std::span<const batch::ArgSpec> ExportOptions();
std::span<const batch::ArgSpec> PlotOptions();

// `pellanor export ARGS...` and `pellanor plot ARGS...` (args: what follows
// the subcommand's name): 0; 1 when the output cannot be written; 2 on a
// usage error or a design the program refuses.
int RunExport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
int RunPlot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The subcommand named by the first argument, run; nothing when the
// program is to run interactively.
std::optional<int> RunSubcommand(int argc, const char* const* argv, std::ostream& out,
                                 std::ostream& err);

}  // namespace pellanor
