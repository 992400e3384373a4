#include "morvelin/plots.h"

#include "tui/box_plot_select.h"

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
  int count = 0;
  const auto list = tui::PlotList(plotSet, count);
  for (int i = 0; i < count; ++i) {
    const int slot = list[static_cast<size_t>(i)];
    if (static_cast<size_t>(slot) >= slots.size()) continue;
    data.list.push_back(slot);
    data.systems.push_back(slots[static_cast<size_t>(slot)]);
  }
  for (const SystemSlot& s : data.systems) {
    const LineModel model = SetupLineModel(s, air);
    if (notice) notice(true);
    data.curves.push_back(ComputeSystemCurves(model));
    if (notice) notice(false);
    data.common.push_back(CommonCurvesOf(data.curves.back()));
  }
  return data;
}

std::vector<box::PlottedSystem> PlottedSystems(const PlotData& data) {
  std::vector<box::PlottedSystem> out;
  for (size_t i = 0; i < data.systems.size(); ++i) {
    const SystemSlot& s = data.systems[i];
    out.push_back({.slot = data.list[i],
                   .curves = &data.common[i],
                   .equalized = EqOrderOf(s) != 0,
                   .RE = s.driver.RE,
                   .xmax = s.driver.xmax,
                   .Sns = s.Sns});
  }
  return out;
}

box::DriveBasis DriveBasisOf(const PlotData& data) {
  std::vector<const core::DriverData*> drivers;
  for (const SystemSlot& s : data.systems) drivers.push_back(&s.driver);
  return box::DriveBasisOf(drivers);
}

std::optional<box::GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                         double V, const std::string& watts) {
  const std::vector<box::PlottedSystem> systems = PlottedSystems(data);
  if (systems.empty()) return std::nullopt;
  if (key != 'L') return box::CommonGraph(g, box::kBoxPlotLabels, systems, key, V, watts);
  return box::ValueGraph(
      g, box::kBoxPlotLabels, systems, "LINE AIR SPEED @ " + watts + " W", "%c  ",
      graph::kScaleExcursion,
      [&](size_t i) -> const core::GridArray& { return data.curves[i].exitSpeedPerVolt; }, V);
}

void PlotSystems(tui::Ui& ui, graph::Graph& g, const tui::WattsDef& watts,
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
