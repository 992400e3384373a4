#include "vortamen/plots.h"

#include <algorithm>
#include <cmath>

#include "core/driver.h"
#include "tui/box_plot_select.h"
#include "tui/box_watts.h"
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

constexpr std::array<std::string_view, 4> kSystemLabels{" A  ", " B  ", " C  ", " D  "};
constexpr std::array<std::string_view, 4> kTitlePrefixes{
    "System A: ", "System B: ", "System C: ", "System D: "};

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

graph::CurvePixels Rows(const graph::Graph& g, int scale, const GridArray& values,
                        double factor = 1.0, double offset = 0.0) {
  graph::CurvePixels rows{};
  for (size_t k = 0; k < kGridPoints; ++k) {
    rows[k] = g.ValueToPixelY(scale, values[k] * factor + offset);
  }
  return rows;
}

graph::CurvePixels Level(const graph::Graph& g, int scale, double value) {
  graph::CurvePixels rows{};
  rows.fill(g.ValueToPixelY(scale, value));
  return rows;
}

}  // namespace

std::vector<graph::PickLine> PickLines(CommonType type) {
  std::vector<graph::PickLine> lines;
  for (const PickRow& row : kPickRows) {
    if (!row.optional) {
      lines.push_back(row.line);
    } else if (type == CommonType::PassiveRadiator) {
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
  int count = 0;
  const auto list = tui::PlotList(plotSet, count);
  for (int i = 0; i < count; ++i) {
    const int slot = list[static_cast<size_t>(i)];
    if (static_cast<size_t>(slot) >= slots.size()) continue;
    data.list.push_back(slot);
    // A slot that was never on display may hold an fB and fP that disagree
    // (the defaults do); the copy follows the box window's tuning rule, so
    // the curves show the tuning its windows would show.
    SystemSlot copy = slots[static_cast<size_t>(slot)];
    ApplyTuningRule(copy);
    data.systems.push_back(copy);
  }
  for (size_t i = 0; i < data.systems.size(); ++i) {
    const SystemSlot& s = data.systems[i];
    if (notice) notice(true);
    data.curves.push_back(EvaluateSystem(s, air));
    if (notice) notice(false);
    if (i == 0) {
      data.common = TypeOf(s);
      data.defaultPower = s.driver.PE;
      data.resistance = s.driver.RE;
    } else {
      if (TypeOf(s) != data.common) data.common = CommonType::Mixed;
      // fmin/fmax let a NaN from a damaged file lose against a number.
      data.defaultPower = std::fmin(data.defaultPower, s.driver.PE);
      data.resistance = std::fmax(data.resistance, s.driver.RE);
    }
  }
  if (data.systems.size() == 1) {
    // Computed here, for the plotted system only: the miscellaneous window
    // keeps showing the displayed system.
    data.sns = core::ComputeDriverDerived(data.systems[0].driver, air).Sns;
  }
  return data;
}

std::optional<GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key, double V,
                                    const std::string& watts) {
  const size_t n = data.systems.size();
  if (n == 0) return std::nullopt;
  const bool single = n == 1;
  GraphPlan plan;
  for (size_t i = 0; i < n && i < graph::kMaxCurves; ++i) {
    plan.labels[i] = kSystemLabels[static_cast<size_t>(data.list[i]) & 3];
  }
  plan.curveCount = static_cast<int>(std::min<size_t>(n, graph::kMaxCurves));
  const std::string drive = watts + " W";
  const double splOffset = 20.0 * std::log10(V);

  // One curve per system from a member of its SystemCurves.
  auto perSystem = [&](int scale, GridArray SystemCurves::*member, double factor = 1.0,
                       double offset = 0.0) {
    for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
      plan.curves[i] = Rows(g, scale, data.curves[i].*member, factor, offset);
    }
  };
  // A single system's second curve: a reference line with its label.
  auto reference = [&](const graph::CurvePixels& line, std::string_view label) {
    if (!single) return;
    plan.curves[1] = line;
    plan.labels[1] = label;
    plan.curveCount = 2;
  };
  // A single equalized system shows box, equalizer and both.
  auto equalized = [&](int scale, GridArray SystemCurves::*box, GridArray SystemCurves::*eq,
                       GridArray SystemCurves::*both) {
    if (single && EqOrderOf(data.systems[0]) != 0) {
      plan.curves[0] = Rows(g, scale, data.curves[0].*box);
      plan.curves[1] = Rows(g, scale, data.curves[0].*eq);
      plan.curves[2] = Rows(g, scale, data.curves[0].*both);
      plan.labels = {"Box ", "Eq  ", "Both", ""};
      plan.curveCount = 3;
    } else if (single) {
      perSystem(scale, box);
    } else {
      perSystem(scale, both);
    }
  };

  std::string text;
  switch (key) {
    case 'M':
      text = "MAGNITUDE RESPONSE";
      plan.unit = "dB  ";
      plan.scale = graph::kScaleLevel;
      equalized(plan.scale, &SystemCurves::boxMag, &SystemCurves::eqMag, &SystemCurves::systemMag);
      break;
    case 'P':
      text = "PHASE RESPONSE";
      plan.unit = "deg ";
      plan.scale = graph::kScalePhase;
      equalized(plan.scale, &SystemCurves::boxPhase, &SystemCurves::eqPhase,
                &SystemCurves::systemPhase);
      break;
    case 'A':
      text = "VC IMPEDANCE MAGNITUDE";
      plan.unit = "ohms";
      plan.scale = graph::kScaleImpedance;
      perSystem(plan.scale, &SystemCurves::impedanceMag);
      reference(Level(g, plan.scale, data.systems[0].driver.RE), "RE  ");
      break;
    case 'H':
      text = "VC IMPEDANCE PHASE";
      plan.unit = "deg ";
      plan.scale = graph::kScalePhase;
      perSystem(plan.scale, &SystemCurves::impedancePhase);
      break;
    case 'S':
      text = "SPL @ 1m and " + drive;
      plan.unit = "dB  ";
      plan.scale = graph::kScaleSpl;
      perSystem(plan.scale, &SystemCurves::splPerVolt, 1.0, splOffset);
      reference(Level(g, plan.scale, data.sns), "Sns ");
      break;
    case 'D':
      text = "DRIVER EXCURSION @ " + drive;
      plan.unit = "mm  ";
      plan.scale = graph::kScaleExcursion;
      perSystem(plan.scale, &SystemCurves::excursionPerVolt, V);
      reference(Level(g, plan.scale, data.systems[0].driver.xmax), "xmax");
      break;
    case 'R':
    case 'V':
      if (data.common == CommonType::Vented) {
        text = "VENT AIR SPEED @ " + drive;
        plan.unit = "%c  ";
      } else if (data.common == CommonType::PassiveRadiator) {
        text = "PR EXCURSION @ " + drive;
        plan.unit = "mm  ";
      } else {
        return std::nullopt;
      }
      plan.scale = graph::kScaleExcursion;
      perSystem(plan.scale, &SystemCurves::ventOrPRPerVolt, V);
      break;
    default:
      return std::nullopt;
  }
  plan.title =
      (single ? std::string(kTitlePrefixes[static_cast<size_t>(data.list[0]) & 3]) : "") + text;
  return plan;
}

