/*
 * Looks up the graph for a PICK key, turns a response set into pixel rows for all quantities at
 * once, and draws one graph from them. The rows are indexed by quantity, so one ResponseCurves
 * serves whichever item DrawResponseGraph is given.
 */
#include "pellanor/response_plot.h"

namespace pellanor {

const ResponseGraph* ResponseGraphOf(char key) {
  for (const ResponseGraph& p : kResponseGraphs)
    if (p.key == key) return &p;
  return nullptr;
}

std::vector<graph::PickLine> ResponsePickLines(bool threeWay) {
  return {
      {"╔═>PICK<═╗", ""},
      {"║  Mag   ║", "M"},
      {"║ Phase  ║", "P"},
      {"║ poWer  ║", "W"},
      {"║ In imp ║", "I"},
      {"║ Lo mag ║", "L"},
      {"║lo phAse║", "A"},
      {threeWay ? "║Band mag║" : "║        ║", "B"},
      {threeWay ? "║bnd phaS║" : "║        ║", "S"},
      {"║ Hi mag ║", "H"},
      {"║hi phasE║", "E"},
      {"║  Quit  ║", "Q"},
      {"╚════════╝", ""},
  };
}

ResponseCurves ResponsePixels(const graph::Graph& g, const ResponseSet& set) {
  ResponseCurves curves{};
  for (const ResponseGraph& p : kResponseGraphs) {
    // The row is the quantity and not the place in kResponseGraphs: 'B' is seventh there but fills
    // row 8. Points missing from a short set stay 0.
    for (int i = 0; i < graph::kGridPoints && i < static_cast<int>(set.value.size()); ++i)
      curves[p.quantity][i] = g.ValueToPixelY(p.scale, set.value[i][p.quantity]);
  }
  return curves;
}

void DrawResponseGraph(graph::Graph& g, const ResponseCurves& curves, const ResponseGraph& item) {
  g.DrawAxes(item.title, item.unit, item.scale, 1, graph::LegendLabels{"", "", "", ""});
  g.PlotCurves(1, graph::CurveList{&curves[item.quantity], nullptr, nullptr, nullptr});
}

}  // namespace pellanor
