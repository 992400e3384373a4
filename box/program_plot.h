// The plot command of a box program defined over BoxProgram (box/program.h):
// the chosen systems evaluated, the PICK box, the common graphs and the
// program's own, for the interactive plot and for `PROGRAM plot` alike. The
// program supplies, as static members of its Program:
//
//   using Curves = ...;                 // its curves on the grid
//   static Curves Evaluate(const SystemSlot&, const core::AirConditions&);
//   static std::vector<graph::PickLine> PickLines(std::span<const SystemSlot> plotted);
//   static constexpr std::string_view kOwnGraphKeys = "RV";  // its own graphs
//   static std::optional<GraphPlan> OwnGraph(const graph::Graph&, const PlotData<Program>&,
//                                            std::span<const PlottedSystem>, char key,
//                                            double V, const std::string& watts);
//
// and, where it differs from the default: PreparePlotted (a copy made ready
// for the model; nothing), CommonOf (the common graphs' curves; the Curves
// are a CommonCurves), SnsOf (the Sns line's level; the slot's stored Sns)
// and PickKeys (the letters the box takes; those of its lines).
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "box/plot.h"
#include "box/program.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"

namespace box {

// The chosen systems of a plot, in the order A to D, with their curves.
template <class P>
struct PlotData {
  using Slot = typename P::SlotType;
  std::vector<int> list;  // slot indices
  std::vector<Slot> systems;
  std::vector<typename P::Curves> curves;
  std::vector<CommonCurves> common;  // the common graphs' view of each
  std::vector<double> sns;           // each one's Sns line
  DriveBasis basis;                  // smallest PE, largest RE
};

// The curves of the systems of `plotSet` (A = 1 ... D = 8) from `slots`,
// each a copy made ready by PreparePlotted; `notice` is called before and
// after each system (the "Calculating..." notice).
template <class P>
PlotData<P> EvaluatePlot(uint8_t plotSet, std::span<const typename P::SlotType> slots,
                         const core::AirConditions& air,
                         const std::function<void(bool show)>& notice = nullptr) {
  using Slot = typename P::SlotType;
  PlotData<P> data;
  EvaluateChosen(
      data, plotSet, slots, [](Slot& copy) { P::PreparePlotted(copy); },
      [&air](const Slot& s) { return P::Evaluate(s, air); }, notice);
  for (size_t i = 0; i < data.systems.size(); ++i) {
    data.common.push_back(P::CommonOf(data.curves[i]));
    data.sns.push_back(P::SnsOf(data.systems[i], air));
  }
  data.basis = DriveBasisOfSystems<Slot>(data.systems);
  return data;
}

// The systems as the common graphs see them.
template <class P>
std::vector<PlottedSystem> PlottedSystems(const PlotData<P>& data) {
  return PlottedSystemsOf<typename P::SlotType>(
      data.list, data.systems, [&](size_t i) { return &data.common[i]; },
      [&](size_t i) { return data.sns[i]; });
}

// The graph of a PICK key (upper case) at drive voltage V with the power
// text `watts`: the program's own for its keys, else a common one; nothing
// for a key without a graph or no system.
template <class P>
std::optional<GraphPlan> BuildGraph(const graph::Graph& g, const PlotData<P>& data, char key,
                                    double V, const std::string& watts) {
  const std::vector<PlottedSystem> systems = PlottedSystems(data);
  if (systems.empty()) return std::nullopt;
  if (P::kOwnGraphKeys.find(key) != std::string_view::npos)
    return P::OwnGraph(g, data, systems, key, V, watts);
  return CommonGraph(g, *P::Screen().plotLabels, systems, key, V, watts);
}

// The plot of the systems of `plotSet` from `slots` on a display that can
// show graphics: their curves with `notice` around each (the
// "Calculating..." notice), the Watts prompt, the PICK box and its graphs,
// and back to the text screen.
template <class P>
void PlotSystems(tui::Ui& ui, graph::Graph& g, const WattsDef& watts,
                 const std::function<void(bool show)>& notice, uint8_t plotSet,
                 std::span<const typename P::SlotType> slots, const core::AirConditions& air) {
  const PlotData<P> data = EvaluatePlot<P>(plotSet, slots, air, notice);
  if (data.systems.empty()) return;
  const std::vector<graph::PickLine> lines = P::PickLines(data.systems);
  RunBoxPlot(ui, g, watts, data.basis, {lines, P::Screen().pickPlace, P::PickKeys(lines)},
             [&](char key, double V, const std::string& text) {
               return BuildGraph<P>(g, data, key, V, text);
             });
}

// Plot: the plot menus; for a set on a display that can show graphics, the
// slots as they stand (the displayed one stored first) plotted.
template <class Derived, class Slot>
bool BoxProgram<Derived, Slot>::Plot() {
  plotSet_ = plotSelect_->Choose();
  if (!ReadyToPlot(ui_, graph_, plotSet_)) return true;
  slots_.StoreCurrent();
  const BoxScreen& screen = Derived::Screen();
  PlotSystems<Derived>(
      ui_, graph_, screen.watts,
      [&](bool show) { CalculatingNotice(ui_, calculating_, show, screen.calculatingBlinks); },
      plotSet_, slots_.Slots(), air_);
  return true;
}

}  // namespace box
