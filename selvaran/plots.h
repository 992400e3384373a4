// The band-pass program's plot command on the box kit's: the chamber types
// the plotted systems have in common, the PICK box lines they choose, the
// rear and front outlet graphs, and the curves of the chosen systems.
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
#include "core/air.h"
#include "graph/pick.h"
#include "selvaran/curves.h"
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
// Where the box stands and how much of it is saved.
inline constexpr graph::PickBoxPlace kPickPlace{4, 1, 111, graph::PickReturn::OverGraph,
                                                graph::PickPause::None};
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

// The chosen systems, in the order A to D, with their curves.
struct PlotData {
  std::vector<int> list;  // slot indices
  std::vector<SystemSlot> systems;
  std::vector<SystemCurves> curves;
  CommonTypes types;
  box::DriveBasis basis;  // smallest PE, largest RE
  // The level of each system's Sns line: the stored Sns, none where the
  // driver's entries leave Sns undefined (the window shows it blank).
  std::vector<double> snsLines;
};

// The curves of the systems of `plotSet` (A = 1 ... D = 8) from the slots as
// stored (their derived values and elements); `notice` is called before
// and after each system (the "Calculating..." notice).
PlotData EvaluatePlot(uint8_t plotSet, std::span<const SystemSlot> slots,
                      const core::AirConditions& air,
                      const std::function<void(bool show)>& notice = nullptr);

// The systems as the common graphs see them: a one system's reference
// lines at its RE, xmax and stored Sns.
std::vector<box::PlottedSystem> PlottedSystems(const PlotData& data);

// The graph of a PICK key (upper case) at drive voltage V with the power
// text `watts`: the six common graphs, R and V the rear outlet, F the front
// outlet (the stored values, 0 without the outlet); nothing for other keys.
std::optional<box::GraphPlan> BuildGraph(const graph::Graph& g, const PlotData& data, char key,
                                         double V, const std::string& watts);

// The whole command for a non-empty set on a display that can show
// graphics: the curves with the notice `calculating`, the Watts prompt
// `watts`, the PICK box and its graphs.
void PlotSystems(tui::Ui& ui, graph::Graph& g, const box::WattsDef& watts,
                 tui::WindowId calculating, uint8_t plotSet, std::span<const SystemSlot> slots,
                 const core::AirConditions& air);

}  // namespace selvaran
