#include "selvaran/plots.h"

#include <array>

#include "box/derived.h"

namespace selvaran {

namespace {

// The box's lines from text row 4; `rear` and `front` mark the places of
// the outlet lines.
struct PickRow {
  graph::PickLine line;
  enum { Always, Rear, Front } kind = Always;
};
const std::array<PickRow, 11> kPickRows{{
    {{"╔═══>PICK<═══╗", ""}},
    {{"║    Mag     ║", "M"}},
    {{"║   Phase    ║", "P"}},
    {{"║   vc mAg   ║", "A"}},
    {{"║   vc pHs   ║", "H"}},
    {{"║    Spl     ║", "S"}},
    {{"║   Dr exc   ║", "D"}},
    {{"", "RV"}, PickRow::Rear},
    {{"", "F"}, PickRow::Front},
    {{"║    Quit    ║", "Q"}},
    {{"╚════════════╝", ""}},
}};

}  // namespace

CommonTypes CommonTypesOf(std::span<const SystemSlot> systems) {
  CommonTypes t;
  for (size_t i = 0; i < systems.size(); ++i) {
    const RearKind rear = RearOf(systems[i]);
    const FrontKind front = FrontOf(systems[i]);
    if (i == 0) {
      t = {rear, front};
      continue;
    }
    if (rear != t.rear) t.rear = RearKind::Closed;
    if (front != t.front) t.front = FrontKind::Mvent;
  }
  return t;
}

std::vector<graph::PickLine> PickLines(const CommonTypes& types) {
  std::vector<graph::PickLine> lines;
  for (const PickRow& row : kPickRows) {
    switch (row.kind) {
      case PickRow::Always:
        lines.push_back(row.line);
        break;
      case PickRow::Rear:
        if (types.rear == RearKind::Pr) lines.push_back({"║rear pR exc ║", row.line.keys});
        if (types.rear == RearKind::Vented) lines.push_back({"║rear Vn vel ║", row.line.keys});
        break;
      case PickRow::Front:
        if (types.front == FrontKind::Pr) {
          lines.push_back({"║Frnt pr exc ║", row.line.keys});
        } else if (types.front != FrontKind::None) {
          lines.push_back({"║Frnt vn vel ║", row.line.keys});
        }
        break;
    }
  }
  return lines;
}

std::bitset<256> PickKeys() {
  std::vector<graph::PickLine> all;
  for (const PickRow& row : kPickRows) all.push_back(row.line);
  return graph::PickKeys(all);
}

OutletGraphText RearOutletGraph(const CommonTypes& types, bool single) {
  const bool vented = types.rear == RearKind::Vented;
  if (single) {
    return vented ? OutletGraphText{"REAR VENT AIR SPEED @ ", "%c  "}
                  : OutletGraphText{"REAR PR EXCURSION @ ", "mm"};
  }
  return vented ? OutletGraphText{"VENT AIR SPEED @ ", "%c  "}
                : OutletGraphText{"PR EXCURSION @ ", "mm  "};
}

OutletGraphText FrontOutletGraph(const CommonTypes& types) {
  const bool vent = types.front == FrontKind::pVent || types.front == FrontKind::Mvent;
  return vent ? OutletGraphText{"FRONT VENT AIR SPEED @ ", "%c  "}
              : OutletGraphText{"FRONT PR EXCURSION @ ", "mm"};
}

PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice) {
  PlotData data;
  box::EvaluateChosen(
      data, plotSet, slots, [&air](const SystemSlot& s) { return ComputeSystemCurves(s, air); },
      notice);
  for (const SystemSlot& s : data.systems) data.snsLines.push_back(box::SnsLine(s, air));
  data.types = CommonTypesOf(data.systems);
  data.basis = box::DriveBasisOfSystems<SystemSlot>(data.systems);
  return data;
}

std::vector<box::PlottedSystem> PlottedSystems(const PlotData& data) {
  return box::PlottedSystemsOf<SystemSlot>(
      data.list, data.systems, [&](size_t i) { return &data.curves[i]; },
      [&](size_t i) { return data.snsLines[i]; });
}

std::optional<box::GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                         double V, const std::string& watts) {
  const std::vector<box::PlottedSystem> systems = PlottedSystems(data);
  if (systems.empty()) return std::nullopt;
  const bool single = systems.size() == 1;
  const auto outlet = [&](const OutletGraphText& text, core::GridArray SystemCurves::*curve) {
    return box::ValueGraph(
        g, box::kBoxPlotLabels, systems, std::string(text.title) + watts + " W", text.unit,
        graph::kScaleExcursion,
        [&](size_t i) -> const core::GridArray& { return data.curves[i].*curve; }, V);
  };
  switch (key) {
    case 'R':
    case 'V':
      return outlet(RearOutletGraph(data.types, single), &SystemCurves::rearPerVolt);
    case 'F':
      return outlet(FrontOutletGraph(data.types), &SystemCurves::frontPerVolt);
    default:
      return box::CommonGraph(g, box::kBoxPlotLabels, systems, key, V, watts);
  }
}

void PlotSystems(tui::Ui& ui, graph::Graph& g, const box::WattsDef& watts,
                 tui::WindowId calculating, uint8_t plotSet, std::span<const SystemSlot> slots,
                 const core::AirConditions& air) {
  const PlotData data = EvaluatePlot(plotSet, slots, air, [&ui, calculating](bool show) {
    box::CalculatingNotice(ui, calculating, show);
  });
  if (data.systems.empty()) return;
  const std::vector<graph::PickLine> lines = PickLines(data.types);
  box::RunBoxPlot(ui, g, watts, data.basis, {lines, kPickPlace, PickKeys()},
                  [&](char key, double V, const std::string& text) {
                    return BuildGraph(g, data, key, V, text);
                  });
}

}  // namespace selvaran
