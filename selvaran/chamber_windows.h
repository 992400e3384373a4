// The chamber windows of selvaran's DATA ENTRY screen: the rear losses, rear
// box, front box and connection windows, what each shows for the chamber
// types, how its fields are converted into the record's units, and the
// warning for a vent too short for its tuning.
#pragma once
#include "core/air.h"
#include "selvaran/system.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace selvaran {

struct ChamberWindows {
  tui::WindowId rearLosses = platform::kNoWindow;
  tui::WindowId rearBox = platform::kNoWindow;
  tui::WindowId frontBox = platform::kNoWindow;
  tui::WindowId connection = platform::kNoWindow;
  tui::WindowId rearArea = platform::kNoWindow;  // REAR BOX area of the miscellaneous window
};

// Opens the four windows in the screen's order of construction, each with
// its labels: the rear losses and rear box windows first, the front box and
// connection windows where the screen builds them.
tui::WindowId OpenRearLossesWindow(tui::Ui& ui);
tui::WindowId OpenRearBoxWindow(tui::Ui& ui);
tui::WindowId OpenFrontBoxWindow(tui::Ui& ui);
tui::WindowId OpenConnectionWindow(tui::Ui& ui);

// The rear losses window for the rear type (two rows for Closed, three
// otherwise), and QBS in the REAR BOX area.
void ShowRearLosses(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot);
// Runs the rear losses window; on a change stores each Q by the losses rule
// and redraws. True on a change.
bool EditRearLosses(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot);

// The rear box window for the rear type: VB, fP, VP, SP for a PR; VB, fB,
// VD for a vent; VB alone for a closed chamber.
void ShowRearBox(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot);
// Runs the rear box window on the fields of the rear type; the other values
// stay untouched. True on a change.
bool EditRearBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot);

// The front chamber's part of the screen for `FrontType`: the mark of
// `frontMenu` (none while the slot holds None) and the front box window with
// its values (the "fboX" item follows the main menu's table).
void ShowFrontBox(tui::Ui& ui, const ChamberWindows& w, tui::Menu& frontMenu,
                  const SystemSlot& slot, const core::AirConditions& air);
// Writes (displayOnly) or runs the front box window. A run that changes a
// field stores the chamber in SI units; for a vent, the vent length that
// tunes the chamber to the entered fBF (a length that cannot be computed
// keeps the stored one). True on a change.
bool EditFrontBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot,
                  const core::AirConditions& air, bool displayOnly);

// "Cascade " or "Parallel" in the connection window.
void ShowConnection(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot);

// The warning for a vent too short for its tuning and volume (a length of
// 0.01 cm or less): two lines in an item-help box from row 19 whose right
// frame stands on the screen's last column; waits for a key.
void ShowVentWarning(tui::Ui& ui);

}  // namespace selvaran
