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
#include "box/program_plot.h"
#include "box/watts.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "morvelin/model.h"
#include "morvelin/program.h"
#include "morvelin/system.h"
#include "tui/ui.h"

namespace morvelin {

// The PICK box's lines (where it stands: layout.h).
std::span<const graph::PickLine> PickLines();
// The eight letters the box takes (either case): M P A H S D L Q.
std::bitset<256> PickKeys();

// The common graphs' curves: the line system for the box curves.
box::CommonCurves CommonCurvesOf(const SystemCurves& c);

using PlotData = box::PlotData<Program>;

}  // namespace morvelin
