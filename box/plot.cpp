/*
 * Turns computed curves into graph plans and draws them. RunBoxPlot asks for the power, derives
 * the voltage, enters graphics and then, for each key, has the builder make a plan, draws it and
 * saves the plot. A builder can use CommonGraph, which looks the key up in a table, or ValueGraph,
 * which takes its curves from a callback. Plans hold curves already converted to pixel rows, so
 * the drive level must be applied while a plan is built.
 */
#include "box/plot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace box {

namespace {

// The factor is applied before the offset, and the defaults leave the value unchanged.
graph::CurvePixels Rows(const graph::Graph& g, int scale, const core::GridArray& values,
                        double factor = 1.0, double offset = 0.0) {
  graph::CurvePixels rows{};
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    rows[k] = g.ValueToPixelY(scale, values[k] * factor + offset);
  }
  return rows;
}

// A constant value becomes a full curve, so a reference line is plotted by the same path as the
// data.
graph::CurvePixels Level(const graph::Graph& g, int scale, double value) {
  graph::CurvePixels rows{};
  rows.fill(g.ValueToPixelY(scale, value));
  return rows;
}

// A plan with one labelled curve slot per system (at most four).
GraphPlan PlanFor(const PlotLabels& labels, std::span<const PlottedSystem> systems) {
  GraphPlan plan;
  // Systems beyond the curve limit are left out of the plan.
  plan.curveCount = static_cast<int>(std::min<size_t>(systems.size(), graph::kMaxCurves));
  for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
    // The mask keeps the index within 0 to 3: slot 5 would take label 1.
    plan.labels[i] = labels.systems[static_cast<size_t>(systems[i].slot) & 3];
  }
  return plan;
}

std::string Titled(const PlotLabels& labels, std::span<const PlottedSystem> systems,
                   std::string text) {
  // Only a lone system gets its prefix in the title; several are told apart by their curve labels.
  if (systems.size() != 1) return text;
  return std::string(labels.titlePrefixes[static_cast<size_t>(systems[0].slot) & 3]) + text;
}

}  // namespace

namespace {

// How the drive level enters a graph: not at all, as a level (SPL rises by
// 20·log10 V) or as a factor (the excursion grows with V).
enum class DriveUse { None, Level, Factor };
// A single system's reference line.
enum class Reference { None, RE, Sns, xmax };

using Member = core::GridArray CommonCurves::*;

// One common graph. Several systems draw `curve` each; one system draws
// `single`, or with an active equalizer `single`, `eq` and `curve` (box,
// equalizer, both) where `eq` is given; one system's reference line joins
// as its second curve.
struct CommonGraphRow {
  char key;
  std::string_view title;
  std::string_view unit;
  int scale;
  Member curve;
  Member single;
  // Null where the graph has no separate equalizer curve; CommonGraph tests this before it splits
  // the response.
  Member eq;
  DriveUse drive;
  Reference reference;
  bool withPower;  // the title ends with the power text and " W"
};

// clang-format off
constexpr std::array<CommonGraphRow, 6> kCommonGraphs{{
    {'M', "MAGNITUDE RESPONSE", "dB  ", graph::kScaleLevel,
     &CommonCurves::systemMag, &CommonCurves::boxMag, &CommonCurves::eqMag,
     DriveUse::None, Reference::None, false},
    {'P', "PHASE RESPONSE", "deg ", graph::kScalePhase,
     &CommonCurves::systemPhase, &CommonCurves::boxPhase, &CommonCurves::eqPhase,
     DriveUse::None, Reference::None, false},
    {'A', "VC IMPEDANCE MAGNITUDE", "ohms", graph::kScaleImpedance,
     &CommonCurves::impedanceMag, &CommonCurves::impedanceMag, nullptr,
     DriveUse::None, Reference::RE, false},
    {'H', "VC IMPEDANCE PHASE", "deg ", graph::kScalePhase,
     &CommonCurves::impedancePhase, &CommonCurves::impedancePhase, nullptr,
     DriveUse::None, Reference::None, false},
    {'S', "SPL @ 1m and ", "dB  ", graph::kScaleSpl,
     &CommonCurves::splPerVolt, &CommonCurves::splPerVolt, nullptr,
     DriveUse::Level, Reference::Sns, true},
    {'D', "DRIVER EXCURSION @ ", "mm  ", graph::kScaleExcursion,
     &CommonCurves::excursionPerVolt, &CommonCurves::excursionPerVolt, nullptr,
     DriveUse::Factor, Reference::xmax, true},
}};
// clang-format on

}  // namespace

