// DrawAxes: frame, unit, title, frequency labels, legend, grid and y labels,
// in that order.
#include "graph/graph.h"
#include "graph/tables.h"
#include "graph/text.h"

namespace graph {

void Graph::DrawAxes(std::string_view title, std::string_view unit, int scale, int curveCount,
                     const LegendLabels& legendLabels) {
  const GraphGeometry& g = geometry_;
  platform::GraphicsScreen& s = screen_;
  const tables::ScaleInfo& sc = tables::kScales[scale >= 0 && scale < 5 ? scale : 0];
  const tables::FrequencyRangeInfo& fr =
      tables::kFrequencyRanges[frequencyRange_ < 3 ? frequencyRange_ : 0];

  // 1. The frame, solid.
  s.SetLinePattern(platform::kSolidLine);
  s.SetColour(g.frameColour);
  s.Rectangle(g.left, g.Top(), g.right, g.Bottom());

  // 2.-6. Texts.
  s.SetTextColour(7);
  const std::string unitText = FixedText(unit, 4);
  for (size_t i = 0; i < unitText.size(); ++i)
    s.WriteTextCp437(1, 12 + static_cast<int>(i), unitText.substr(i, 1));
  s.WriteTextCp437(34, 1, FixedText(title, 40));
  s.WriteText(34, g.xLabelRow + 2, "FREQUENCY (Hz)");
  for (const tables::FreqLabel& l : fr.labels) s.WriteText(l.column, g.xLabelRow, l.text);

  // 7. The legend.
  DrawLegend(curveCount, legendLabels);

  // 8. Vertical grid lines and tick marks, dotted.
  s.SetLinePattern(0xAAAA);
  s.SetColour(g.frameColour);
  for (int x : fr.gridColumns) s.Line(x, g.Top(), x, g.Bottom());
  for (int x : fr.tickColumns) s.Line(x, g.Bottom() - 7, x, g.Bottom());

  // 9. Inner horizontal grid lines; the line labelled "   0" is solid.
  for (int j = 1; j <= 7; ++j) {
    const std::string_view label = sc.labels.substr(static_cast<size_t>(8 - j) * 4, 4);
    s.SetLinePattern(label == "   0" ? platform::kSolidLine : g.gridPattern);
    s.Line(g.left, g.y[j], g.right, g.y[j]);
  }

  // 10. The y labels, bottom first.
  s.SetTextColour(7);
  for (size_t i = 0; i < 9; ++i) s.WriteText(3, g.yLabelRows[i], sc.labels.substr(i * 4, 4));
}

}  // namespace graph
