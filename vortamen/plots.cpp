/*
 * Evaluates the chosen systems, then draws graphs from the results as keys are picked. PlotSystems
 * is the whole path: EvaluatePlot fills one PlotData with copies of the systems, their curves,
 * common type and drive values; PickLines turns the type into menu lines; and BuildGraph makes a
 * graph plan for a key from the same data. The evaluation runs once per plot command, so a new key
 * or drive voltage reuses the curves.
 */
#include "vortamen/plots.h"

#include <algorithm>
#include <cmath>

#include "box/watts.h"
#include "core/driver.h"
#include "vortamen/layout.h"
#include "vortamen/misc_calc.h"

namespace vortamen {

namespace {

// The PICK box as it stands on the screen, from text row 4 down; the line
// marked `optional` is row 11, shown only for a common PR or vented type.
struct PickRow {
  graph::PickLine line;
  bool optional = false;
};
const std::array<PickRow, 10> kPickRows{{
    {{"╔═>PICK<═╗", ""}},
    {{"║  Mag   ║", "M"}},
    {{"║ Phase  ║", "P"}},
    {{"║ vc mAg ║", "A"}},
    {{"║ vc pHs ║", "H"}},
    {{"║ Spl    ║", "S"}},
    {{"║ Dr exc ║", "D"}},
    {{"", "RV"}, true},
    {{"║  Quit  ║", "Q"}},
    {{"╚════════╝", ""}},
}};
constexpr std::string_view kPRLine = "║ pR exc ║";
constexpr std::string_view kVentLine = "║ Vn vel ║";

CommonType TypeOf(const SystemSlot& s) {
  switch (KindOf(s)) {
    case BoxKind::PassiveRadiator:
      return CommonType::PassiveRadiator;
    case BoxKind::Vented:
      return CommonType::Vented;
    default:
      return CommonType::Closed;
  }
}

}  // namespace

std::vector<graph::PickLine> PickLines(CommonType type) {
  std::vector<graph::PickLine> lines;
  for (const PickRow& row : kPickRows) {
    if (!row.optional) {
      lines.push_back(row.line);
    } else if (type == CommonType::PassiveRadiator) {
      // The row's empty text is replaced but its keys are kept, so R and V both belong to this
      // line whichever text it has.
      lines.push_back({kPRLine, row.line.keys});
    } else if (type == CommonType::Vented) {
      lines.push_back({kVentLine, row.line.keys});
    }
  }
  return lines;
}

PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice) {
  PlotData data;
  // A slot that was never on display may hold an fB and fP that disagree
  // (the defaults do); the copy follows the box window's tuning rule, so
  // the curves show the tuning its windows would show.
  box::EvaluateChosen(
      data, plotSet, slots, [](SystemSlot& copy) { ApplyTuningRule(copy); },
      [&air](const SystemSlot& s) { return EvaluateSystem(s, air); }, notice);
  // The first system sets the type and a differing one makes it Mixed. TypeOf never returns Mixed,
  // so the result then stays: vented, closed, vented gives Vented, Mixed, Mixed.
  for (size_t i = 0; i < data.systems.size(); ++i) {
    const SystemSlot& s = data.systems[i];
    if (i == 0) {
      data.common = TypeOf(s);
    } else if (TypeOf(s) != data.common) {
      data.common = CommonType::Mixed;
    }
  }
  const box::DriveBasis basis = box::DriveBasisOfSystems<SystemSlot>(data.systems);
  data.defaultPower = basis.power;
  data.resistance = basis.resistance;
  if (data.systems.size() == 1) {
    // Computed here, for the plotted system only: the miscellaneous window
    // keeps showing the displayed system.
    data.sns = core::ComputeDriverDerived(data.systems[0].driver, air).Sns;
  }
  return data;
}

// The callback hands out addresses of curves inside data, so data must stay alive and unchanged
// while the result is used.
std::vector<box::PlottedSystem> Plotted(const PlotData& data) {
  return box::PlottedSystemsOf<SystemSlot>(
      data.list, data.systems, [&](size_t i) { return &data.curves[i]; },
      [&](size_t) { return data.sns; });
}

std::optional<GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key, double V,
                                    const std::string& watts) {
  const std::vector<box::PlottedSystem> systems = Plotted(data);
  // R and V ask for one and the same graph, chosen by the common type below; other keys go to the
  // shared box graphs.
  if (key != 'R' && key != 'V') {
    return box::CommonGraph(g, box::kBoxPlotLabels, systems, key, V, watts);
  }
  if (systems.empty()) return std::nullopt;
  std::string title;
  std::string_view unit;
  if (data.common == CommonType::Vented) {
    title = "VENT AIR SPEED @ ";
    unit = "%c  ";
  } else if (data.common == CommonType::PassiveRadiator) {
    title = "PR EXCURSION @ ";
    unit = "mm  ";
  } else {
    return std::nullopt;
  }
  // For vented systems and a power text of 10 the title reads VENT AIR SPEED @ 10 W. The curves
  // are for 1 V, so the drive voltage goes along with them.
  return box::ValueGraph(
      g, box::kBoxPlotLabels, systems, title + watts + " W", unit, graph::kScaleExcursion,
      [&](size_t i) -> const GridArray& { return data.curves[i].ventOrPRPerVolt; }, V);
}

void PlotSystems(tui::Ui& ui, graph::Graph& g, const PlotWindows& windows, uint8_t plotSet,
                 std::span<const SystemSlot> slots, const core::AirConditions& air) {
  const PlotData data = EvaluatePlot(plotSet, slots, air, [&ui, &windows](bool show) {
    box::CalculatingNotice(ui, windows.calculating, show);
  });
  if (data.systems.empty()) return;
  // The box and its keys are both built from this one list, so the optional line and its R and V
  // come and go together.
  const std::vector<graph::PickLine> lines = PickLines(data.common);
  box::RunBoxPlot(
      ui, g, layout::kWatts, {data.defaultPower, data.resistance},
      {lines,
       graph::PickBoxPlace{4, 1, 79, graph::PickReturn::OverGraph, graph::PickPause::KeyAfterGraph},
       graph::PickKeys(lines)},
      [&](char key, double V, const std::string& watts) {
        return BuildGraph(g, data, key, V, watts);
      });
}

}  // namespace vortamen
