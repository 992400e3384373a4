// The band-pass program's plot command on the box programs'
// (box/program_plot.h): the chamber types the plotted systems have in
// common, the PICK box lines they choose, the rear and front outlet graphs,
// and the names the tests and benchmarks call it by.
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
#include "box/program_plot.h"
#include "core/air.h"
#include "graph/pick.h"
#include "selvaran/curves.h"
#include "selvaran/program.h"
#include "selvaran/system.h"

namespace selvaran {

// The rear type of every plotted system when they agree, else Closed; the
// front type of every one when they agree, else Mvent (a vent graph).
struct CommonTypes {
  RearKind rear = RearKind::Closed;
  FrontKind front = FrontKind::None;
};
CommonTypes CommonTypesOf(std::span<const SystemSlot> systems);

// The PICK box, from text row 4: the six common graph lines, the rear
// outlet line for a common PR or vented rear, the front outlet line unless
// no system has a front chamber, then Quit and the frame.
std::vector<graph::PickLine> PickLines(const CommonTypes& types);
// The letters the box takes: R, V and F also when their line is absent.
std::bitset<256> PickKeys();

// Title (followed by the power text and " W") and unit of an outlet graph.
struct OutletGraphText {
  std::string_view title;
  std::string_view unit;
};
// R and V: by the one system's rear type, or the common one of several.
OutletGraphText RearOutletGraph(const CommonTypes& types, bool single);
// F: by the common front type (one system's own type).
OutletGraphText FrontOutletGraph(const CommonTypes& types);

using PlotData = box::PlotData<Program>;

}  // namespace selvaran
