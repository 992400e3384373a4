#include "box/export.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "batch/formats.h"
#include "batch/output.h"
#include "batch/parallel.h"
#include "box/export_csv.h"
#include "box/max_spl.h"
#include "box/plot.h"
#include "box/slots.h"
#include "box/watts.h"
#include "core/grid.h"
#include "tui/box_session.h"

namespace box {

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 8> kExportOptions{{
    {"session", batch::ArgKind::Text, 0, 0, "", "session file to read (default: the program's, in the current folder)"},
    {"systems", batch::ArgKind::Letters, 0, 0, "ABCD", "systems to export (default A)", "LETTERS"},
    {"format", batch::ArgKind::Choice, 0, 0, "csv|json|frd|zma", "output format (default csv)", "FORMAT"},
    {"watts", batch::ArgKind::Number, 0.1, 9999.9, "", "drive power, at most the smallest PE (default that PE)", "W"},
    {"points", batch::ArgKind::Integer, 2, 100000, "", "number of frequencies (default 65)", "N"},
    {"from", batch::ArgKind::Number, 1, 100000, "", "lowest frequency in Hz (default 10)", "HZ"},
    {"to", batch::ArgKind::Number, 1, 100000, "", "highest frequency in Hz (default 400)", "HZ"},
    {"output", batch::ArgKind::Text, 0, 0, "", "file to write (default: standard output)"},
}};
// clang-format on

// The phase step between two frequencies in degrees, taken the short way
// round (a step across ±180° is a small step, not a full turn).
double PhaseStep(double from, double to) {
  double d = to - from;
  while (d > 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return d;
}

// The group delay of the combined response at f in ms, −dφ/dω, by a
// central difference of the phases `lo` and `hi` at f ∓ 0.01 % of f.
constexpr double kDelayStep = 1e-4;
double GroupDelay(double f, double lo, double hi) {
  const double radians = PhaseStep(lo, hi) * std::numbers::pi / 180.0;
  return -1000.0 * radians / (2.0 * std::numbers::pi * 2.0 * f * kDelayStep);
}

struct Failure {
  int status;
  std::string line;
};

std::string Letters(const batch::Args& args) {
  return args.Text("systems", "A");
}

nlohmann::ordered_json Values(const std::vector<NamedValue>& values) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const NamedValue& v : values) {
    j[v.name] = {{"value", std::isfinite(v.value) ? nlohmann::ordered_json(v.value) : nullptr},
                 {"unit", v.unit}};
  }
  return j;
}

nlohmann::ordered_json Numbers(const std::vector<double>& values) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (double v : values) j.push_back(std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr);
  return j;
}

}  // namespace

std::span<const batch::ArgSpec> ExportOptions() {
  return kExportOptions;
}

