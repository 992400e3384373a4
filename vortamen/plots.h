// The plot command of vortamen: the chosen systems are evaluated, the drive
// power asked for, and the PICK box offers the eight kinds of graph.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "box/plot.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "tui/ui.h"
#include "vortamen/model.h"
#include "vortamen/system.h"

namespace vortamen {

// The box type the PICK box and the R/V graphs follow: the type of every
// plotted system when they agree, else mixed (treated like a closed box).
enum class CommonType { PassiveRadiator, Vented, Closed, Mixed };

// The PICK box lines for a common type: nine lines for closed or mixed,
// ten with the PR excursion or vent velocity line.
std::vector<graph::PickLine> PickLines(CommonType type);

// Everything a plot needs once the systems are evaluated.
struct PlotData {
  std::vector<int> list;  // slot indices in the order A, B, C, D
  std::vector<SystemCurves> curves;
  std::vector<SystemSlot> systems;
  CommonType common = CommonType::Closed;
  double defaultPower = 0.0;  // PE of one system, else the smallest PE
  double resistance = 0.0;    // RE of one system, else the largest RE
  double sns = 0.0;           // one system: its sensitivity (for the Sns line)
};

// Evaluates the systems of `plotSet` (a copy of each slot); `notice` is
// called before and after each evaluation (the "Calculating..." notice).
PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice = nullptr);

using GraphPlan = box::GraphPlan;

// The graph of a PICK key (upper case) at drive voltage V with the power
// text `watts`; nothing for a key without a graph.
std::optional<GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key, double V,
                                    const std::string& watts);

struct PlotWindows {
  tui::WindowId calculating = platform::kNoWindow;
};

// The whole command for a non-empty set on a display that can show graphics.
void PlotSystems(tui::Ui& ui, graph::Graph& g, const PlotWindows& windows, uint8_t plotSet,
                 std::span<const SystemSlot> slots, const core::AirConditions& air);

}  // namespace vortamen
