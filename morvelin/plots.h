// The plot command of the transmission-line program: the chosen systems are
// set up and their curves computed, the drive power asked for, and the PICK
// box offers the six common graphs and the line's exit air speed.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "box/common_curves.h"
#include "box/plot.h"
#include "box/watts.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "morvelin/model.h"
#include "morvelin/system.h"
#include "tui/ui.h"

namespace morvelin {

// The PICK box from text row 4, in colour 7 at column 1; its saved image
// ends at pixel column 79.
std::span<const graph::PickLine> PickLines();
inline constexpr graph::PickBoxPlace kPickPlace{4, 1, 79, graph::PickReturn::OverGraph,
                                                graph::PickPause::None};
// The eight letters the box takes (either case): M P A H S D L Q.
std::bitset<256> PickKeys();

// The curves of the plotted systems, in the order A, B, C, D.
struct PlotData {
  std::vector<int> list;  // slot indices
  std::vector<SystemSlot> systems;
  std::vector<SystemCurves> curves;
  std::vector<box::CommonCurves> common;  // the common graphs' view of `curves`
  // The level of each system's Sns line: the stored Sns, none where the
  // driver's entries leave Sns undefined (the window shows it blank).
  std::vector<double> snsLines;
};

// The common graphs' curves: the line system for the box curves.
box::CommonCurves CommonCurvesOf(const SystemCurves& c);

// Sets up and computes every system of `plotSet` from its stored values
// (derived values included, as stored); `notice` is called with true before
// and false after each system's curves.
PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice = nullptr);

// The systems as the common graphs see them: their equalizer, RE, xmax and
// stored sensitivity for the reference lines of one system.
std::vector<box::PlottedSystem> PlottedSystems(const PlotData& data);

// The power offered (the one system's PE, else the smallest) and the largest
// RE, which turns the accepted power into the drive voltage.
box::DriveBasis DriveBasisOf(const PlotData& data);

// The graph of a PICK key (upper case) at drive voltage V with the power text
// `watts`; nothing for a key without a graph or no system.
std::optional<box::GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                         double V, const std::string& watts);

// The whole command for a non-empty set on a display that can show graphics:
// the curves (with the "Calculating..." notice), the Watts prompt, the PICK
// loop and the graphs, and back to the text screen.
void PlotSystems(tui::Ui& ui, graph::Graph& g, const box::WattsDef& watts,
                 const std::function<void(bool show)>& notice, uint8_t plotSet,
                 std::span<const SystemSlot> slots, const core::AirConditions& air);

}  // namespace morvelin