std::vector<double> ExportGrid(const batch::Args& args) {
  // Without the options, the plot's grid itself.
  return core::LogGrid(args.Number("from", 10.0), args.Number("to", 400.0),
                       static_cast<size_t>(args.Number("points", 65)));
}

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
  const double rated = RatedLevel(s.driver);
  std::vector<double> below(grid.size()), above(grid.size());
  for (size_t k = 0; k < grid.size(); ++k) {
    below[k] = grid[k] * (1.0 - kDelayStep);
    above[k] = grid[k] * (1.0 + kDelayStep);
  }
  const std::vector<ExportPoint> points = s.on(grid);
  auto phases = [&s](std::span<const double> f) {
    if (s.systemPhaseOn) return s.systemPhaseOn(f);
    std::vector<double> phase;
    for (const ExportPoint& p : s.on(f)) phase.push_back(p.systemPhase);
    return phase;
  };
  const std::vector<double> lo = phases(below);
  const std::vector<double> hi = phases(above);
  for (size_t k = 0; k < grid.size(); ++k) {
    const ExportPoint& p = points[k];
    const std::array<double, 10> values{p.boxMag,
                                        p.boxPhase,
                                        p.eqMag,
                                        p.eqPhase,
                                        p.systemMag,
                                        p.systemPhase,
                                        p.impedanceMag,
                                        p.impedancePhase,
                                        p.splPerVolt + level,
                                        p.excursionPerVolt * V};
    size_t c = 0;
    for (double v : values) curves[c++].values.push_back(v);
    for (size_t e = 0; e < s.extras.size(); ++e) curves[c++].values.push_back(p.extra[e] * V);
    curves[c++].values.push_back(GroupDelay(grid[k], lo[k], hi[k]));
    curves[c].values.push_back(MaximumSpl(p.splPerVolt, p.excursionPerVolt, rated, s.driver.xmax));
  }
  return curves;
}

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
  if ((format == "frd" || format == "zma") && letters.size() != 1)
    return fail(2, "--systems accepts exactly one letter with --format=" + format + ", not '" +
                       letters + "'");
  if (args.Number("from", 10.0) >= args.Number("to", 400.0))
    return fail(2, "--from accepts a frequency below --to's");

  // The session file is read, never written: a missing one means the
  // built-in systems.
  tui::BoxSession session(args.Text("session", def.sessionFile), def.recordSize);
  const auto records = session.Load(def.defaults, false);

  std::vector<char> chosen(letters.begin(), letters.end());
  std::sort(chosen.begin(), chosen.end());
  std::vector<ExportSource> sources;
  std::vector<const core::DriverData*> drivers;
  for (char letter : chosen) {
    const size_t slot = static_cast<size_t>(letter - 'A');
    sources.push_back(def.source(records[slot], slot));
  }
  for (const ExportSource& s : sources) drivers.push_back(&s.driver);
  const DriveBasis basis = DriveBasisOf(drivers);
  const WattsLimits limits = LimitsFor(basis.power);
  const double W = args.Number("watts", limits.start);
  if (W > limits.max)
    return fail(2, "--watts accepts a number from 0.1 to " + batch::FormatNumber(limits.max) +
                       " (the smallest PE of the systems), not '" + args.Text("watts") + "'");
  const double V = std::sqrt(W * basis.resistance);
  const std::vector<double> grid = ExportGrid(args);

  batch::ResultFile file(args.Text("output"), out);
  std::string content;
  if (format == "csv") {
    WriteCsvOfSystems(file, sources, chosen, grid, V, batch::UsableProcessors());
  } else if (format == "json") {
    nlohmann::ordered_json j;
    j["program"] = def.program;
    j["watts"] = W;
    j["volts"] = std::isfinite(V) ? nlohmann::ordered_json(V) : nullptr;
    j["frequencies"] = Numbers(grid);
    j["systems"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < sources.size(); ++i) {
      nlohmann::ordered_json s;
      s["system"] = std::string(1, chosen[i]);
      s["id"] = sources[i].id;
      s["inputs"] = Values(sources[i].inputs);
      s["derived"] = Values(sources[i].derived);
      nlohmann::ordered_json curves = nlohmann::ordered_json::object();
      for (const ExportCurve& c : SystemCurvesOn(sources[i], grid, V))
        curves[c.name] = {{"unit", c.unit}, {"values", Numbers(c.values)}};
      s["curves"] = std::move(curves);
      j["systems"].push_back(std::move(s));
    }
    content = j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  } else {
    const bool frd = format == "frd";
    const std::vector<ExportCurve> curves = SystemCurvesOn(sources[0], grid, V);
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
    content = batch::WriteFrequencyFile(comments, grid, named(frd ? "SPL" : "impedance magnitude"),
                                        named(frd ? "system phase" : "impedance phase"), leftOut);
    if (leftOut != 0)
      err << prefix << leftOut << " of " << grid.size()
          << " points left out: their value is not a finite number\n";
  }
  file.Write(content);
  const std::string failure = file.Commit();
  if (!failure.empty()) return fail(1, failure);
  return 0;
}

}  // namespace box

namespace box {

std::optional<int> RunSubcommand(const BoxProgramDef& def, int argc, const char* const* argv,
                                 std::ostream& out, std::ostream& err) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view name = argv[1];
  if (name != "export" && name != "plot") return std::nullopt;
  std::vector<std::string_view> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  if (name == "plot") return RunPlot(def, args, out, err);
  return RunExport(def, args, out, err);
}

}  // namespace box
