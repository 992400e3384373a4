/*
 * Writes the values computed by misc_calc into two window areas, rear first.
 */
#include "selvaran/misc_window.h"

#include <string>

#include "selvaran/misc_calc.h"
#include "tui/data_window.h"

namespace selvaran {

namespace {

constexpr int kAreaWidth = 16;

}  // namespace

void ShowBoxes(tui::Ui& ui, const ChamberWindows& w, tui::WindowId frontArea,
               const SystemSlot& slot, const core::AirConditions& air) {
  const RearBoxLine rear = RearBoxValue(slot, air);
  if (rear.ventTooShort) ShowVentWarning(ui);
  {
    // The inner block ends this guard before the front area's guard is made, so the two never
    // overlap.
    tui::OutputGuard out(ui, w.rearArea);
    box::WriteMiscLine(ui, 2, rear.line);
  }
  tui::OutputGuard out(ui, frontArea);
  const FrontBoxLines front = FrontBoxValues(slot);
  if (front.shown) {
    box::WriteMiscLine(ui, 1, front.qbf);
    box::WriteMiscLine(ui, 2, front.second);
  } else {
    // Spaces across 16 columns wipe what an earlier slot with a front chamber left here.
    ui.Win().WriteAt(1, 1, std::string(kAreaWidth, ' '));
    ui.Win().WriteAt(1, 2, std::string(kAreaWidth, ' '));
  }
}

}  // namespace selvaran
