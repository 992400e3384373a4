/*
 * Joins the line model to the shared graph code. A slot and the air become a LineModel, the model
 * becomes curves on the frequency grid, and these go on either as the common curve set or, for the
 * exit air speed, as a graph of the line's own.
 */
#include "morvelin/plots.h"

namespace morvelin {

namespace {

// The capital in a label is its key. The voice-coil rows use A and H because M and P are taken by
// the rows above them.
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

SystemCurves Program::Evaluate(const SystemSlot& slot, const core::AirConditions& air) {
  return ComputeSystemCurves(SetupLineModel(slot, air));
}

box::CommonCurves Program::CommonOf(const SystemCurves& c) {
  return CommonCurvesOf(c);
}

std::vector<graph::PickLine> Program::PickLines(std::span<const SystemSlot>) {
  // The qualifier is needed: inside the member, the bare name finds the member itself, which wants
  // an argument.
  const auto lines = morvelin::PickLines();
  return {lines.begin(), lines.end()};
}

// L: the air speed at the line exit.
std::optional<box::GraphPlan> Program::OwnGraph(const graph::Graph& g, const PlotData& data,
                                                std::span<const box::PlottedSystem> systems, char,
                                                double V, const std::string& watts) {
  // The curve is stored for one volt, so V goes along with it. The lambda's explicit reference
  // return type avoids copying a whole grid array per call.
  return box::ValueGraph(
      g, layout::kLinePlotLabels, systems, "LINE AIR SPEED @ " + watts + " W", "%c  ",
      graph::kScaleExcursion,
      [&](size_t i) -> const core::GridArray& { return data.curves[i].exitSpeedPerVolt; }, V);
}

}  // namespace morvelin