std::optional<GraphPlan> CommonGraph(const graph::Graph& g, const PlotLabels& labels,
                                     std::span<const PlottedSystem> systems, char key, double V,
                                     const std::string& watts) {
  const auto row = std::find_if(kCommonGraphs.begin(), kCommonGraphs.end(),
                                [key](const CommonGraphRow& r) { return r.key == key; });
  // Nothing to draw is reported as no plan, and the code below can rely on systems[0].
  if (systems.empty() || row == kCommonGraphs.end()) return std::nullopt;
  const bool single = systems.size() == 1;
  GraphPlan plan = PlanFor(labels, systems);
  plan.unit = row->unit;
  plan.scale = row->scale;
  std::string text(row->title);
  if (row->withPower) text += watts + " W";
  plan.title = Titled(labels, systems, std::move(text));

  // This branch returns before the drive level and the reference line are handled. That loses
  // nothing, as the table rows with an eq curve use neither; a new row with both would need them
  // here.
  if (single && systems[0].equalized && row->eq != nullptr) {
    const CommonCurves& c = *systems[0].curves;
    plan.curves[0] = Rows(g, row->scale, c.*row->single);
    plan.curves[1] = Rows(g, row->scale, c.*row->eq);
    plan.curves[2] = Rows(g, row->scale, c.*row->curve);
    plan.labels = {labels.box, labels.eq, labels.both, ""};
    plan.curveCount = 3;
    return plan;
  }
  const double factor = row->drive == DriveUse::Factor ? V : 1.0;
  // The curve is per volt, so a level rises by a fixed amount: 4 V adds about 12.04 dB. V must be
  // above 0 for the logarithm to be finite.
  const double offset = row->drive == DriveUse::Level ? 20.0 * std::log10(V) : 0.0;
  // A lone system without an active equalizer shows its box curve, while several systems each show
  // the complete response.
  const Member member = single ? row->single : row->curve;
  for (size_t i = 0; i < static_cast<size_t>(plan.curveCount); ++i) {
    plan.curves[i] = Rows(g, row->scale, systems[i].curves->*member, factor, offset);
  }
  // Each system has its own reference value, so the line is drawn only when there is one system.
  if (!single || row->reference == Reference::None) return plan;
  const PlottedSystem& s = systems[0];
  // Reference values go in unscaled: xmax is a length, compared with an excursion already
  // multiplied by V.
  switch (row->reference) {
    case Reference::RE:
      plan.curves[1] = Level(g, row->scale, s.RE);
      plan.labels[1] = labels.re;
      break;
    case Reference::Sns:
      plan.curves[1] = Level(g, row->scale, s.Sns);
      plan.labels[1] = labels.sns;
      break;
    default:
      plan.curves[1] = Level(g, row->scale, s.xmax);
      plan.labels[1] = labels.xmax;
      break;
  }
  plan.curveCount = 2;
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
    // The index is the position in systems, not the slot. The callback returns a reference, so its
    // array must outlive the call; Rows has read it before the next one.
    plan.curves[i] = Rows(g, scale, curveOf(i), factor);
  }
  plan.title = Titled(labels, systems, std::move(title));
  return plan;
}

// Combines the drivers into the most cautious pair: 100 W at 6 ohm and 60 W at 8 ohm give 60 W and
// 8 ohm. An empty list returns the defaults of DriveBasis.
DriveBasis DriveBasisOf(std::span<const core::DriverData* const> drivers) {
  DriveBasis b;
  for (size_t i = 0; i < drivers.size(); ++i) {
    if (i == 0) {
      b = {drivers[i]->PE, drivers[i]->RE};
    } else {
      // If one operand is NaN, fmin and fmax return the other, so a NaN does not displace a valid
      // number.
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
    // Puts the notice on the screen now, before the caller starts its calculation.
    ui.Machine().Present();
  } else {
    ui.Win().Hide(window);
    if (blink) ui.DisableBlink();
  }
}

void DrawPlan(graph::Graph& g, const GraphPlan& plan) {
  graph::CurveList list{};
  // Every slot gets an address, used or not. The pointers lead into plan, which must stay alive
  // until PlotCurves returns.
  for (size_t i = 0; i < graph::kMaxCurves; ++i) list[i] = &plan.curves[i];
  g.DrawAxes(plan.title, plan.unit, plan.scale, plan.curveCount, plan.labels);
  g.PlotCurves(plan.curveCount, list);
}

void RunBoxPlot(tui::Ui& ui, graph::Graph& g, const WattsDef& watts, const DriveBasis& basis,
                const PickDef& pick, const GraphBuilder& build) {
  // The question is put in a text window, so it comes before graphics mode is entered.
  const DrivePower power = AskDrivePower(ui, watts, basis.power);
  // From P = V²/R: 60 W into 8 ohm gives about 21.9 V. The value holds for all graphs drawn until
  // the pick ends.
  const double V = std::sqrt(power.W * basis.resistance);
  if (!g.EnterGraphics()) return;
  graph::RunPick(g, pick.lines, pick.place, pick.keys, [&](char key) {
    std::optional<GraphPlan> plan = build(key, V, power.text);
    // A key without a graph is neither drawn nor saved.
    if (!plan) return;
    DrawPlan(g, *plan);
    g.SavePlot(std::string_view(&key, 1));
  });
  g.LeaveGraphics();
}

}  // namespace box
