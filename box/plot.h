// The plot command of the box programs, the part they share: the six common
// graphs (magnitude, phase, impedance magnitude and phase, SPL, cone
// excursion) built from each system's curves, the drive power and the
// resistance that set the drive voltage, the "Calculating..." notice, and
// the run from the Watts prompt through the PICK loop back to the text
// screen. Each program adds its own graphs (vent, PR, line outlets) with the
// helpers below.
#pragma once
#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "box/common_curves.h"
#include "box/plot_select.h"
#include "box/watts.h"
#include "core/driver.h"
#include "core/grid.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "tui/ui.h"

namespace box {

// The texts of the graphs that differ between the programs.
struct PlotLabels {
  std::array<std::string_view, 4> systems;        // legend label of A to D
  std::array<std::string_view, 4> titlePrefixes;  // title prefix of one system A to D
  std::string_view box, eq, both;                 // the equalized system's three curves
  std::string_view re, sns, xmax;                 // the reference lines
};
inline constexpr PlotLabels kBoxPlotLabels{
    {" A  ", " B  ", " C  ", " D  "},
    {"System A: ", "System B: ", "System C: ", "System D: "},
    "Box ",
    "Eq  ",
    "Both",
    "RE  ",
    "Sns ",
    "xmax",
};

// One plotted system as the graphs see it.
struct PlottedSystem {
  int slot = 0;  // 0 to 3 for A to D
  const CommonCurves* curves = nullptr;
  bool equalized = false;  // an active equalizer of order 1 or more
  double RE = 0.0;         // ohm, the impedance graph's reference line
  double xmax = 0.0;       // mm, the excursion graph's reference line
  double Sns = 0.0;        // dB, the SPL graph's reference line
};

// One graph as DrawAxes and PlotCurves take it.
struct GraphPlan {
  std::string title;
  std::string_view unit;
  int scale = 0;
  int curveCount = 0;
  graph::LegendLabels labels{};
  std::array<graph::CurvePixels, graph::kMaxCurves> curves{};
};

// The graph of a common key (M, P, A, H, S, D, upper case) at drive voltage
// V with the power text `watts`; nothing for any other key or no system.
std::optional<GraphPlan> CommonGraph(const graph::Graph& g, const PlotLabels& labels,
                                     std::span<const PlottedSystem> systems, char key, double V,
                                     const std::string& watts);

// A program's graph of one value curve per system (`curveOf` gives it for
// the system's place in `systems`), each value multiplied by `factor`: the
// title (after the one system's prefix) and the unit as given.
GraphPlan ValueGraph(const graph::Graph& g, const PlotLabels& labels,
                     std::span<const PlottedSystem> systems, std::string title,
                     std::string_view unit, int scale,
                     const std::function<const core::GridArray&(size_t)>& curveOf,
                     double factor = 1.0);

// The drive power offered (the rating of one system, else the smallest)
// and the resistance that turns it into a voltage (its RE, else the
// largest); a NaN from a damaged file loses against a number.
struct DriveBasis {
  double power = 0.0;
  double resistance = 0.0;
};
DriveBasis DriveBasisOf(std::span<const core::DriverData* const> drivers);

// The systems of `plotSet` (A = 1 ... D = 8) in the order A to D: their
// slot indices and copies of the slots.
template <class Slot>
struct ChosenSlots {
  std::vector<int> list;
  std::vector<Slot> systems;
};
template <class Slot>
ChosenSlots<Slot> ChooseSlots(uint8_t plotSet, std::span<const Slot> slots) {
  ChosenSlots<Slot> chosen;
  int count = 0;
  const auto list = PlotList(plotSet, count);
  for (int i = 0; i < count; ++i) {
    const int slot = list[static_cast<size_t>(i)];
    if (static_cast<size_t>(slot) >= slots.size()) continue;
    chosen.list.push_back(slot);
    chosen.systems.push_back(slots[static_cast<size_t>(slot)]);
  }
  return chosen;
}

// Fills a program's plot data (any record with `list`, `systems` and
// `curves` vectors) for `plotSet`: the chosen slots' indices and copies,
// each copy passed through `prepare` (it may change the copy), then
// `evaluate` on each copy in the order A to D with the "Calculating..."
// notice around it (`notice` true before, false after; may be empty).
template <class Data, class Slot, class Prepare, class Evaluate>
void EvaluateChosen(Data& data, uint8_t plotSet, std::span<const Slot> slots, Prepare prepare,
                    Evaluate evaluate, const std::function<void(bool show)>& notice) {
  ChosenSlots<Slot> chosen = ChooseSlots(plotSet, slots);
  data.list = std::move(chosen.list);
  data.systems = std::move(chosen.systems);
  for (Slot& copy : data.systems) prepare(copy);
  for (const Slot& s : data.systems) {
    if (notice) notice(true);
    data.curves.push_back(evaluate(s));
    if (notice) notice(false);
  }
}
// The same without a preparation: the copies are evaluated as stored.
template <class Data, class Slot, class Evaluate>
void EvaluateChosen(Data& data, uint8_t plotSet, std::span<const Slot> slots, Evaluate evaluate,
                    const std::function<void(bool show)>& notice) {
  EvaluateChosen(
      data, plotSet, slots, [](Slot&) {}, evaluate, notice);
}

// DriveBasisOf the drivers of records that hold one as `driver`.
template <class Slot>
DriveBasis DriveBasisOfSystems(std::span<const Slot> systems) {
  std::vector<const core::DriverData*> drivers;
  for (const Slot& s : systems) drivers.push_back(&s.driver);
  return DriveBasisOf(drivers);
}

// The chosen systems as the graphs see them: `curvesOf(i)` gives the common
// curves of systems[i] and `snsOf(i)` the level of its Sns line; the
// equalizer order comes from the program's EqOrderOf.
template <class Slot>
std::vector<PlottedSystem> PlottedSystemsOf(
    std::span<const int> list, std::span<const Slot> systems,
    const std::function<const CommonCurves*(size_t)>& curvesOf,
    const std::function<double(size_t)>& snsOf) {
  std::vector<PlottedSystem> out;
  for (size_t i = 0; i < systems.size() && i < list.size(); ++i) {
    const Slot& s = systems[i];
    out.push_back({list[i], curvesOf(i), EqOrderOf(s) != 0, s.driver.RE, s.driver.xmax, snsOf(i)});
  }
  return out;
}

// Shows (raised and presented) or hides the "Calculating..." notice; no
// window, nothing. A notice that `blink`s switches text blinking on while it
// shows, so its bright background bit blinks instead (a monochrome display
// shows the window light grey on black, as such); hiding it switches
// blinking off again.
void CalculatingNotice(tui::Ui& ui, tui::WindowId window, bool show, bool blink = false);

// From the Watts prompt to the text screen: asks the drive power (at most
// `basis.power`), V = √(W · resistance), enters graphics (nothing more
// without), runs the PICK box with `keys` and draws, and saves, the graph
// `build` gives for each key; then leaves graphics.
struct PickDef {
  std::span<const graph::PickLine> lines;
  graph::PickBoxPlace place;
  std::bitset<256> keys;
};
using GraphBuilder =
    std::function<std::optional<GraphPlan>(char key, double V, const std::string& watts)>;
// Draws a plan on the graphics screen: the axes, titles and legend, then the
// curves (what a PICK key shows, and what `plot --png` writes).
void DrawPlan(graph::Graph& g, const GraphPlan& plan);

void RunBoxPlot(tui::Ui& ui, graph::Graph& g, const WattsDef& watts, const DriveBasis& basis,
                const PickDef& pick, const GraphBuilder& build);

}  // namespace box
