/*
 * Runs the subcommands of the box programs and holds the export itself. RunSubcommand picks the
 * command; RunExport then reads the session, changes copies of its records by the chosen driver
 * and the sets, turns the chosen ones into sources, and derives one drive voltage and one
 * frequency grid for all of them. SystemCurvesOn computes the curves for JSON, FRD and ZMA, while
 * CSV goes through WriteCsvOfSystems. In RunExport itself, status 2 stands for options that cannot
 * be accepted and 1 for a result that cannot be computed or written.
 */
#include "box/export.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

#include "batch/descriptor_stream.h"
#include "batch/formats.h"
#include "batch/output.h"
#include "batch/parallel.h"
#include "box/driver_window.h"
#include "box/export_csv.h"
#include "box/field_table.h"
#include "box/fit_command.h"
#include "box/library_command.h"
#include "box/library_option.h"
#include "box/max_spl.h"
#include "box/plot.h"
#include "box/slots.h"
#include "box/systems_input.h"
#include "box/watts.h"
#include "core/grid.h"
#include "platform/options.h"

namespace box {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 12> kExportOptions{{
    {"session", batch::ArgKind::Text, 0, 0, "", "session file to read (default: the program's, in the current folder)"},
    {"systems", batch::ArgKind::Letters, 0, 0, "ABCD", "systems to export (default A)", "LETTERS"},
    {"format", batch::ArgKind::Choice, 0, 0, "csv|json|frd|zma", "output format (default csv)", "FORMAT"},
    {"watts", batch::ArgKind::Number, 0.1, 9999.9, "", "drive power, at most the smallest PE (default that PE)", "W"},
    {"points", batch::ArgKind::Integer, 2, 100000, "", "number of frequencies (default 65)", "N"},
    {"from", batch::ArgKind::Number, 1, 100000, "", "lowest frequency in Hz (default 10)", "HZ"},
    {"to", batch::ArgKind::Number, 1, 100000, "", "highest frequency in Hz (default 400)", "HZ"},
    {"output", batch::ArgKind::Text, 0, 0, "", "file to write (default: standard output)"},
    kDriverOption,
    kDriversOption,
    kDesignOption,
    kSetOption,
}};
// clang-format on

// The phase step between two frequencies in degrees, taken the short way
// round (a step across ±180° is a small step, not a full turn).
double PhaseStep(double from, double to) {
  // From 170 to -170 the difference is -340, which becomes a step of 20. A NaN fails both
  // comparisons and is returned as it is.
  double d = to - from;
  while (d > 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return d;
}

// A level in dB, or NaN for no signal: the models give a magnitude of
// exactly zero as minus infinity or as the most negative finite real, and
// neither is a level.
double Level(double dB) {
  // Minus infinity and the lowest finite double both satisfy the comparison. A NaN does not, and
  // passes through still a NaN.
  return dB <= std::numeric_limits<double>::lowest() ? std::nan("") : dB;
}

// Below this the combined response is a cancellation: its phase there is
// the rounding's, and so is any delay taken across it.
constexpr double kCancellationLevel = -300.0;

// The group delay of the combined response at f in ms, −dφ/dω, by a
// central difference of the phases `lo` and `hi` at f ∓ 0.01 % of f; NaN
// where the response at f (`level`, dB) is not a number or a cancellation.
constexpr double kDelayStep = 1e-4;
// The sign makes a phase that falls with frequency a positive delay. At 100 Hz the two phases lie
// 0.02 Hz apart; a fall of 0.072 degrees between them is 0.001257 rad, and divided by 2π times
// 0.02 Hz that gives 0.01 s, or 10 ms.
double GroupDelay(double f, double level, double lo, double hi) {
  // Written as a negated >= so that a NaN level is caught too; a plain < would let it through.
  if (!(level >= kCancellationLevel)) return std::nan("");
  const double radians = PhaseStep(lo, hi) * std::numbers::pi / 180.0;
  return -1000.0 * radians / (2.0 * std::numbers::pi * 2.0 * f * kDelayStep);
}

std::string Letters(const batch::Args& args) {
  return args.Text("systems", "A");
}

// JSON has no NaN or infinity, so such a value is written as null with its unit kept. Entries are
// keyed by name: a second value of the same name would replace the first.
nlohmann::ordered_json Values(const std::vector<NamedValue>& values) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const NamedValue& v : values) {
    j[v.name] = {{"value", std::isfinite(v.value) ? nlohmann::ordered_json(v.value) : nullptr},
                 {"unit", v.unit}};
  }
  return j;
}

