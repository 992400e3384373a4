// The non-interactive face of the box programs: `PROGRAM export` writes the
// chosen systems' curves and values as CSV, JSON, FRD or ZMA, on the same
// model functions the plot command draws from (the exported numbers are the
// plotted numbers). It needs no terminal, draws nothing and never writes the
// session file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"
#include "box/common_curves.h"
#include "box/design_face.h"
#include "box/plot.h"
#include "box/session_input.h"
#include "core/air.h"
#include "core/driver.h"
#include "graph/graph.h"
#include "platform/options.h"

namespace box {

// The subcommands of every box program, as its --help names them.
inline constexpr std::array<platform::Subcommand, 5> kSubcommands{{
    {"export", "[options]", "writes the chosen systems' curves and values without a terminal"},
    {"plot", "--graph=KEY --png=FILE [options]",
     "writes the graph of one PICK box letter as a PNG file without a terminal"},
    {"library", "[options]", "lists the driver library: the user's drivers and the installed ones"},
    {"fit", "--zma=FILE --sd=CM2 METHOD [options]",
     "fits a driver's Thiele-Small parameters to its measured impedance"},
    {"convert", "IN --output=OUT [options]",
     "converts a session file to a design (JSON) and a design to a session file"},
}};

// One value of a system with its unit as the program's windows show it.
struct NamedValue {
  std::string name;
  std::string unit;
  double value = 0.0;
};

// A curve a program adds to the common ones (vent air speed, PR excursion,
// line exit speed): per volt of drive, so the export multiplies it by V as
// the plot does.
struct ExtraCurve {
  std::string name;
  std::string unit;
};

// The model's values at one frequency.
struct ExportPoint : CommonPoint {
  std::array<double, 2> extra{};
};

// One chosen system as a program gives it to the export.
struct ExportSource {
  std::string id;                   // the driver's ID
  std::vector<NamedValue> inputs;   // every slot field in its displayed unit
  std::vector<NamedValue> derived;  // what the miscellaneous window shows
  core::DriverData driver;          // PE, RE and xmax set the drive and the limits
  std::vector<ExtraCurve> extras;
  // The model at each of the frequencies: the common values, and the
  // extras' values per volt (as many as `extras`).
  std::function<std::vector<ExportPoint>(std::span<const double> frequencies)> on;
  // The combined response's phase alone at each of the frequencies, the
  // same bits as on()'s systemPhase, for the group delay's two neighbouring
  // frequencies of every point; a program without it has on() give it.
  std::function<std::vector<double>(std::span<const double> frequencies)> systemPhaseOn;
};

// The chosen systems evaluated for a graph, as the plot command holds them.
struct PlotSource {
  double power = 0.0;       // the drive power offered (the smallest PE)
  double resistance = 0.0;  // the resistance that turns it into a voltage
  std::string keys;         // the graph keys of the PICK box for these systems
  // The graph of an upper-case key at drive V with the power text `watts`.
  std::function<std::optional<GraphPlan>(const graph::Graph& g, char key, double V,
                                         const std::string& watts)>
      build;
};

// What a box program supplies.
struct BoxProgramDef {
  std::string_view program;      // "vortamen"
  std::string_view sessionFile;  // "vortamen.ses"
  size_t recordSize = 0;
  std::vector<uint8_t> defaults;  // the encoded built-in system
  // The record of slot `slot` (0 for A) as the export reads it, prepared as
  // the plot prepares its copy (a program may prepare the system displayed
  // at the start, A, as its windows leave it and the others as stored).
  std::function<ExportSource(std::span<const uint8_t> record, size_t slot)> source;
  // The systems of `plotSet` (A = 1 ... D = 8) from the four records, as
  // the plot command evaluates them.
  std::function<PlotSource(std::span<const std::vector<uint8_t>> records, uint8_t plotSet)> plot;
  // Puts a driver of the library into a record as the Driver window leaves
  // it in the displayed system (with the derived driver values a program
  // keeps in its record); empty: the driver's 79 bytes at the record's start.
  std::function<void(std::vector<uint8_t>& record, const core::DriverData& d)> loadDriver = {};
  // The air at the program's start, in which its windows derive the
  // driver's mass and compliance from VAS.
  core::AirConditions air = core::DefaultAir();
  // The program's designs: the records as JSON text and back, and --set.
  DesignFace design = {};
};

// The records with the driver of --driver in every one (nothing without
// it); the library's problems are lines on `err` after `prefix`. False, with
// the line written and `status` set, when the driver cannot be had.
bool PutChosenDriver(const BoxProgramDef& def, const batch::Args& args,
                     std::vector<std::vector<uint8_t>>& records, std::ostream& err,
                     const std::string& prefix, int& status);

// The systems `export`, `plot` and `convert` read: --design's, or the
// session file of --session, else the program's own here (see
// box/systems_input.h).
SessionInput ReadSystemsOf(const BoxProgramDef& def, const batch::Args& args);

// The records with the --set values applied (see box/systems_input.h):
// empty, or the line that refuses one.
std::string ApplySetsOf(const BoxProgramDef& def, const batch::Args& args,
                        std::vector<std::vector<uint8_t>>& records);

// True when the output `path` (its links followed) is the session file or
// design that was read: writing it would destroy the systems being
// exported.
bool IsTheSessionFile(const std::string& path, const SessionInput& session);

// The frequencies of an export: N points (default 65) spaced logarithmically
// from `from` (default 10 Hz) to `to` (default 400 Hz), both exact: without
// the options, the program's grid (core::LogGrid).
std::vector<double> ExportGrid(const batch::Args& args);

// One system's curves on `grid` at drive voltage V, in the CSV's column
// order: the responses, impedance, SPL, excursion, extras, group delay and
// maximum SPL; the names carry the system's letter and the unit.
struct ExportCurve {
  std::string name;  // without the letter: "SPL"
  std::string unit;  // "dB"
  std::vector<double> values;
};
std::vector<ExportCurve> SystemCurvesOn(const ExportSource& s, std::span<const double> grid,
                                        double V);

// The options of `export`, for --help, the completion and the tests.
std::span<const batch::ArgSpec> ExportOptions();

// Runs `PROGRAM export ARGS...` (args: what follows "export"): 0, 1 when the
// output or the session file cannot be used, 2 on a usage error.
// Runs `PROGRAM plot ARGS...`: the graph of one PICK key as a PNG file.
std::span<const batch::ArgSpec> PlotOptions();
int RunPlot(const BoxProgramDef& def, std::span<const std::string_view> args, std::ostream& out,
            std::ostream& err);

int RunExport(const BoxProgramDef& def, std::span<const std::string_view> args, std::ostream& out,
              std::ostream& err);

// Runs `PROGRAM convert IN --output=OUT`: a session file to a design, a
// design to a session file.
std::span<const batch::ArgSpec> ConvertOptions();
int RunConvert(const BoxProgramDef& def, std::span<const std::string_view> args, std::ostream& out,
               std::ostream& err);

}  // namespace box

namespace box {

// The subcommand of a box program's command line, when its first argument
// names one ("export"): its exit status; nothing when the program runs
// interactively.
std::optional<int> RunSubcommand(const BoxProgramDef& def, int argc, const char* const* argv,
                                 std::ostream& out, std::ostream& err);

}  // namespace box
