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

}  // namespace vortamen
