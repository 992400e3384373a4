// What a response display draws, with or without measured drivers: the ten
// graphs of the PICK box, and with measured drivers their titles saying the
// loads are measured and the acoustic graph on the box's C: each way's
// acoustic response and their sum, in dB SPL as the FRDs give it. The
// Response item and `pellanor plot` both draw through these.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph.h"
#include "graph/pick.h"
#include "pellanor/measured_drivers.h"
#include "pellanor/measured_response.h"
#include "pellanor/response_plot.h"

namespace pellanor {

// The PICK letter of the acoustic graph.
inline constexpr char kAcousticKey = 'C';

struct ResponsePlot {
  ResponseCurves curves{};
  bool measuredLoads = false;  // a way of the design is loaded by its ZMA
  bool acoustic = false;       // a way of the design has an FRD: the C graph
  int acousticCount = 0;       // curves of the C graph: the ways with an FRD, the sum
  std::array<graph::CurvePixels, graph::kMaxCurves> acousticCurves{};
  graph::LegendLabels acousticLabels{"", "", "", ""};
};

// The curves of the graphs' grid (65 points from 10 Hz). Without measured
// drivers, exactly the response display's; with them, of the network as
// built, points outside a file's range left out.
ResponsePlot MakeResponsePlot(const graph::Graph& g, const CrossoverSetup& setup,
                              const ComponentValues& values, const MeasuredDrivers& drivers);

// True when the design has a way with a ZMA or with an FRD.
bool MeasuredLoads(const CrossoverSetup& setup, const MeasuredDrivers& drivers);
bool AcousticResponses(const CrossoverSetup& setup, const MeasuredDrivers& drivers);

// The PICK box, with the acoustic line above Quit when there is that graph.
std::vector<graph::PickLine> PickLinesFor(bool threeWay, bool acoustic);

// The title of a graph or of a table: with measured loads, saying so.
std::string GraphTitle(const ResponseGraph& item, bool measuredLoads);
std::string AcousticTitle(bool measuredLoads);

// Draws the graph of an upper-case PICK letter on the cleared graphics
// screen; false for a letter without a graph.
bool DrawPlotGraph(graph::Graph& g, const ResponsePlot& plot, char key);

}  // namespace pellanor
