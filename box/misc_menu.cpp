/*
 * Runs the pop-up menu once, carries out the chosen item and tells the caller whether data may
 * have changed.
 */
#include "box/misc_menu.h"

#include "box/air_window.h"

namespace box {

bool RunMiscMenu(tui::Ui& ui, const MiscMenu& misc) {
  switch (tui::RunMenuWithTopics(ui, misc.menu, misc.topics, true)) {
    case kMiscPrint:
      misc.printer.PrintScreen();
      return false;
    case kMiscInfo:
      tui::ShowInfoPages(ui, misc.infoPages, misc.infoTitle);
      return false;
    case kMiscAir:
      ui.Win().Raise(misc.airWindow);
      box::ShowAir(ui, misc.airWindow, misc.air);
      box::EditAir(ui, misc.airWindow, misc.air, misc.airChanged);
      ui.Win().Hide(misc.airWindow);
      return true;
    // Esc ends here too and counts as a possible change.
    default:
      return true;
  }
}

}  // namespace box
