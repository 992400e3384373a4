/*
 * Fits impedance measurements to a driver's parameters, reports them as text or JSON and can add
 * the driver to a library. RunFit checks the options and their combinations before it opens a
 * measurement, then FitFile turns each file into a Measured, the free-air one first. The free-air
 * fit and one second figure give VAS, and the results gather in one library entry, from which the
 * derived values are computed. That order matters: the derived values need the filled entry, and
 * the save runs before the report. A failure ends the run with one line and a status.
 */
#include "box/fit_command.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "batch/measurement_file.h"
#include "box/driver_library.h"
#include "box/export.h"
#include "box/library_option.h"
#include "core/driver.h"
#include "core/impedance_fit.h"
#include "core/second_measurement.h"

namespace box {

namespace {

using batch::ArgKind;
using Json = nlohmann::ordered_json;

// clang-format off
constexpr std::array<batch::ArgSpec, 14> kFitOptions{{
    {"zma", ArgKind::Text, 0, 0, "", "the driver's impedance in free air, a ZMA file (needed)"},
    {"sd", ArgKind::Number, 0.1, 9999.9, "", "the cone's area SD in cm2 (needed)", "CM2"},
    {"added-mass", ArgKind::Number, 0.01, 99999.0, "", "the mass put on the cone for the second measurement, in grams (with --mass-zma)", "GRAMS"},
    {"mass-zma", ArgKind::Text, 0, 0, "", "the impedance with that mass on the cone"},
    {"volume", ArgKind::Number, 0.01, 9999.99, "", "the closed box of the second measurement, in litres (with --box-zma)", "LITRES"},
    {"box-zma", ArgKind::Text, 0, 0, "", "the impedance in that box"},
    {"vas", ArgKind::Number, 0.1, 9999.9, "", "VAS in litres, when it is known", "LITRES"},
    {"coil", ArgKind::Choice, 0, 0, "inductance|semi-inductance", "the voice coil's model above resonance (default inductance)", "MODEL"},
    {"format", ArgKind::Choice, 0, 0, "text|json", "output format (default text)", "FORMAT"},
    {"save", ArgKind::Text, 0, 0, "", "adds the driver to the library under this ID (with --pe and --xmax)", "ID"},
    {"pe", ArgKind::Number, 0, 9999.9, "", "with --save: the power rating PE in W", "W"},
    {"xmax", ArgKind::Number, 0, 999.99, "", "with --save: the one-way linear excursion xmax in mm", "MM"},
    {"replace", ArgKind::Flag, 0, 0, "", "with --save: replaces a driver of the same ID"},
    {"drivers", ArgKind::Text, 0, 0, "", "with --save: the library file to add to (default: the user's)"},
}};
// clang-format on

constexpr std::string_view kSummary =
    "Fits a driver's RE, fS, QMS and QES (and its voice coil) to its impedance in\n"
    "free air by least squares from fS/8 to 8 fS, and gets MMS, CMS and VAS from a\n"
    "second measurement, the METHOD: --added-mass=GRAMS --mass-zma=FILE (a known\n"
    "mass on the cone), --volume=LITRES --box-zma=FILE (a closed box of known\n"
    "volume) or --vas=LITRES (VAS known).";

// Six significant digits without trailing zeros, so 20.0 gives "20" and 0.0123456789 gives
// "0.0123457". Option values, fitted values and error lines share it.
std::string Short(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// One measurement fitted, for the report.
struct Measured {
  std::string role;  // "free air", "added mass 20 g", "closed box 15 l"
  std::string file;
  size_t points = 0;  // in the file
  core::ImpedanceFit fit;
};

// What stops a run: the status RunFit passes on to `fail`, and the line without the program's
// prefix, which `fail` adds.
struct Failure {
  int status;
  std::string line;
};

// Reads and fits one file into `m`; an empty result means success, so the callers return early
// when it holds something. `m.role` is left alone, so the caller sets it. After a failure `m` may
// be filled in part and must not be reported.
std::optional<Failure> FitFile(const std::string& path, core::CoilModel coil, Measured& m) {
  const batch::MeasurementRead read =
      batch::ReadMeasurement(path, batch::MeasurementKind::Impedance);
  if (!read.measurement) return Failure{read.status, read.error};
  const batch::Measurement& z = *read.measurement;
  const core::FitOutcome out =
      core::FitImpedance({z.frequency, z.value, z.phase, z.hasPhase}, coil);
  m.file = path;
  // A line break in a file name would split the one-line error or the report, so control
  // characters become '?'. The cast matters where char is signed: without it the bytes from 0x80
  // up, as in UTF-8 names, would be negative and be replaced too.
  for (char& c : m.file)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (!out.fit) return Failure{2, m.file + ": " + out.reason};
  // The count in the whole file; `m.fit.points` is the count the fit used, and the report shows
  // both, as in "80 of 200 points".
  m.points = z.frequency.size();
  m.fit = *out.fit;
  return std::nullopt;
}

// A residual or a band's end: three or four significant digits are enough.
std::string Rounded(double v, int digits) {
  // The precision comes from `digits` through the star: 1234.56 with 4 gives "1235", and 0.12345
  // with 3 gives "0.123".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// Two lines: the measurement with the band fitted and the residuals, then
// its own resonance and Qs.
std::string MeasurementLines(const Measured& m) {
  std::string line = m.role + ": " + m.file + ", " + std::to_string(m.fit.points) + " of " +
                     std::to_string(m.points) + " points fitted from " + Rounded(m.fit.from, 4) +
                     " to " + Rounded(m.fit.to, 4) + " Hz\n  residual (RMS) " +
                     Rounded(m.fit.magnitudeResidual, 3) + " % of |Z|";
  // The residual itself picks the wording: above zero it is printed in degrees, otherwise the
  // phrase about the phase stands in its place.
  line += m.fit.phaseResidual > 0.0 ? ", " + Rounded(m.fit.phaseResidual, 3) + " deg of phase"
                                    : ", no phase in the file";
  return line + "; fS " + Short(m.fit.fS) + " Hz, QES " + Short(m.fit.QES) + ", QMS " +
         Short(m.fit.QMS) + "\n";
}

// The number keeps its full precision here, unlike in the text report, and its unit stands beside
// it. A ratio such as QTS has an empty unit; a value that is not finite is written as null by the
// JSON library.
Json Value(double v, std::string_view unit) {
  return Json{{"value", v}, {"unit", unit}};
}

// One result under its printed name, already scaled to `unit`. The text and the JSON report walk
// the same lists, so names, units and order agree in both.
struct Reported {
  std::string name, unit;
  double value;
};

}  // namespace

std::span<const batch::ArgSpec> FitOptions() {
  return kFitOptions;
}

int RunFit(std::string_view program, const core::AirConditions& air,
           std::span<const std::string_view> argv, std::ostream& out, std::ostream& err) {
  const std::string prefix = std::string(program) + " fit: ";
  const batch::ParseResult parsed = batch::ParseArgs(argv, kFitOptions);
  if (parsed.help) {
    // The usage is taken by position, so `fit` has to stay the fourth row of kSubcommands, or the
    // help shows another row's usage.
    out << batch::HelpText(std::string(program) + " fit " + std::string(kSubcommands[3].usage),
                           kSummary, kFitOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, prefix, line, status);
  };
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  if (!args.Has("zma")) return fail(2, "--zma is needed: the driver's impedance in free air");
  if (!args.Has("sd")) return fail(2, "--sd is needed: the cone's area in cm2");
  // Each Has counts as 0 or 1: --volume with --vas makes 2 and is refused with "only one", and
  // none of the three makes 0.
  const int methods = args.Has("added-mass") + args.Has("volume") + args.Has("vas");
  if (methods != 1)
    return fail(2, std::string(methods == 0 ? "one" : "only one") +
                       " of --added-mass, --volume and --vas is needed");
  // The pairs are checked in both directions. With --vas=30 --mass-zma=FILE the count above is 1,
  // yet the stray file is refused here instead of being silently ignored.
  for (auto [option, partner] : {std::pair{"added-mass", "mass-zma"},
                                 {"mass-zma", "added-mass"},
                                 {"volume", "box-zma"},
                                 {"box-zma", "volume"}})
    if (args.Has(option) && !args.Has(partner))
      return fail(2, "--" + std::string(option) + " needs --" + partner);
  for (std::string_view option : {"pe", "xmax", "replace", "drivers"})
    if (args.Has(option) && !args.Has("save"))
      return fail(2, "--" + std::string(option) + " is for --save=ID");
  // Presence is tested, not the value, because 0 lies within the range of both options.
  if (args.Has("save") && !(args.Has("pe") && args.Has("xmax")))
    return fail(2,
                "--save needs --pe and --xmax: an impedance does not tell the power rating and "
                "the excursion");
  // Filled in stages: the ID here, the data after the fits, the notes just before the save.
  // Without --save it still carries the data for the report.
  LibraryDriver entry;
  if (args.Has("save")) {
    std::string why;
    entry.id = args.Text("save");
    // The ID is converted before any measurement is read, so one that the library cannot hold
    // fails at once, with the reason in `why`.
    const std::optional<std::string> bytes = LibraryIdBytes(entry.id, why);
    if (!bytes) return fail(2, "--save accepts a driver window's ID: " + why);
    core::SetDriverId(entry.data, *bytes);
  }

  // Both measurements are fitted with the same coil model, which later also decides whether Le or
  // K and n are reported.
  const core::CoilModel coil = args.Text("coil", "inductance") == "semi-inductance"
                                   ? core::CoilModel::SemiInductance
                                   : core::CoilModel::Inductance;
  const double SD = args.Number("sd", 0.0);
  std::vector<Measured> measured(1);
  measured[0].role = "free air";
  if (auto f = FitFile(args.Text("zma"), coil, measured[0])) return fail(f->status, f->line);
  // A copy: the second measurement is added to `measured` below.
  const core::ImpedanceFit freeAir = measured[0].fit;
  // Exactly one of the three branches below sets this. Without `values` it holds the reason for
  // the refusal.
  core::MassOutcome mass;
  std::string method;
  if (args.Has("added-mass")) {
    method = "added-mass";
    const double grams = args.Number("added-mass", 0.0);
    // Role first, then file, point count and fit, which FitFile fills in. This is the second
    // element, so index 1 is valid from here on.
    measured.push_back({"added mass " + Short(grams) + " g", "", 0, {}});
    if (auto f = FitFile(args.Text("mass-zma"), coil, measured[1])) return fail(f->status, f->line);
    mass = core::FromAddedMass(freeAir, measured[1].fit, grams, SD, air);
  } else if (args.Has("volume")) {
    method = "closed-box";
    const double VB = args.Number("volume", 0.0);
    measured.push_back({"closed box " + Short(VB) + " l", "", 0, {}});
    if (auto f = FitFile(args.Text("box-zma"), coil, measured[1])) return fail(f->status, f->line);
    mass = core::FromClosedBox(freeAir, measured[1].fit, VB, SD, air);
  } else {
    // No second file is read, so `measured` keeps one element; the notes below rely on its size.
    method = "known-vas";
    mass = core::FromKnownVas(freeAir, args.Number("vas", 0.0), SD, air);
  }
  if (!mass.values) return fail(2, mass.reason);

  // A reference into the entry, so the values reported are the ones saved.
  core::DriverData& d = entry.data;
  // Apart from VAS the fitted values come from the free-air measurement. The second one's own fS
  // and Qs serve to find VAS and appear under its measurement.
  d.fS = freeAir.fS;
  d.VAS = mass.values->VAS;
  d.QES = freeAir.QES;
  d.QMS = freeAir.QMS;
  d.RE = freeAir.RE;
  d.SD = SD;
  d.PE = args.Number("pe", 0.0);
  d.xmax = args.Number("xmax", 0.0);
  const core::DriverDerived derived = core::ComputeDriverDerived(d, air);
  // The plain inductance is held in henries and shown in millihenries: K = 0.0005 gives Le 0.5 mH.
  // The semi-inductance needs its exponent n as well, so it has two rows.
  std::vector<Reported> coilValues;
  if (coil == core::CoilModel::Inductance)
    coilValues.push_back({"Le", "mH", freeAir.K * 1000.0});
  else
    coilValues = {{"K", "ohm s^n", freeAir.K}, {"n", "", freeAir.n}};
  const std::vector<Reported> parameters{
      {"fS", "Hz", d.fS}, {"VAS", "l", d.VAS}, {"QES", "", d.QES},
      {"QMS", "", d.QMS}, {"RE", "ohm", d.RE}, {"SD", "cm2", d.SD},
  };
  // CMS and MMS are scaled from SI units for display, so an MMS of 0.012 kg reads 12 g. The coil's
  // rows follow, one or two of them.
  const std::vector<Reported> more = [&] {
    std::vector<Reported> v{
        {"QTS", "", derived.QTS},
        {"CMS", "mm/N", derived.CMS * 1000.0},
        {"MMS", "g", derived.MMS * 1000.0},
        {"Bl", "Tm", derived.Bl},
    };
    v.insert(v.end(), coilValues.begin(), coilValues.end());
    return v;
  }();

  // The save comes before the report, so a report never tells of a driver
  // that is not in the library.
  std::string savedTo;
  // Left as constructed without --save; both reports test it to decide whether to mention the
  // library.
  SaveResult saved;
  if (args.Has("save")) {
    // Written as "not at most" so that a NaN, which fails every comparison, is refused like a
    // value that is too large.
    for (const LibraryField& f : kLibraryFields)
      if (!(d.*f.value <= f.max))
        return fail(2, "the fitted " + std::string(f.name) + " is " + Short(d.*f.value) +
                           ", more than the driver window's " + batch::FormatNumber(f.max) +
                           "; not saved");
    // Without --drivers the user's own library is the target, not the installed one.
    savedTo = args.Has("drivers") ? args.Text("drivers") : DefaultLibraryPaths().user;
    if (!args.Has("replace") && UserLibraryHas(savedTo, entry.id))
      return fail(2, "--save: " + savedTo + " has a driver '" + entry.id +
                         "' already; --replace replaces it");
    // Gives for example "fitted from a.zma and b.zma (added-mass)", or one file name with
    // known-vas.
    entry.notes = "fitted from " + measured[0].file +
                  (measured.size() > 1 ? " and " + measured[1].file : "") + " (" + method + ")";
    saved = SaveToLibrary(savedTo, entry);
    if (!saved.saved) return fail(1, saved.error);
  }

  if (args.Text("format", "text") == "json") {
    Json j;
    j["program"] = program;
    j["method"] = method;
    j["coil"] = args.Text("coil", "inductance");
    // The JSON type keeps insertion order, so the keys come out in the order they are added here.
    j["parameters"] = Json::object();
    for (const Reported& r : parameters) j["parameters"][r.name] = Value(r.value, r.unit);
    j["derived"] = Json::object();
    for (const Reported& r : more) j["derived"][r.name] = Value(r.value, r.unit);
    j["measurements"] = Json::array();
    for (const Measured& m : measured) {
      // Each inner pair begins with a string, which makes the JSON library build an object from
      // the braces rather than an array.
      j["measurements"].push_back({
          {"measurement", m.role},
          {"file", m.file},
          {"points", m.points},
          {"fitted", m.fit.points},
          {"from", Value(m.fit.from, "Hz")},
          {"to", Value(m.fit.to, "Hz")},
          {"fS", Value(m.fit.fS, "Hz")},
          {"QES", Value(m.fit.QES, "")},
          {"QMS", Value(m.fit.QMS, "")},
          {"RE", Value(m.fit.RE, "ohm")},
          {"residual",
           {{"magnitude", Value(m.fit.magnitudeResidual, "%")},
            {"phase", Value(m.fit.phaseResidual, "deg")}}},
      });
    }
    if (saved.saved) {
      j["saved"] = {{"ID", entry.id}, {"library", savedTo}, {"replaced", saved.replaced}};
      if (saved.keptBackup) j["saved"]["backup"] = savedTo + ".bak";
    }
    // A file name may hold bytes that are not UTF-8. The default handler would throw on them; this
    // one writes a replacement character.
    out << j.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
  }
  for (const Measured& m : measured) out << MeasurementLines(m);
  for (const std::vector<Reported>* list : {&parameters, &more})
    for (const Reported& r : *list) {
      std::string line = r.name;
      // Pads the name to a six-character column, so "fS" gets four spaces. A name longer than six
      // would be cut by the resize.
      line.resize(6, ' ');
      line += Short(r.value);
      if (!r.unit.empty()) line += " " + r.unit;
      out << line << '\n';
    }
  if (saved.saved)
    out << (saved.replaced ? "replaced '" : "saved '") << entry.id << "' in " << savedTo << '\n';
  // The file that stood there was no library: it is not gone, and the user
  // is told where it is.
  if (saved.keptBackup) out << "the damaged library file is kept as " << savedTo << ".bak\n";
  return 0;
}

}  // namespace box
