/*
 * Opens the line and fibre windows and the areas for the in-line density and lambda, and runs the
 * two windows for editing or display. After either run the density is computed again from the
 * slot, stored and shown, since each window can hold a value it depends on: the sound speed or the
 * porosity.
 */
#include "morvelin/line_windows.h"

#include <array>

#include "box/derived.h"
#include "box/field_window.h"
#include "morvelin/fields.h"
#include "morvelin/help_texts.h"
#include "morvelin/layout.h"
#include "morvelin/misc_calc.h"
#include "tui/data_window.h"

namespace morvelin {

tui::WindowId OpenLineWindow(tui::Ui& ui) {
  return tui::OpenWithRows(ui, layout::kLineWindow, layout::kLineLabels);
}
tui::WindowId OpenFiberWindow(tui::Ui& ui) {
  return tui::OpenWithRows(ui, layout::kFiberWindow, layout::kFiberLabels);
}
tui::WindowId OpenDensityArea(tui::Ui& ui) {
  const std::array<std::string_view, 2> lines{layout::kDensityLine1, layout::kDensityLine2};
  return tui::OpenWithRows(ui, layout::kDensityArea, lines);
}

void ShowInLineDensity(tui::Ui& ui, tui::WindowId densityArea, SystemSlot& slot) {
  // The computed value is shown, not the stored one, so the two differ when the slot keeps an
  // earlier finite density.
  const double rhoL = StoreInLineDensity(slot);
  const tui::OutputGuard keep(ui, densityArea);
  ui.Win().GotoXY(layout::kDensityColumn, layout::kDensityRow);
  tui::WriteReal(ui, rhoL, kRhoLDecimals, kRhoLWidth);
}

tui::WindowId OpenLambdaArea(tui::Ui& ui) {
  return ui.OpenWindow(layout::kLambdaArea);
}

void ShowLambda(tui::Ui& ui, tui::WindowId lambdaArea, double lambda) {
  const tui::OutputGuard keep(ui, lambdaArea);
  // Clearing first removes whatever an earlier, longer value left behind.
  ui.Win().Clear();
  ui.Win().GotoXY(1, 1);
  ui.Win().Write(layout::kLambdaLabel);
  tui::WriteReal(ui, lambda, kLambdaDecimals, kLambdaWidth);
}

void RunLineWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly) {
  {
    // The inner block destroys this guard before the density is written.
    const tui::OutputGuard keep(ui);
    box::RunFieldWindow<SystemSlot>(ui, w.line, kFields.Rows(), kLineWindow, slot, {}, displayOnly);
  }
  ShowInLineDensity(ui, w.density, slot);
}

void RunFiberWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly) {
  {
    const tui::OutputGuard keep(ui);
    box::RunFieldWindow<SystemSlot>(ui, w.fiber, kFields.Rows(), kFiberWindow, slot, {},
                                    displayOnly);
  }
  ShowInLineDensity(ui, w.density, slot);
}

}  // namespace morvelin
