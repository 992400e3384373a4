/*
 * Draws the computed box rows into their two areas of the miscellaneous window, rear first and
 * then front, each row built from a label, a number and a unit.
 */
#include "selvaran/misc_window.h"

#include <string>

#include "selvaran/misc_calc.h"
#include "tui/data_window.h"

namespace selvaran {

namespace {

// Enough to blank the longest row: a label of 6, a value of width 6 and " cm" or " Hz" make 15
// characters.
constexpr int kAreaWidth = 16;

// One line of a box area, written afresh so nothing of a longer text stays.
void WriteLine(tui::Ui& ui, int row, const MiscLine& line) {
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

}  // namespace

void ShowBoxes(tui::Ui& ui, const ChamberWindows& w, tui::WindowId frontArea,
               const SystemSlot& slot, const core::AirConditions& air) {
  const RearBoxLine rear = RearBoxValue(slot, air);
  if (rear.ventTooShort) ShowVentWarning(ui);
  {
    // The inner block ends this guard before the one for the front area starts, so the two never
    // nest.
    tui::OutputGuard out(ui, w.rearArea);
    WriteLine(ui, 2, rear.line);
  }
  tui::OutputGuard out(ui, frontArea);
  const FrontBoxLines front = FrontBoxValues(slot);
  if (front.shown) {
    WriteLine(ui, 1, front.qbf);
    WriteLine(ui, 2, front.second);
  } else {
    ui.Win().WriteAt(1, 1, std::string(kAreaWidth, ' '));
    ui.Win().WriteAt(1, 2, std::string(kAreaWidth, ' '));
  }
}

}  // namespace selvaran