// A value that is not finite keeps its place as null, so that index k still belongs to frequency
// k.
nlohmann::ordered_json Numbers(const std::vector<double>& values) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (double v : values) j.push_back(std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr);
  return j;
}

// True when the model computes something of `s` on `grid`: its combined
// response or its impedance at some frequency. A system without (an fS of
// 0, a value that is not a number) is not exported. The first frequencies
// settle it for any system that is computable at all; only one that is not
// there is evaluated at every frequency.
bool Computable(const ExportSource& s, std::span<const double> grid) {
  // One finite number at one frequency is enough, from either the combined level or the impedance.
  auto any = [](const std::vector<ExportPoint>& points) {
    return std::any_of(points.begin(), points.end(), [](const ExportPoint& p) {
      return std::isfinite(Level(p.systemMag)) || std::isfinite(p.impedanceMag);
    });
  };
  const std::span<const double> first = grid.first(std::min(grid.size(), core::kGridPoints));
  // When the grid has no more than kGridPoints frequencies the first pass has covered it, and a
  // second would only repeat it.
  return any(s.on(first)) || (first.size() < grid.size() && any(s.on(grid)));
}

}  // namespace

std::span<const batch::ArgSpec> ExportOptions() {
  return kExportOptions;
}

// The fallbacks 10, 400 and 65 also stand in the option help, and the first two in RunExport's
// check of the range; change them together.
std::vector<double> ExportGrid(const batch::Args& args) {
  // Without the options, the plot's grid itself.
  return core::LogGrid(args.Number("from", 10.0), args.Number("to", 400.0),
                       static_cast<size_t>(args.Number("points", 65)));
}

