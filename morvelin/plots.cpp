#include "morvelin/plots.h"

#include "box/derived.h"

namespace morvelin {

namespace {

constexpr std::array<graph::PickLine, 10> kPickLines{{
    {"╔═>PICK<═╗", ""},
    {"║  Mag   ║", "M"},
    {"║ Phase  ║", "P"},
    {"║ vc mAg ║", "A"},
    {"║ vc pHs ║", "H"},
    {"║ Spl    ║", "S"},
    {"║ Dr exc ║", "D"},
    {"║ Ln vel ║", "L"},
    {"║  Quit  ║", "Q"},
    {"╚════════╝", ""},
}};

// The legend carries the bare letter of each system, so a one-system graph's
// letter stands at the legend field's first column; the other texts are the
// box programs'.
constexpr box::PlotLabels kLinePlotLabels{
    {"A", "B", "C", "D"},    box::kBoxPlotLabels.titlePrefixes, box::kBoxPlotLabels.box,
    box::kBoxPlotLabels.eq,  box::kBoxPlotLabels.both,          box::kBoxPlotLabels.re,
    box::kBoxPlotLabels.sns, box::kBoxPlotLabels.xmax,
};

}  // namespace

std::span<const graph::PickLine> PickLines() {
  return kPickLines;
}

std::bitset<256> PickKeys() {
  return graph::PickKeys(kPickLines);
}

box::CommonCurves CommonCurvesOf(const SystemCurves& c) {
  box::CommonCurves b;
  b.boxMag = c.values[kLineMag];
  b.boxPhase = c.values[kLinePhase];
  b.eqMag = c.values[kEqMag];
  b.eqPhase = c.values[kEqPhase];
  b.systemMag = c.values[kTotalMag];
  b.systemPhase = c.values[kTotalPhase];
  b.impedanceMag = c.values[kImpedanceMag];
  b.impedancePhase = c.values[kImpedancePhase];
  b.splPerVolt = c.splPerVolt;
  b.excursionPerVolt = c.excursionPerVolt;
  return b;
}

PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice) {
  PlotData data;
  box::EvaluateChosen(
      data, plotSet, slots,
      [&air](const SystemSlot& s) { return ComputeSystemCurves(SetupLineModel(s, air)); }, notice);
  for (const SystemCurves& c : data.curves) data.common.push_back(CommonCurvesOf(c));
  for (const SystemSlot& s : data.systems) data.snsLines.push_back(box::SnsLine(s, air));
  return data;
}

std::vector<box::PlottedSystem> PlottedSystems(const PlotData& data) {
  return box::PlottedSystemsOf<SystemSlot>(
      data.list, data.systems, [&](size_t i) { return &data.common[i]; },
      [&](size_t i) { return data.snsLines[i]; });
}

box::DriveBasis DriveBasisOf(const PlotData& data) {
  return box::DriveBasisOfSystems<SystemSlot>(data.systems);
}

std::optional<box::GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                         double V, const std::string& watts) {
  const std::vector<box::PlottedSystem> systems = PlottedSystems(data);
  if (systems.empty()) return std::nullopt;
  if (key != 'L') return box::CommonGraph(g, kLinePlotLabels, systems, key, V, watts);
  return box::ValueGraph(
      g, kLinePlotLabels, systems, "LINE AIR SPEED @ " + watts + " W", "%c  ",
      graph::kScaleExcursion,
      [&](size_t i) -> const core::GridArray& { return data.curves[i].exitSpeedPerVolt; }, V);
}

void PlotSystems(tui::Ui& ui, graph::Graph& g, const box::WattsDef& watts,
                 const std::function<void(bool show)>& notice, uint8_t plotSet,
                 std::span<const SystemSlot> slots, const core::AirConditions& air) {
  const PlotData data = EvaluatePlot(plotSet, slots, air, notice);
  if (data.systems.empty()) return;
  const box::PickDef pick{PickLines(), kPickPlace, PickKeys()};
  box::RunBoxPlot(ui, g, watts, DriveBasisOf(data), pick,
                  [&](char key, double V, const std::string& text) {
                    return BuildGraph(g, data, key, V, text);
                  });
}

}  // namespace morvelin
