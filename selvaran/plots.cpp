/*
 * Decides which rows the PICK box offers and which graph its outlet keys draw. CommonTypesOf
 * reduces several systems to one rear and one front type; PickLines turns that pair into rows, and
 * OwnGraph reduces its own data the same way to choose a title, unit and curve.
 */
#include "selvaran/plots.h"

#include <array>

#include "box/derived.h"

namespace selvaran {

namespace {

// The box's lines from text row 4; `rear` and `front` mark the places of
// the outlet lines.
struct PickRow {
  // Rear and Front rows leave the text empty and carry just their keys; PickLines supplies the
  // text that suits the outlet type.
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
    // Differing rears collapse to Closed, for which PickLines adds no rear row. The result sticks:
    // with Pr, Vented, Pr the second system sets Closed, and the third differs from that and sets
    // it again.
    if (rear != t.rear) t.rear = RearKind::Closed;
    // Differing fronts become Mvent, so a vent row still appears: pVent with Mvent gives Mvent,
    // and so does Pr with None.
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
  // Takes the outlet rows whatever the plotted types are, so the key set is the same for any
  // choice of systems.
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

SystemCurves Program::Evaluate(const SystemSlot& slot, const core::AirConditions& air) {
  return ComputeSystemCurves(slot, air);
}

std::vector<graph::PickLine> Program::PickLines(std::span<const SystemSlot> plotted) {
  return selvaran::PickLines(CommonTypesOf(plotted));
}

std::bitset<256> Program::PickKeys(std::span<const graph::PickLine>) {
  return selvaran::PickKeys();
}

std::optional<box::GraphPlan> Program::OwnGraph(const graph::Graph& g, const PlotData& data,
                                                std::span<const box::PlottedSystem> systems,
                                                char key, double V, const std::string& watts) {
  const CommonTypes types = CommonTypesOf(data.systems);
  const auto outlet = [&](const OutletGraphText& text, core::GridArray SystemCurves::*curve) {
    return box::ValueGraph(
        g, box::kBoxPlotLabels, systems, std::string(text.title) + watts + " W", text.unit,
        graph::kScaleExcursion,
        [&](size_t i) -> const core::GridArray& { return data.curves[i].*curve; }, V);
  };
  // F is the front row's one key; R and V, the rear row's pair, both fall through to the rear
  // graph.
  if (key == 'F') return outlet(FrontOutletGraph(types), &SystemCurves::frontPerVolt);
  return outlet(RearOutletGraph(types, systems.size() == 1), &SystemCurves::rearPerVolt);
}

}  // namespace selvaran
