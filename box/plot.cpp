#include "box/plot.h"

#include <algorithm>
#include <cmath>

namespace box {

namespace {

graph::CurvePixels Rows(const graph::Graph& g, int scale, const core::GridArray& values,
                        double factor = 1.0, double offset = 0.0) {
  graph::CurvePixels rows{};
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    rows[k] = g.ValueToPixelY(scale, values[k] * factor + offset);
  }
  return rows;
}

graph::CurvePixels Level(const graph::Graph& g, int scale, double value) {
  graph::CurvePixels rows{};
  rows.fill(g.ValueToPixelY(scale, value));
  return rows;
}

// A plan with one labelled curve slot per system (at most four).
GraphPlan PlanFor(const PlotLabels& labels, std::span<const PlottedSystem> systems) {
  GraphPlan plan;
  plan.curveCount = static_cast<int>(std::min<size_t>(systems.size(), graph::kMaxCurves));
  for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
    plan.labels[i] = labels.systems[static_cast<size_t>(systems[i].slot) & 3];
  }
  return plan;
}

std::string Titled(const PlotLabels& labels, std::span<const PlottedSystem> systems,
                   std::string text) {
  if (systems.size() != 1) return text;
  return std::string(labels.titlePrefixes[static_cast<size_t>(systems[0].slot) & 3]) + text;
}

}  // namespace

std::optional<GraphPlan> CommonGraph(const graph::Graph& g, const PlotLabels& labels,
                                     std::span<const PlottedSystem> systems, char key, double V,
                                     const std::string& watts) {
  if (systems.empty()) return std::nullopt;
  const bool single = systems.size() == 1;
  GraphPlan plan = PlanFor(labels, systems);
  const std::string drive = watts + " W";
  const double splOffset = 20.0 * std::log10(V);

  // One curve per system from a member of its curves.
  auto perSystem = [&](int scale, core::GridArray CommonCurves::*member, double factor = 1.0,
                       double offset = 0.0) {
    for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
      plan.curves[i] = Rows(g, scale, systems[i].curves->*member, factor, offset);
    }
  };
  // A single system's second curve: a reference line with its label.
  auto reference = [&](int scale, double value, std::string_view label) {
    if (!single) return;
    plan.curves[1] = Level(g, scale, value);
    plan.labels[1] = label;
    plan.curveCount = 2;
  };
  // A single equalized system shows box, equalizer and both.
  auto equalized = [&](int scale, core::GridArray CommonCurves::*boxCurve,
                       core::GridArray CommonCurves::*eqCurve,
                       core::GridArray CommonCurves::*bothCurve) {
    if (single && systems[0].equalized) {
      const CommonCurves& c = *systems[0].curves;
      plan.curves[0] = Rows(g, scale, c.*boxCurve);
      plan.curves[1] = Rows(g, scale, c.*eqCurve);
      plan.curves[2] = Rows(g, scale, c.*bothCurve);
      plan.labels = {labels.box, labels.eq, labels.both, ""};
      plan.curveCount = 3;
    } else if (single) {
      perSystem(scale, boxCurve);
    } else {
      perSystem(scale, bothCurve);
    }
  };

  std::string text;
  switch (key) {
    case 'M':
      text = "MAGNITUDE RESPONSE";
      plan.unit = "dB  ";
      plan.scale = graph::kScaleLevel;
      equalized(plan.scale, &CommonCurves::boxMag, &CommonCurves::eqMag, &CommonCurves::systemMag);
      break;
    case 'P':
      text = "PHASE RESPONSE";
      plan.unit = "deg ";
      plan.scale = graph::kScalePhase;
      equalized(plan.scale, &CommonCurves::boxPhase, &CommonCurves::eqPhase,
                &CommonCurves::systemPhase);
      break;
    case 'A':
      text = "VC IMPEDANCE MAGNITUDE";
      plan.unit = "ohms";
      plan.scale = graph::kScaleImpedance;
      perSystem(plan.scale, &CommonCurves::impedanceMag);
      reference(plan.scale, systems[0].RE, labels.re);
      break;
    case 'H':
      text = "VC IMPEDANCE PHASE";
      plan.unit = "deg ";
      plan.scale = graph::kScalePhase;
      perSystem(plan.scale, &CommonCurves::impedancePhase);
      break;
    case 'S':
      text = "SPL @ 1m and " + drive;
      plan.unit = "dB  ";
      plan.scale = graph::kScaleSpl;
      perSystem(plan.scale, &CommonCurves::splPerVolt, 1.0, splOffset);
      reference(plan.scale, systems[0].Sns, labels.sns);
      break;
    case 'D':
      text = "DRIVER EXCURSION @ " + drive;
      plan.unit = "mm  ";
      plan.scale = graph::kScaleExcursion;
      perSystem(plan.scale, &CommonCurves::excursionPerVolt, V);
      reference(plan.scale, systems[0].xmax, labels.xmax);
      break;
    default:
      return std::nullopt;
  }
  plan.title = Titled(labels, systems, std::move(text));
  return plan;
}

GraphPlan ValueGraph(const graph::Graph& g, const PlotLabels& labels,
                     std::span<const PlottedSystem> systems, std::string title,
                     std::string_view unit, int scale,
                     const std::function<const core::GridArray&(size_t)>& curveOf, double factor) {
  GraphPlan plan = PlanFor(labels, systems);
  plan.unit = unit;
  plan.scale = scale;
  for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
    plan.curves[i] = Rows(g, scale, curveOf(i), factor);
  }
  plan.title = Titled(labels, systems, std::move(title));
  return plan;
}

DriveBasis DriveBasisOf(std::span<const core::DriverData* const> drivers) {
  DriveBasis b;
  for (size_t i = 0; i < drivers.size(); ++i) {
    if (i == 0) {
      b = {drivers[i]->PE, drivers[i]->RE};
    } else {
      b.power = std::fmin(b.power, drivers[i]->PE);
      b.resistance = std::fmax(b.resistance, drivers[i]->RE);
    }
  }
  return b;
}

void CalculatingNotice(tui::Ui& ui, tui::WindowId window, bool show, bool blink) {
  if (window == platform::kNoWindow) return;
  if (show) {
    ui.Win().Raise(window);
    if (blink) ui.Machine().SetBlink(true);
    ui.Machine().Present();
  } else {
    ui.Win().Hide(window);
    if (blink) ui.DisableBlink();
  }
}

void RunBoxPlot(tui::Ui& ui, graph::Graph& g, const tui::WattsDef& watts, const DriveBasis& basis,
                const PickDef& pick, const GraphBuilder& build) {
  const tui::DrivePower power = tui::AskDrivePower(ui, watts, basis.power);
  const double V = std::sqrt(power.W * basis.resistance);
  if (!g.EnterGraphics()) return;
  graph::RunPick(g, pick.lines, pick.place, pick.keys, [&](char key) {
    std::optional<GraphPlan> plan = build(key, V, power.text);
    if (!plan) return;
    graph::CurveList list{};
    for (size_t i = 0; i < graph::kMaxCurves; ++i) list[i] = &plan->curves[i];
    g.DrawAxes(plan->title, plan->unit, plan->scale, plan->curveCount, plan->labels);
    g.PlotCurves(plan->curveCount, list);
    g.SavePlot(std::string_view(&key, 1));
  });
  g.LeaveGraphics();
}

}  // namespace box
