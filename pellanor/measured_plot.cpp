/*
 * Turns computed responses into pixel rows and draws the graph chosen by a key. MakeResponsePlot
 * does the calculation once and stores curves, labels and flags in a ResponsePlot, which
 * DrawPlotGraph can draw from repeatedly without computing again. With no measured driver the
 * plain response path is used; otherwise the network is solved into the measured loads and the
 * acoustic curves are added. The measuredLoads flag also selects the titles, and the acoustic flag
 * decides whether the acoustic graph can be drawn.
 */
#include "pellanor/measured_plot.h"

#include <cmath>

namespace pellanor {

namespace {

constexpr std::string_view kMeasuredLoads = ", measured loads";
// Indexed by Way, so the order must follow that enum.
constexpr std::array<std::string_view, kWayCount> kLegend{"Woof", "Mid", "Twt"};

// A value as a pixel row; a value that is not a number left out.
int16_t Row(const graph::Graph& g, int scale, double value) {
  return std::isnan(value) ? graph::kNoPixel : g.ValueToPixelY(scale, value);
}

// Writes every grid position: those past the end of the values become gaps, so a short or empty
// vector leaves no old pixels behind.
void Fill(const graph::Graph& g, graph::CurvePixels& rows, const std::vector<double>& values,
          int scale) {
  for (int i = 0; i < graph::kGridPoints; ++i)
    rows[i] = i < static_cast<int>(values.size()) ? Row(g, scale, values[i]) : graph::kNoPixel;
}

}  // namespace

// Counts only ways the design has: a midrange ZMA loaded while the design is two-way does not make
// its loads measured.
bool MeasuredLoads(const CrossoverSetup& setup, const MeasuredDrivers& drivers) {
  const auto ways = WaysOf(setup.ThreeWay());
  for (int w = 0; w < kWayCount; ++w)
    if (ways[w] && drivers.way[w].impedance) return true;
  return false;
}

bool AcousticResponses(const CrossoverSetup& setup, const MeasuredDrivers& drivers) {
  const auto ways = WaysOf(setup.ThreeWay());
  for (int w = 0; w < kWayCount; ++w)
    if (ways[w] && drivers.way[w].response) return true;
  return false;
}

ResponsePlot MakeResponsePlot(const graph::Graph& g, const CrossoverSetup& setup,
                              const ComponentValues& values, const MeasuredDrivers& drivers) {
  ResponsePlot plot;
  // Asks about files on any way, whether or not the design uses it. With only a midrange file and
  // a two-way design, the measured path below still runs and both flags come out false.
  if (!drivers.Any()) {
    plot.curves = ResponsePixels(g, ComputeResponses(setup, values, kGraphLowerFrequency));
    return plot;
  }
  plot.measuredLoads = MeasuredLoads(setup, drivers);
  plot.acoustic = AcousticResponses(setup, drivers);
  const MeasuredResponseSet set = ComputeMeasuredResponses(
      setup, values, drivers, FrequencyGrid(kGraphLowerFrequency, kResponsePoints));
  for (const ResponseGraph& p : kResponseGraphs) {
    // Curves are stored by quantity rather than by position in kResponseGraphs, which is also how
    // DrawPlotGraph looks them up.
    graph::CurvePixels& rows = plot.curves[p.quantity];
    for (int i = 0; i < graph::kGridPoints; ++i)
      rows[i] = i < static_cast<int>(set.network.value.size())
                    ? Row(g, p.scale, set.network.value[i][p.quantity])
                    : graph::kNoPixel;
  }
  // acousticCount is both the next free slot and the number filled, so curves stay packed: with
  // only woofer and tweeter responses they take slots 0 and 1, and the sum takes 2. Three ways and
  // a sum fill the four entries that DrawPlotGraph's curve list has.
  for (int w = 0; w < kWayCount; ++w) {
    if (set.wayLevel[w].empty()) continue;
    Fill(g, plot.acousticCurves[plot.acousticCount], set.wayLevel[w], graph::kScaleSpl);
    plot.acousticLabels[plot.acousticCount++] = kLegend[w];
  }
  if (!set.sumLevel.empty()) {
    Fill(g, plot.acousticCurves[plot.acousticCount], set.sumLevel, graph::kScaleSpl);
    plot.acousticLabels[plot.acousticCount++] = "Sum";
  }
  return plot;
}

std::vector<graph::PickLine> PickLinesFor(bool threeWay, bool acoustic) {
  std::vector<graph::PickLine> lines = ResponsePickLines(threeWay);
  // The acoustic item goes in ahead of the last two lines, so ResponsePickLines must return at
  // least two.
  if (acoustic) lines.insert(lines.end() - 2, graph::PickLine{"║aCoustic║", "C"});
  return lines;
}

std::string GraphTitle(const ResponseGraph& item, bool measuredLoads) {
  if (!measuredLoads) return std::string(item.title);
  std::string_view title = item.title;
  constexpr std::string_view kResponse = " Response";
  // The suffix is dropped to make room for the addition: a title "Woofer Response" would become
  // "Woofer, measured loads". Titles without that ending are kept whole.
  if (title.ends_with(kResponse)) title.remove_suffix(kResponse.size());
  return std::string(title) + std::string(kMeasuredLoads);
}

std::string AcousticTitle(bool measuredLoads) {
  return "Acoustic Responses" + std::string(measuredLoads ? kMeasuredLoads : "");
}

// Returns false, with nothing drawn, when the key belongs to no graph or asks for acoustic curves
// the plot does not have.
bool DrawPlotGraph(graph::Graph& g, const ResponsePlot& plot, char key) {
  if (key == kAcousticKey) {
    if (!plot.acoustic) return false;
    g.DrawAxes(AcousticTitle(plot.measuredLoads), "dB  ", graph::kScaleSpl, plot.acousticCount,
               plot.acousticLabels);
    graph::CurveList list{nullptr, nullptr, nullptr, nullptr};
    // The list holds pointers into the plot, and the slots beyond acousticCount stay null.
    for (int c = 0; c < plot.acousticCount; ++c) list[c] = &plot.acousticCurves[c];
    g.PlotCurves(plot.acousticCount, list);
    return true;
  }
  const ResponseGraph* item = ResponseGraphOf(key);
  if (item == nullptr) return false;
  // With resistor loads the graph goes through the ordinary drawing routine; only measured loads
  // need the changed title and the axes set up here.
  if (!plot.measuredLoads) {
    DrawResponseGraph(g, plot.curves, *item);
    return true;
  }
  const std::string title = GraphTitle(*item, true);
  g.DrawAxes(title, item->unit, item->scale, 1, graph::LegendLabels{"", "", "", ""});
  g.PlotCurves(1, graph::CurveList{&plot.curves[item->quantity], nullptr, nullptr, nullptr});
  return true;
}

}  // namespace pellanor
