/*
 * Turns a crossover design given as command-line options into text for standard output or a file,
 * with no terminal involved. RunSubcommand picks export or plot from the first argument; RunExport
 * then parses, checks the design, computes its component values and builds the whole output as one
 * string before writing it. Measured drivers, the frd and zma formats, the netlist and the plain
 * json or csv responses take separate paths to that string. ValuesShown supplies labelled values
 * in display units, which ExportJson combines with the design and the response curves.
 */
#include "pellanor/export.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "batch/descriptor_stream.h"
#include "batch/formats.h"
#include "batch/output.h"
#include "pellanor/design_options.h"
#include "pellanor/export_json.h"
#include "pellanor/measured_export.h"
#include "pellanor/measured_options.h"
#include "pellanor/spice.h"

namespace pellanor {

namespace {

using CV = ComponentValues;
using Json = nlohmann::ordered_json;

// clang-format off
constexpr std::array<batch::ArgSpec, 5> kOutputOptions{{
    {"format", batch::ArgKind::Choice, 0, 0, "json|csv|spice|frd|zma", "output format (default json); frd: the acoustic sum of measured drivers, zma: the input impedance", "FORMAT"},
    {"points", batch::ArgKind::Integer, 2, 100000, "", "number of frequencies (default 65)", "N"},
    {"from", batch::ArgKind::Number, 1, 100000, "", "lowest frequency in Hz (default 20)", "HZ"},
    {"to", batch::ArgKind::Number, 1, 100000, "", "highest frequency in Hz (default 20000)", "HZ"},
    {"output", batch::ArgKind::Text, 0, 0, "", "file to write (default: standard output)"},
}};
// clang-format on
constexpr auto kExportOptions =
    JoinOptions(JoinOptions(kDesignOptions, kOutputOptions), kMeasuredOptions);

// Position ties a name to its data: Csv and ExportJson pair entry q with point[q], so reordering
// this table alone would mislabel curves without a compile error. The names also serve as JSON
// keys and must stay distinct, or a later curve would replace an earlier one.
constexpr std::array<ResponseName, kQuantityCount> kResponseNames{{
    {"combined magnitude", "dB"},
    {"combined phase", "deg"},
    {"combined power", "dB"},
    {"input impedance", "ohm"},
    {"low-pass magnitude", "dB"},
    {"low-pass phase", "deg"},
    {"high-pass magnitude", "dB"},
    {"high-pass phase", "deg"},
    {"band-pass magnitude", "dB"},
    {"band-pass phase", "deg"},
}};

// Henries to mH, farads to µF, as the values windows convert them.
constexpr double kToMilli = 1e3, kToMicro = 1e6;

// JSON has no NaN or infinity, so such a value becomes null. It still takes its place in an array,
// which keeps each curve aligned with the frequencies.
Json Number(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

Json Named(double value, std::string_view unit) {
  return Json{{"value", Number(value)}, {"unit", unit}};
}

// The ordered JSON type keeps insertion order, so the keys follow the order of the list. A
// repeated name would overwrite the earlier entry.
Json Section(const std::vector<ShownValue>& values) {
  Json j = Json::object();
  for (const ShownValue& v : values) j[v.name] = Named(v.value, v.unit);
  return j;
}

// Writes just the settings that apply to the design: a three-way design has no fX, a two-way one
// no fL, fH or Rm, and Peak appears for the Compromise type alone. A default that plays no part is
// thus not reported as a choice.
Json DesignJson(const CrossoverSetup& s) {
  Json j;
  j["ways"] = s.ThreeWay() ? 3 : 2;
  j["type"] = TypeName(s);
  j["order"] = s.N();
  j["polarity"] = PolarityName(s);
  if (s.ThreeWay()) {
    j["topology"] = TopologyName(s);
    j["bandpass"] = BandpassTitle(s);
    j["fL"] = Named(s.fL, "Hz");
    j["fH"] = Named(s.fH, "Hz");
  } else {
    j["fX"] = Named(s.fX, "Hz");
    if (s.FilterType == kCompromise) j["Peak"] = Named(s.Peak, "dB");
  }
  j["Rw"] = Named(s.Rw, "ohm");
  if (s.ThreeWay()) j["Rm"] = Named(s.Rm, "ohm");
  j["Rt"] = Named(s.Rt, "ohm");
  return j;
}

// The grid: the response table's 65 points from 20 Hz to 20 kHz, or the
// options' points spaced the same way.
std::vector<double> ExportGrid(const batch::Args& args) {
  return FrequencyGrid(args.Number("from", kTableLowerFrequency), args.Number("to", kResponseUpper),
                       static_cast<int>(args.Number("points", kResponsePoints)));
}

// The set holds one row of quantities per frequency while the CSV writer takes columns, so this
// transposes it. Headings carry the unit, as in "combined magnitude (dB)".
std::string Csv(const ResponseSet& set) {
  std::vector<batch::Column> columns;
  for (int q = 0; q < kQuantityCount; ++q) {
    batch::Column c;
    c.name = std::string(kResponseNames[q].name) + " (" + std::string(kResponseNames[q].unit) + ")";
    c.values.reserve(set.value.size());
    for (const auto& point : set.value) c.values.push_back(point[q]);
    columns.push_back(std::move(c));
  }
  return batch::WriteCsv(set.frequency, columns);
}

}  // namespace

Json ExportJson(const CrossoverSetup& setup, const ComponentValues& values,
                const ResponseSet& set) {
  Json j;
  j["program"] = "pellanor";
  j["design"] = DesignJson(setup);
  const ShownValues shown = ValuesShown(setup, values);
  Json v;
  v["Lowpass"] = Section(shown.lowpass);
  // A two-way design gets no Bandpass key at all, rather than an empty object.
  if (setup.ThreeWay()) {
    v["Bandpass"] = Section(shown.bandpass);
  }
  v["Highpass"] = Section(shown.highpass);
  j["values"] = std::move(v);
  Json f = Json::array();
  for (double x : set.frequency) f.push_back(Number(x));
  j["frequencies"] = std::move(f);
  Json responses = Json::object();
  for (int q = 0; q < kQuantityCount; ++q) {
    Json curve = Json::array();
    for (const auto& point : set.value) curve.push_back(Number(point[q]));
    // Each inner pair starts with a string, which makes the JSON library read the braces as an
    // object and not as a nested array.
    responses[kResponseNames[q].name] = {{"unit", kResponseNames[q].unit},
                                         {"values", std::move(curve)}};
  }
  j["responses"] = std::move(responses);
  return j;
}

std::string JsonDump(const Json& j) {
  // Indents by two spaces and leaves non-ASCII text unescaped. With the replace handler, invalid
  // UTF-8 becomes the replacement character instead of throwing.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::span<const batch::ArgSpec> ExportOptions() {
  return kExportOptions;
}

const std::array<ResponseName, kQuantityCount>& ResponseNames() {
  return kResponseNames;
}

// The low-pass and high-pass ladders alternate coils and capacitors in opposite phase, and the
// number rises every second element. Order 3 reads slots 0 to 2 as L1, C1, L2 and slots 16 to 18
// as C1, L1, C2.
ShownValues ValuesShown(const CrossoverSetup& setup, const ComponentValues& values) {
  ShownValues shown;
  const int n = setup.N();
  for (int i = 0; i < n; ++i) {
    const std::string number = std::to_string(i / 2 + 1);
    const double x = values.v[CV::kLpL1 + i];
    const double y = values.v[CV::kHpC1 + i];
    if (i % 2 == 0) {
      shown.lowpass.push_back({"L" + number, "mH", x * kToMilli});
      shown.highpass.push_back({"C" + number, "uF", y * kToMicro});
    } else {
      shown.lowpass.push_back({"C" + number, "uF", x * kToMicro});
      shown.highpass.push_back({"L" + number, "mH", y * kToMilli});
    }
  }
  if (setup.ThreeWay()) {
    // Counts from 1 because BpL and BpC do. Each order adds a full pair, so order 2 lists four
    // elements, from slots 5 to 8.
    for (int i = 1; i <= n; ++i) {
      shown.bandpass.push_back({"L" + std::to_string(i), "mH", values.BpL(i) * kToMilli});
      shown.bandpass.push_back({"C" + std::to_string(i), "uF", values.BpC(i) * kToMicro});
    }
    const double ra = values.v[CV::kBpRa];
    const double gain = values.v[CV::kBpGainDb];
    if (setup.UsesRa()) {
      shown.bandpass.push_back({"Ra", "ohm", ra});
      // With Ra exactly 0 nothing trims the level, so the gain is labelled an error and not a cut;
      // the Ra line is still listed.
      shown.bandpass.push_back({ra == 0 ? "Gain error" : "Gain cut", "dB", gain});
    } else {
      shown.bandpass.push_back({"Gain error", "dB", gain});
    }
  }
  return shown;
}

int RunExport(std::span<const std::string_view> argv, std::ostream& out, std::ostream& err) {
  const batch::ParseResult parsed = batch::ParseArgs(argv, kExportOptions);
  if (parsed.help) {
    out << batch::HelpText("pellanor export " + std::string(kSubcommands[0].usage),
                           "Writes a crossover design's component values and responses (json, "
                           "csv) or its network as a SPICE netlist (spice), without a terminal.",
                           kExportOptions);
    return 0;
  }
  auto fail = [&](int status, const std::string& line) {
    return batch::Fail(err, "pellanor export: ", line, status);
  };
  // Must precede the dereference below, since a failed parse leaves args empty.
  if (!parsed.args) return fail(2, parsed.error + " (try --help)");
  const batch::Args& args = *parsed.args;
  // Defaults take part in the comparison, so --from=30000 without --to is refused against 20000.
  // The negated form also refuses equal frequencies.
  if (!(args.Number("from", kTableLowerFrequency) < args.Number("to", kResponseUpper)))
    return fail(2, "--from accepts a frequency below --to's");
  const auto design = SetupFromArgs(args);
  if (const std::string* error = std::get_if<std::string>(&design)) return fail(2, *error);
  const CrossoverSetup& setup = std::get<CrossoverSetup>(design);
  const ComponentValues values = DesignNetwork(setup);

  const std::string format = args.Text("format", "json");
  const auto measured = DriversFromArgs(args, setup.ThreeWay());
  if (const auto* problem = std::get_if<DriverProblem>(&measured))
    return fail(problem->status, problem->line);
  const MeasuredDrivers& drivers = std::get<MeasuredDrivers>(measured);
  std::string content;
  if (const std::string refused = MeasuredFormatRefusal(format, setup, drivers); !refused.empty())
    return fail(2, refused);
  // A measured driver sends every format through the measured path, json, csv and spice included;
  // frd and zma go there even without one.
  if (drivers.Any() || format == "frd" || format == "zma") {
    const std::vector<double> grid = ExportGrid(args);
    std::vector<std::string> notes =
        SubcommandNotes(drivers, setup.ThreeWay(), args.Number("from", kTableLowerFrequency),
                        args.Number("to", kResponseUpper));
    content = MeasuredExportText(format, setup, values, drivers, grid, notes);
    // Notes go to the error stream, apart from the exported content, and the status 0 is
    // discarded, so they do not change the exit code.
    for (const std::string& note : notes) batch::Fail(err, "pellanor export: ", note, 0);
  } else if (format == "spice") {
    content = SpiceNetlist(setup, values, args.Number("from", kTableLowerFrequency),
                           args.Number("to", kResponseUpper),
                           static_cast<int>(args.Number("points", kResponsePoints)));
  } else {
    const ResponseSet set = ComputeResponsesAt(setup, values, ExportGrid(args));
    content = format == "csv" ? Csv(set) : JsonDump(ExportJson(setup, values, set));
  }
  // Reached after all checks have passed and the content is complete, so a refused design never
  // gets as far as the output file.
  const std::string failure = batch::WriteResult(args.Text("output"), content, out);
  if (!failure.empty()) return fail(1, failure);
  return 0;
}

std::optional<int> RunSubcommand(int argc, const char* const* argv, std::ostream& out,
                                 std::ostream& err) {
  // The count is tested first so that argv[1] is not read when there is no argument.
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view name = argv[1];
  if (name != "export" && name != "plot") return std::nullopt;
  std::vector<std::string_view> args;
  // A null entry becomes an empty string, because building a string_view from a null pointer is
  // undefined.
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  const int status = name == "plot" ? RunPlot(args, out, err) : RunExport(args, out, err);
  return batch::CheckedStandardOutput(out, err, "pellanor " + std::string(name) + ": ", status);
}

}  // namespace pellanor
