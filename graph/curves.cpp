// PlotCurves, the legend and the markers that tell curves apart.
#include <algorithm>

#include "graph/graph.h"
#include "graph/text.h"

namespace graph {

// Draws up to four curves as line segments inside the frame and sets them apart by colour and,
// when several are drawn, by markers. DrawMarker serves both the curves and the legend samples, so
// curve c has shape c - 1 in both places. Clip, colour and line pattern stay set on the shared
// screen, so each drawing method sets the clip or colour it relies on.
void Graph::PlotCurves(int curveCount, const CurveList& curves) {
  const GraphGeometry& g = geometry_;
  platform::GraphicsScreen& s = screen_;
  s.SetLinePattern(platform::kSolidLine);
  s.SetClip(g.left, g.Top(), g.right, g.Bottom());
  const int n = std::clamp(curveCount, 0, kMaxCurves);
  for (int c = 1; c <= n; ++c) {
    const CurvePixels* rows = curves[static_cast<size_t>(c - 1)];
    if (rows == nullptr) continue;
    s.SetColour(g.curveColour[c]);
    for (size_t k = 1; k < kGridPoints; ++k) {
      if ((*rows)[k - 1] == kNoPixel || (*rows)[k] == kNoPixel) continue;
      s.Line(g.x[k - 1], (*rows)[k - 1], g.x[k], (*rows)[k]);
    }
    // Curve 2 marks points 17, 25 and 32, curve 3 points 19, 27 and 34, so markers of overlapping
    // curves stay apart; curve 1 has shape 0 and gets none.
    if (n > 1)
      for (int point : {13 + 2 * c, 21 + 2 * c, 28 + 2 * c})
        if ((*rows)[point] != kNoPixel)
          DrawMarker(g.x[point], (*rows)[point], g.curveColour[c], c - 1);
  }
}

void Graph::DrawMarker(int x, int y, int colour, int shape) {
  platform::GraphicsScreen& s = screen_;
  const int screenBottom = geometry_.textRows * geometry_.charHeight;
  s.SetColour(static_cast<uint8_t>(std::clamp(colour, 0, 15)));
  // Keeps the right arm, x + 4, within the last column, 639.
  x = std::min(x, 635);
  if (y > screenBottom - 5) y = screenBottom;
  switch (shape) {
    case kMarkerPlus:
      s.Line(x, y - 4, x, y + 4);
      s.Line(x - 4, y, x + 4, y);
      break;
    case kMarkerSquare:
      s.Rectangle(x - 4, y - 4, x + 4, y + 4);
      break;
    case kMarkerTriangle:
      s.HorizontalLine(x - 4, x + 4, y + 4);
      s.Line(x - 4, y + 4, x, y - 4);
      s.Line(x, y - 4, x + 4, y + 4);
      break;
    default:  // kMarkerNone and anything else: nothing
      break;
  }
}

void Graph::DrawLegend(int curveCount, const LegendLabels& labels) {
  if (curveCount <= 1) return;
  platform::GraphicsScreen& s = screen_;
  // The samples lie above the frame, so a clip left at the frame by PlotCurves would cut them off.
  s.SetClip(0, 0, 639, geometry_.Bottom());
  const int n = std::min(curveCount, kMaxCurves);
  for (int c = 1; c <= n; ++c) {
    s.SetTextColour(geometry_.legendColour[c]);
    s.WriteTextCp437(15 * c - 5, 2, FixedText(labels[static_cast<size_t>(c - 1)], 4) + " ");
    DrawLegendSample(c, 15 * c + 1);
  }
}

void Graph::DrawLegendSample(int c, int column) {
  if (c < 1 || c > kMaxCurves) return;
  platform::GraphicsScreen& s = screen_;
  const int x = 8 * column, y = geometry_.legendRow;
  const uint8_t colour = geometry_.curveColour[c];
  s.SetColour(colour);
  if (c == 1) {
    s.HorizontalLine(x, x + 20, y);
    return;
  }
  // The marker spans x + 6 to x + 14, leaving one free column before each dash.
  s.HorizontalLine(x, x + 4, y);
  DrawMarker(x + 10, y, colour, c - 1);
  s.SetColour(colour);
  s.HorizontalLine(x + 16, x + 20, y);
}

}  // namespace graph
