/*
 * Computes the responses of the network loaded by the measured drivers and writes them as CSV,
 * JSON, FRD or ZMA text. MeasuredExportText computes one MeasuredResponseSet and hands it to the
 * writer of the chosen format. CSV and JSON both take their additional curves from ExtraCurves, as
 * does MeasuredColumnNames, so names and order agree between them. FRD and ZMA share one path that
 * differs in the two columns written and the heading. MeasuredFormatRefusal is the check to make
 * beforehand, since the FRD path does not test whether the acoustic sum is complete.
 */
#include "pellanor/measured_export.h"

#include <cmath>

#include "batch/args.h"
#include "batch/formats.h"
#include "pellanor/design_options.h"
#include "pellanor/export.h"
#include "pellanor/export_json.h"

namespace pellanor {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 4> kOrderWords{"first", "second", "third", "fourth"};

// JSON has no notation for NaN or infinity, so both become null.
Json Number(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}
Json Named(double value, std::string_view unit) {
  return Json{{"value", Number(value)}, {"unit", unit}};
}

// The design in one line: "two-way first-order All-pass crossover at
// 2000 Hz, Observe".
std::string DesignLine(const CrossoverSetup& s) {
  // The mask keeps the index within the four words: an Order of 0 reads "first" and 3 reads
  // "fourth".
  std::string line = std::string(s.ThreeWay() ? "three" : "two") + "-way " +
                     std::string(kOrderWords[s.Order & 3]) + "-order " + std::string(TypeName(s)) +
                     " crossover at ";
  if (s.ThreeWay())
    line += batch::FormatNumber(s.fL) + " Hz and " + batch::FormatNumber(s.fH) + " Hz, " +
            std::string(TopologyName(s));
  else
    line += batch::FormatNumber(s.fX) + " Hz";
  return line + ", " + std::string(PolarityName(s));
}

// Each way's files, one line each, and whether the Zobels are connected.
std::vector<std::string> DriverLines(const CrossoverSetup& setup, const MeasuredDrivers& drivers) {
  // Only ways the design has get a line, so a midrange file given with a two-way design is not
  // listed.
  std::vector<std::string> lines;
  const auto ways = WaysOf(setup.ThreeWay());
  for (int w = 0; w < kWayCount; ++w) {
    if (!ways[w]) continue;
    const MeasuredDriver& d = drivers.way[w];
    std::string line = std::string(kWayNames[w]) + ": ";
    if (!d.response && !d.impedance) {
      line += "its resistor";
    } else {
      if (d.response)
        line += d.response->path + (d.response->minimumPhase ? " (minimum phase)" : "");
      if (d.impedance) {
        // The comma relies on LoadDriver, which stores an impedance only together with a response,
        // so a path already precedes it.
        line += ", " + d.impedance->path;
        // Needs both the switch and a fitted Zobel: with the switch on, a way whose ZMA gave none
        // is listed without one.
        if (drivers.zobel && d.zobel) line += " with its Zobel";
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// A named view of one vector in a MeasuredResponseSet. It does not own the values, so the set must
// outlive it.
struct Curve {
  std::string name;  // with its unit
  const std::vector<double>* values;
};

// Builds the list in a fixed order: impedance phase, then level and phase for each way that has
// them, then the sum. A way with an empty level vector is skipped, and the sum appears only when
// the set is complete. Each name must end in " (unit)", because NameAndUnit splits it there.
std::vector<Curve> ExtraCurves(const MeasuredResponseSet& set) {
  std::vector<Curve> curves{{"input impedance phase (deg)", &set.impedancePhase}};
  for (int w = 0; w < kWayCount; ++w) {
    if (set.wayLevel[w].empty()) continue;
    const std::string way(kWayNames[w]);
    curves.push_back({way + " acoustic (dB)", &set.wayLevel[w]});
    curves.push_back({way + " acoustic phase (deg)", &set.wayPhase[w]});
  }
  if (set.complete) {
    curves.push_back({"acoustic sum (dB)", &set.sumLevel});
    curves.push_back({"acoustic sum phase (deg)", &set.sumPhase});
  }
  return curves;
}

std::string Csv(const MeasuredResponseSet& set) {
  std::vector<batch::Column> columns;
  const auto& names = ResponseNames();
  // The network's values are stored as one row of quantities per frequency, while the CSV wants
  // one column per quantity, so each pass picks entry q out of every row.
  for (int q = 0; q < kQuantityCount; ++q) {
    batch::Column c;
    c.name = std::string(names[q].name) + " (" + std::string(names[q].unit) + ")";
    for (const auto& point : set.network.value) c.values.push_back(point[q]);
    columns.push_back(std::move(c));
  }
  for (const Curve& curve : ExtraCurves(set)) columns.push_back({curve.name, *curve.values});
  return batch::WriteCsv(set.network.frequency, columns);
}

// "woofer acoustic (dB)" as the JSON's name and unit.
std::pair<std::string, std::string> NameAndUnit(const std::string& column) {
  // The last " (" is the split, so a name may itself contain parentheses. For "woofer acoustic
  // (dB)" open is 15 and the size 20: the name is the first 15 characters and the unit is 20 - 15
  // - 3 = 2 characters, the 3 being " (" and ")".
  const size_t open = column.rfind(" (");
  return {column.substr(0, open), column.substr(open + 2, column.size() - open - 3)};
}

std::string JsonText(const CrossoverSetup& setup, const ComponentValues& values,
                     const MeasuredDrivers& drivers, const MeasuredResponseSet& set) {
  // Starts from the plain export's object, which already has the "values" and "responses" that the
  // steps below rely on.
  Json j = ExportJson(setup, values, set.network);
  Json d = Json::object();
  const auto ways = WaysOf(setup.ThreeWay());
  for (int w = 0; w < kWayCount; ++w) {
    if (!ways[w]) continue;
    const MeasuredDriver& m = drivers.way[w];
    Json way = Json::object();
    if (m.response) {
      way["FRD"] = m.response->path;
      way["FRD phase"] = m.response->minimumPhase ? "minimum phase" : "as measured";
    }
    if (m.impedance) {
      way["ZMA"] = m.impedance->path;
      way["ZMA phase"] = m.impedance->minimumPhase ? "minimum phase" : "as measured";
      if (m.coil) {
        way["RE"] = Named(m.coil->RE, "ohm");
        // Henries to millihenries: 0.0005 is written as 0.5. The Zobel's capacitor is scaled from
        // farads to microfarads in the same way.
        way["Le"] = Named(m.coil->Le * 1e3, "mH");
      }
      if (m.zobel) {
        way["Zobel"] = {{"R", Named(m.zobel->R, "ohm")},
                        {"C", Named(m.zobel->C * 1e6, "uF")},
                        {"connected", drivers.zobel}};
      } else {
        // An explicit null tells a ZMA with no Zobel fitted from a way without a ZMA, which has no
        // such key.
        way["Zobel"] = nullptr;
      }
    }
    // A way with neither file is still an empty object here and is replaced by a plain string, so
    // a reader must expect either type.
    if (way.empty()) way = "resistor";
    d[std::string(kWayNames[w])] = std::move(way);
  }
  // The drivers after the values they load.
  Json ordered;
  // An ordered_json object keeps insertion order and a new key goes to the end, so the object is
  // rebuilt to place "drivers" directly after "values".
  for (auto& [key, value] : j.items()) {
    ordered[key] = std::move(value);
    if (key == "values") ordered["drivers"] = std::move(d);
  }
  // Must come before the loop below: the old object's values have been moved out, and the curves
  // have to join the "responses" now held in the rebuilt one.
  j = std::move(ordered);
  for (const Curve& curve : ExtraCurves(set)) {
    Json points = Json::array();
    for (double v : *curve.values) points.push_back(Number(v));
    const auto [name, unit] = NameAndUnit(curve.name);
    j["responses"][name] = {{"unit", unit}, {"values", std::move(points)}};
  }
  return JsonDump(j);
}

}  // namespace

std::vector<std::string> MeasuredColumnNames(const MeasuredResponseSet& set) {
  std::vector<std::string> names;
  for (const Curve& c : ExtraCurves(set)) names.push_back(c.name);
  return names;
}

std::string MeasuredFormatRefusal(std::string_view format, const CrossoverSetup& setup,
                                  const MeasuredDrivers& drivers) {
  // The Zobel switch alone is enough to refuse a netlist, even with no file loaded.
  if (format == "spice" && (drivers.Any() || drivers.zobel))
    return "--format=spice writes the drivers as the resistors the design is computed for: it "
           "takes no --woofer, --mid, --tweeter or --zobel";
  if (format != "frd") return "";
  // Only the design's own ways are required, so a two-way design can be written without a midrange
  // FRD.
  const auto ways = WaysOf(setup.ThreeWay());
  for (int w = 0; w < kWayCount; ++w)
    if (ways[w] && !drivers.way[w].response)
      return std::string("--format=frd writes the acoustic sum, which needs every way's FRD: ") +
             (setup.ThreeWay() ? "--woofer, --mid and --tweeter" : "--woofer and --tweeter");
  return "";
}

std::string MeasuredExportText(std::string_view format, const CrossoverSetup& setup,
                               const ComponentValues& values, const MeasuredDrivers& drivers,
                               const std::vector<double>& grid, std::vector<std::string>& notes) {
  const MeasuredResponseSet set = ComputeMeasuredResponses(setup, values, drivers, grid);
  if (format == "csv") return Csv(set);
  if (format == "json") return JsonText(setup, values, drivers, set);
  // Any format other than csv, json and frd is written as a ZMA; the name is not checked here.
  const bool frd = format == "frd";
  std::vector<std::string> comments{std::string(frd ? "acoustic sum (dB) and phase (deg)"
                                                    : "input impedance (ohm) and phase (deg)") +
                                        " from pellanor " SUITE_VERSION,
                                    DesignLine(setup)};
  for (const std::string& line : DriverLines(setup, drivers)) comments.push_back(line);
  std::vector<double> magnitude;
  // The impedance has to be gathered from the rows of the network, whereas the FRD's level is
  // already a vector of its own.
  if (!frd)
    for (const auto& point : set.network.value) magnitude.push_back(point[kInputImpedance]);
  size_t leftOut = 0;
  std::string text =
      batch::WriteFrequencyFile(comments, set.network.frequency, frd ? set.sumLevel : magnitude,
                                frd ? set.sumPhase : set.impedancePhase, leftOut);
  // A file that does not cover the grid has said why points are left out.
  if (leftOut != 0 && notes.empty())
    notes.push_back(std::to_string(leftOut) + " of " + std::to_string(grid.size()) +
                    " points left out: their value is not a finite number");
  return text;
}

}  // namespace pellanor