// Returns the curves in a fixed order: the ten common ones, the source's extras, group delay,
// maximum SPL. Each has one value per grid frequency. Values that are not numbers stay in place
// for the writers to deal with.
std::vector<ExportCurve> SystemCurvesOn(const ExportSource& s, std::span<const double> grid,
                                        double V) {
  const std::array<std::pair<std::string_view, std::string_view>, 10> common{{
      {"box magnitude", "dB"},
      {"box phase", "deg"},
      {"equalizer magnitude", "dB"},
      {"equalizer phase", "deg"},
      {"system magnitude", "dB"},
      {"system phase", "deg"},
      {"impedance magnitude", "ohm"},
      {"impedance phase", "deg"},
      {"SPL", "dB"},
      {"cone excursion", "mm RMS"},
  }};
  std::vector<ExportCurve> curves;
  for (const auto& [name, unit] : common)
    curves.push_back({std::string(name), std::string(unit), {}});
  for (const ExtraCurve& e : s.extras) curves.push_back({e.name, e.unit, {}});
  curves.push_back({"group delay", "ms", {}});
  curves.push_back({"maximum SPL", "dB", {}});
  for (ExportCurve& c : curves) c.values.reserve(grid.size());

  // The drive enters as the plot's SPL and excursion graphs take it.
  const double level = 20.0 * std::log10(V);
  // Maximum SPL is worked out from the driver's rated level and xmax, so unlike the SPL curve it
  // does not depend on V.
  const double rated = RatedLevel(s.driver);
  // Each frequency gets its own close pair of neighbours, so the group delay there does not change
  // with the spacing of the grid.
  std::vector<double> below(grid.size()), above(grid.size());
  for (size_t k = 0; k < grid.size(); ++k) {
    below[k] = grid[k] * (1.0 - kDelayStep);
    above[k] = grid[k] * (1.0 + kDelayStep);
  }
  const std::vector<ExportPoint> points = s.on(grid);
  auto phases = [&s](std::span<const double> f) {
    // A source that can give the phase alone spares two full evaluations of the model. Its result
    // must hold one phase per frequency, in order, because it is indexed by k below.
    if (s.systemPhaseOn) return s.systemPhaseOn(f);
    std::vector<double> phase;
    for (const ExportPoint& p : s.on(f)) phase.push_back(p.systemPhase);
    return phase;
  };
  const std::vector<double> lo = phases(below);
  const std::vector<double> hi = phases(above);
  for (size_t k = 0; k < grid.size(); ++k) {
    const ExportPoint& p = points[k];
    // The order must match `common` above, since names and values meet by position alone. Level is
    // applied to the magnitudes in dB; phases and impedance are passed on as the model gives them.
    const std::array<double, 10> values{Level(p.boxMag),
                                        p.boxPhase,
                                        Level(p.eqMag),
                                        p.eqPhase,
                                        Level(p.systemMag),
                                        p.systemPhase,
                                        p.impedanceMag,
                                        p.impedancePhase,
                                        Level(p.splPerVolt + level),
                                        p.excursionPerVolt * V};
    // c runs through the curves in the order they were created above; a curve added there needs
    // its value pushed at the same place here.
    size_t c = 0;
    for (double v : values) curves[c++].values.push_back(v);
    // Extras are held per volt, like the excursion, and p.extra must have an entry for each of the
    // source's extras.
    for (size_t e = 0; e < s.extras.size(); ++e) curves[c++].values.push_back(p.extra[e] * V);
    curves[c++].values.push_back(GroupDelay(grid[k], p.systemMag, lo[k], hi[k]));
    curves[c].values.push_back(
        Level(MaximumSpl(p.splPerVolt, p.excursionPerVolt, rated, s.driver.xmax)));
  }
  return curves;
}

