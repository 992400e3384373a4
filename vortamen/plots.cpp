#include "vortamen/plots.h"

#include <array>

#include "core/driver.h"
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

CommonType CommonTypeOf(std::span<const SystemSlot> plotted) {
  CommonType common = CommonType::Closed;
  for (size_t i = 0; i < plotted.size(); ++i) {
    if (i == 0) {
      common = TypeOf(plotted[i]);
    } else if (TypeOf(plotted[i]) != common) {
      common = CommonType::Mixed;
    }
  }
  return common;
}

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

SystemCurves Program::Evaluate(const SystemSlot& slot, const core::AirConditions& air) {
  return EvaluateSystem(slot, air);
}

void Program::PreparePlotted(SystemSlot& slot) {
  ApplyTuningRule(slot);
}

// Computed for the plotted system: the miscellaneous window keeps showing
// the displayed one.
double Program::SnsOf(const SystemSlot& slot, const core::AirConditions& air) {
  return core::ComputeDriverDerived(slot.driver, air).Sns;
}

std::vector<graph::PickLine> Program::PickLines(std::span<const SystemSlot> plotted) {
  return vortamen::PickLines(CommonTypeOf(plotted));
}

// R and V: the vent air speed or the PR excursion when every plotted box has
// that kind; no graph otherwise.
std::optional<box::GraphPlan> Program::OwnGraph(const graph::Graph& g, const PlotData& data,
                                                std::span<const box::PlottedSystem> systems, char,
                                                double V, const std::string& watts) {
  std::string title;
  std::string_view unit;
  switch (CommonTypeOf(data.systems)) {
    case CommonType::Vented:
      title = "VENT AIR SPEED @ ";
      unit = "%c  ";
      break;
    case CommonType::PassiveRadiator:
      title = "PR EXCURSION @ ";
      unit = "mm  ";
      break;
    default:
      return std::nullopt;
  }
  return box::ValueGraph(
      g, box::kBoxPlotLabels, systems, title + watts + " W", unit, graph::kScaleExcursion,
      [&](size_t i) -> const GridArray& { return data.curves[i].ventOrPRPerVolt; }, V);
}

}  // namespace vortamen
