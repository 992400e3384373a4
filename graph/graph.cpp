#include "graph/graph.h"

#include <cmath>

#include "graph/tables.h"
#include "tui/help.h"

namespace graph {

Graph::Graph(tui::Ui& ui) : ui_(ui), screen_(ui.Machine().Graphics()) {
  GraphInit();
}

void Graph::GraphInit() {
  const platform::AdapterInfo& a = ui_.Machine().Adapter();
  GraphGeometry g;
  for (unsigned k = 0; k < 64; ++k)
    g.x[k] = 59 + static_cast<uint16_t>(static_cast<uint16_t>(570u * k) >> 6);
  g.x[64] = 629;

  // The grid of the adapter's text rows; an adapter without graphics keeps
  // the 25-row grid so nothing below ever indexes outside a table.
  const tables::GridGeometry* grid = &tables::kGrids[0];
  for (const auto& candidate : tables::kGrids)
    if (candidate.textRows == a.textRows) grid = &candidate;
  g.y = grid->y;
  g.yLabelRows = grid->labelRows;
  g.xLabelRow = g.yLabelRows[0] + 1;

  const int h = a.charHeight;
  g.legendRow = 2 * h - h / 2;
  g.gridPattern = a.textRows == 25 ? 0x8888 : 0xAAAA;
  const bool two = a.TwoColour();
  g.frameColour = two ? 1 : 7;
  for (int s = 1; s <= kMaxCurves; ++s) {
    g.curveColour[s] = two ? 1 : static_cast<uint8_t>(10 + s);
    g.legendColour[s] = two ? 7 : static_cast<uint8_t>(10 + s);
  }
  g.textMode = a.textMode;
  g.graphicsMode = a.graphicsMode;
  g.charHeight = a.charHeight;
  g.textRows = a.textRows;
  g.colours = a.colours;
  g.graphics = a.HasGraphics();
  geometry_ = g;
  frequencyRange_ = 0;
}

bool Graph::EnterGraphics() {
  if (!geometry_.graphics) {
    tui::ShowNoGraphics(ui_);
    return false;
  }
  // The text screen is composed from the windows, which graphics never
  // touches, so it needs no copy: leaving graphics mode shows it again.
  platform::Machine& m = ui_.Machine();
  m.SetGraphicsMode(true);
  screen_.SetMode(geometry_.charHeight, geometry_.colours);
  return true;
}

void Graph::LeaveGraphics() {
  platform::Machine& m = ui_.Machine();
  m.SetGraphicsMode(false);
  m.SetBlink(false);
}

int16_t Graph::ValueToPixelY(int scale, double value) const {
  const tables::ScaleInfo& sc = tables::kScales[scale >= 0 && scale < 5 ? scale : 0];
  const double bottom = geometry_.Bottom(), top = geometry_.Top();
  const double t = (value - sc.bottom) / (sc.top - sc.bottom);
  const double row = bottom - t * (bottom - top);
  if (std::isnan(row)) return 32767;
  if (row >= 32767.0) return 32767;
  if (row <= -32767.0) return -32767;
  return static_cast<int16_t>(row);  // truncation toward zero
}

}  // namespace graph