// Checks run from the cheap to the costly, and nothing is written to the output before the
// options, the session and the drive have been accepted. Messages go to err, so out carries just
// the result or the help text.
int RunExport(const BoxProgramDef& def, std::span<const std::string_view> argv, std::ostream& out,
              std::ostream& err) {
  const std::string prefix = std::string(def.program) + " export: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kExportOptions);
  if (parsed.help) {
    out << batch::HelpText(
        std::string(def.program) + " export " + std::string(kSubcommands[0].usage),
        "Writes the chosen systems' curves and values without a terminal.", kExportOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, prefix, line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  const std::string format = args.Text("format", "csv");
  const std::string letters = Letters(args);
  // FRD and ZMA files hold a single curve with its phase, so there is no place for a second
  // system.
  if ((format == "frd" || format == "zma") && letters.size() != 1)
    return fail(2, "--systems accepts exactly one letter with --format=" + format + ", not '" +
                       letters + "'");
  // The defaults take part in the test: --from=500 alone is refused, because the upper end is then
  // 400.
  if (args.Number("from", 10.0) >= args.Number("to", 400.0))
    return fail(2, "--from accepts a frequency below --to's");

  // The session file is read, never written.
  const SessionInput session = ReadSystemsOf(def, args);
  if (!session.failure.empty()) return fail(session.status, session.failure);
  const std::string output = args.Text("output");
  // Tested before any computing, as writing the result there would replace the session just read.
  if (IsTheSessionFile(output, session))
    return fail(2, "--output is " + session.source + ": give another file");
  // The driver and the sets are applied to this copy, in memory.
  std::vector<std::vector<uint8_t>> records = session.records;
  int status = 0;
  // PutChosenDriver has already reported its failure, so the status is returned without another
  // message.
  if (!PutChosenDriver(def, args, records, err, prefix, status)) return status;
  // The sets come after the driver, so a set that touches a driver value wins over the chosen
  // driver.
  if (const std::string set = ApplySetsOf(def, args, records); !set.empty()) return fail(2, set);

  // Sorting makes the output order independent of how the letters were typed: "CA" gives A, then
  // C. From here on chosen[i] belongs to sources[i].
  std::vector<char> chosen(letters.begin(), letters.end());
  std::sort(chosen.begin(), chosen.end());
  std::vector<ExportSource> sources;
  std::vector<const core::DriverData*> drivers;
  for (char letter : chosen) {
    // A is slot 0 and D slot 3; the option's letter set keeps other characters out.
    const size_t slot = static_cast<size_t>(letter - 'A');
    sources.push_back(def.source(records[slot], slot));
  }
  // The pointers are taken after `sources` is full, because a push_back may move its elements and
  // leave earlier pointers dangling.
  for (const ExportSource& s : sources) drivers.push_back(&s.driver);
  const DriveBasis basis = DriveBasisOf(drivers);
  const WattsLimits limits = LimitsFor(basis.power);
  const double W = args.Number("watts", limits.start);
  // The option table can only bound the number in general; this limit depends on the drivers of
  // the chosen systems.
  if (W > limits.max)
    return fail(2, "--watts accepts a number from 0.1 to " + batch::FormatNumber(limits.max) +
                       " (the smallest PE of the systems), not '" + args.Text("watts") + "'");
  // One voltage drives all the systems, so their curves compare directly. With 10 W and a basis of
  // 6.4 ohm it is the root of 64, 8 V.
  const double V = std::sqrt(W * basis.resistance);
  const std::vector<double> grid = ExportGrid(args);

  // What is said besides the result, once it is in place.
  std::vector<std::string> notes;
  // Notes wait in a list until the result is written, so a run that fails shows its failure alone.
  if (!session.note.empty()) notes.push_back(session.note);
  // Takes the failure text of the writing step, where an empty string means success, and turns it
  // into the exit status.
  auto done = [&](const std::string& failure) {
    if (!failure.empty()) return fail(1, failure);
    for (const std::string& note : notes) err << prefix << platform::Printable(note) << "\n";
    return 0;
  };
  // All systems are tested before any output is begun, so one bad system stops the whole export.
  // FRD and ZMA are judged further down by the points left out.
  if (format == "csv" || format == "json") {
    for (size_t i = 0; i < sources.size(); ++i)
      if (!Computable(sources[i], grid))
        return fail(1, "system " + std::string(1, chosen[i]) +
                           " has no point that can be computed: its response and impedance are "
                           "not numbers at any frequency");
  }
  if (format == "csv") {
    batch::ResultFile file(output, out);
    WriteCsvOfSystems(file, sources, chosen, grid, V, batch::UsableProcessors());
    return done(file.Commit());
  }
  std::string content;
  if (format == "json") {
    nlohmann::ordered_json j;
    j["program"] = def.program;
    j["watts"] = W;
    j["volts"] = std::isfinite(V) ? nlohmann::ordered_json(V) : nullptr;
    // The frequencies are written once and shared by the systems; every curve's values line up
    // with them.
    j["frequencies"] = Numbers(grid);
    j["systems"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < sources.size(); ++i) {
      const std::vector<ExportCurve> curves = SystemCurvesOn(sources[i], grid, V);
      nlohmann::ordered_json s;
      s["system"] = std::string(1, chosen[i]);
      s["id"] = sources[i].id;
      s["inputs"] = Values(sources[i].inputs);
      s["derived"] = Values(sources[i].derived);
      nlohmann::ordered_json named = nlohmann::ordered_json::object();
      for (const ExportCurve& c : curves)
        named[c.name] = {{"unit", c.unit}, {"values", Numbers(c.values)}};
      s["curves"] = std::move(named);
      j["systems"].push_back(std::move(s));
    }
    // The replace handler puts a substitute character for bytes that are not valid UTF-8, for
    // instance in an ID; the default handler would throw.
    content = j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  } else {
    const bool frd = format == "frd";
    // Exactly one letter was required above, so index 0 is the whole choice.
    const std::vector<ExportCurve> curves = SystemCurvesOn(sources[0], grid, V);
    // The result of the search is used without a test for a miss, so the names asked for must
    // match those in SystemCurvesOn letter for letter. The reference returned points into
    // `curves`.
    auto named = [&](std::string_view name) -> const std::vector<double>& {
      return std::find_if(curves.begin(), curves.end(),
                          [name](const ExportCurve& c) { return c.name == name; })
          ->values;
    };
    const std::vector<std::string> comments{
        std::string(frd ? "SPL at 1 m (dB) and phase (deg)" : "impedance (ohm) and phase (deg)") +
            " from " + std::string(def.program) + " " + SUITE_VERSION,
        "system " + std::string(1, chosen[0]) + ": " + sources[0].id,
        "drive " + batch::FormatNumber(W) + " W (" + batch::FormatNumber(V) + " V)",
    };
    size_t leftOut = 0;
    // The SPL is the one at voltage V, paired with the phase of the combined response. The
    // impedance does not depend on the drive. leftOut receives the number of points skipped.
    content = batch::WriteFrequencyFile(comments, grid, named(frd ? "SPL" : "impedance magnitude"),
                                        named(frd ? "system phase" : "impedance phase"), leftOut);
    const std::string value = frd ? "SPL" : "impedance";
    // With no point left the run fails and writes nothing; with some left it succeeds and a note
    // gives the count.
    if (leftOut == grid.size())
      return fail(1, "system " + std::string(1, chosen[0]) + " has no point to write: its " +
                         value + " or phase is not a number at any frequency");
    if (leftOut != 0)
      notes.push_back(std::to_string(leftOut) + " of " + std::to_string(grid.size()) +
                      " points left out: their value is not a finite number");
  }
  return done(batch::WriteResult(output, content, out));
}

}  // namespace box

namespace box {

// No value means that the first argument names no subcommand, so the caller can go on as usual;
// otherwise the value is the exit status.
std::optional<int> RunSubcommand(const BoxProgramDef& def, int argc, const char* const* argv,
                                 std::ostream& out, std::ostream& err) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view name = argv[1];
  // A new subcommand must be added both here and in the choice below, whose last branch is export:
  // a name added only here would run an export.
  if (name != "export" && name != "plot" && name != "library" && name != "fit" && name != "convert")
    return std::nullopt;
  std::vector<std::string_view> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  const int status = name == "plot"      ? RunPlot(def, args, out, err)
                     : name == "library" ? RunLibrary(def.program, args, out, err)
                     : name == "fit"     ? RunFit(def.program, def.air, args, out, err)
                     : name == "convert" ? RunConvert(def, args, out, err)
                                         : RunExport(def, args, out, err);
  return batch::CheckedStandardOutput(
      out, err, std::string(def.program) + " " + std::string(name) + ": ", status);
}

// Returns true when the records are ready, including when no driver was chosen, and leaves
// `status` alone then. On false the message has been written and `status` is set.
bool PutChosenDriver(const BoxProgramDef& def, const batch::Args& args,
                     std::vector<std::vector<uint8_t>>& records, std::ostream& err,
                     const std::string& prefix, int& status) {
  const DriverChoice choice = ChosenDriver(args, err, prefix);
  if (choice.status != 0) {
    status = batch::Fail(err, prefix, choice.error, choice.status);
    return false;
  }
  if (!choice.driver) return true;
  // The driver goes into every record, not just those of the systems asked for.
  for (std::vector<uint8_t>& record : records) {
    // A program with its own loader uses that in place of the common driver section.
    if (def.loadDriver) {
      def.loadDriver(record, choice.driver->data);
      continue;
    }
    // Every box program's record begins with the driver's section.
    static constexpr FieldTable<core::DriverData, 79, 9> kDriverSection{kDriverFields};
    const auto bytes = kDriverSection.Encode(choice.driver->data);
    // Just the leading driver section is overwritten, so whatever follows it in the record stays.
    // The smaller size bounds the copy, so a short record is not overrun.
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  }
  return true;
}

}  // namespace box
