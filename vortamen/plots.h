// The plot command of vortamen on the box programs' (box/program_plot.h):
// the box type the PICK box and the R/V graphs follow, and the names the
// tests and benchmarks call it by.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "box/program_plot.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "vortamen/program.h"
#include "vortamen/system.h"

namespace vortamen {

// The box type of every plotted system when they agree, else mixed
// (treated like a closed box).
enum class CommonType { PassiveRadiator, Vented, Closed, Mixed };
CommonType CommonTypeOf(std::span<const SystemSlot> plotted);

// The PICK box lines for a common type: nine lines for closed or mixed,
// ten with the PR excursion or vent velocity line.
std::vector<graph::PickLine> PickLines(CommonType type);

using PlotData = box::PlotData<Program>;
using GraphPlan = box::GraphPlan;

// The systems of `plotSet` evaluated as the plot command evaluates them.
inline PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                             const core::AirConditions& air,
                             const std::function<void(bool show)>& notice = nullptr) {
  return box::EvaluatePlot<Program>(plotSet, slots, air, notice);
}

// The graph of a PICK key (upper case) at drive voltage V with the power
// text `watts`; nothing for a key without a graph.
inline std::optional<GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                           double V, const std::string& watts) {
  return box::BuildGraph<Program>(g, data, key, V, watts);
}

}  // namespace vortamen