void PlotSystems(tui::Ui& ui, graph::Graph& g, const PlotWindows& windows, uint8_t plotSet,
                 std::span<const SystemSlot> slots, const core::AirConditions& air) {
  auto notice = [&ui, &windows](bool show) {
    if (windows.calculating == platform::kNoWindow) return;
    if (show) {
      ui.Win().Raise(windows.calculating);
      ui.Machine().Present();
    } else {
      ui.Win().Hide(windows.calculating);
    }
  };
  const PlotData data = EvaluatePlot(plotSet, slots, air, notice);
  if (data.systems.empty()) return;
  const tui::DrivePower power = tui::AskDrivePower(ui, layout::kWatts, data.defaultPower);
  const double V = std::sqrt(power.W * data.resistance);
  if (!g.EnterGraphics()) return;
  const std::vector<graph::PickLine> lines = PickLines(data.common);
  graph::RunPick(g, lines, graph::PickBoxPlace{}, [&](char key) {
    std::optional<GraphPlan> plan = BuildGraph(g, data, key, V, power.text);
    if (!plan) return;
    graph::CurveList list{};
    for (size_t i = 0; i < graph::kMaxCurves; ++i) list[i] = &plan->curves[i];
    g.DrawAxes(plan->title, plan->unit, plan->scale, plan->curveCount, plan->labels);
    g.PlotCurves(plan->curveCount, list);
    g.SavePlot(std::string_view(&key, 1));
  });
  g.LeaveGraphics();
}

}  // namespace vortamen
