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

// The PICK box from text row 4, in colour 7 at column 1; its saved image
// ends at pixel column 79.
std::span<const graph::PickLine> PickLines();
inline constexpr graph::PickBoxPlace kPickPlace{4, 1, 79, graph::PickReturn::OverGraph,
                                                graph::PickPause::None};
// The eight letters the box takes (either case): M P A H S D L Q.
std::bitset<256> PickKeys();

// The legend carries the bare letter of each system, so a one-system graph's
// letter stands at the legend field's first column; the other texts are the
// box programs'.
inline constexpr box::PlotLabels kLinePlotLabels{
    {"A", "B", "C", "D"},    box::kBoxPlotLabels.titlePrefixes, box::kBoxPlotLabels.box,
    box::kBoxPlotLabels.eq,  box::kBoxPlotLabels.both,          box::kBoxPlotLabels.re,
    box::kBoxPlotLabels.sns, box::kBoxPlotLabels.xmax,
};

// The common graphs' curves: the line system for the box curves.
box::CommonCurves CommonCurvesOf(const SystemCurves& c);

using PlotData = box::PlotData<Program>;

}  // namespace morvelin
