// One line of an area of the miscellaneous window: a label, a value in the
// real writer's width 6 with its decimals (or " ∞" for a loss Q that counts
// as lossless), and its unit, as the areas of the box programs show them.
#pragma once
#include <string_view>

#include "tui/data_window.h"
#include "tui/ui.h"

namespace box {

struct MiscLine {
  std::string_view label;
  double value = 0.0;
  int decimals = 2;
  std::string_view unit;
  bool infinite = false;
};
inline constexpr int kMiscValueWidth = 6;

// Writes `line` on row `row` of the current window afresh, so nothing of a
// longer text stays.
inline void WriteMiscLine(tui::Ui& ui, int row, const MiscLine& line) {
  ui.Win().GotoXY(1, row);
  ui.Win().ClearEol();
  ui.Win().Write(line.label);
  if (line.infinite) {
    ui.Win().Write(" ∞");
  } else {
    tui::WriteReal(ui, line.value, line.decimals, kMiscValueWidth);
  }
  ui.Win().Write(line.unit);
}

}  // namespace box
