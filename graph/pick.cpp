/*
 * Runs a menu loop in graphics mode: the box is drawn once, kept as an image and put back before
 * each key wait. The accepted keys come from the box's lines or from the caller.
 */
#include "graph/pick.h"

#include <cctype>

namespace graph {

std::bitset<256> PickKeys(std::span<const PickLine> lines) {
  std::bitset<256> set;
  for (const PickLine& line : lines) {
    for (char c : line.keys) {
      // The cast to unsigned char comes first because toupper is undefined for negative char
      // values.
      auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
      auto l = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
      set.set(u);
      set.set(l);
    }
  }
  return set;
}

void RunPick(Graph& graph, std::span<const PickLine> lines, const PickBoxPlace& place,
             const std::function<void(char key)>& draw) {
  RunPick(graph, lines, place, PickKeys(lines), draw);
}

void RunPick(Graph& graph, std::span<const PickLine> lines, const PickBoxPlace& place,
             const std::bitset<256>& keys, const std::function<void(char key)>& draw) {
  platform::GraphicsScreen& screen = graph.Screen();
  const int h = graph.Geometry().charHeight;
  screen.SetTextColour(7);
  int row = place.firstRow;
  for (const PickLine& line : lines) screen.WriteText(place.column, row++, line.text);
  // Five lines from row 4 give lastRow 8; with 16-pixel characters the image spans pixel rows 48
  // to 127.
  const int lastRow = row - 1;
  // The image spans the box's text rows: pixel rows (first - 1)·h to last·h - 1.
  platform::SavedImage box =
      screen.SaveImage(0, (place.firstRow - 1) * h, place.imageRight, lastRow * h - 1);
  screen.Clear();
  tui::Ui& ui = graph.Ui();
  for (;;) {
    screen.PutImage(box);
    auto key = static_cast<char>(std::toupper(ui.WaitKeyInSet(keys)));
    screen.Clear();
    if (key == 'Q') break;
    draw(key);
    // Nothing is cleared here, so the box lands on top of the finished graph.
    if (place.pause == PickPause::None) continue;
    ui.WaitKey();
    if (place.back == PickReturn::Alone) screen.Clear();
  }
}

}  // namespace graph
