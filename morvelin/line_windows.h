// The line and fibre data windows of morvelin and the in-line density and
// lambda areas of the miscellaneous window. Each window shows (or edits) its
// fields of the working copy (morvelin/fields.h), in the units the screen
// shows, and always ends by storing and showing the in-line air density rhoL.
#pragma once
#include <span>

#include "morvelin/system.h"
#include "tui/help.h"
#include "tui/ui.h"

namespace morvelin {

struct LineWindowIds {
  tui::WindowId line = platform::kNoWindow;
  tui::WindowId fiber = platform::kNoWindow;
  tui::WindowId density = platform::kNoWindow;  // the in-line density area
};

// Open the windows (in the screen's order of construction) with their labels.
tui::WindowId OpenLineWindow(tui::Ui& ui);
tui::WindowId OpenFiberWindow(tui::Ui& ui);
tui::WindowId OpenDensityArea(tui::Ui& ui);

// rhoL from the slot's cL and Porosity, stored into the slot when it is a
// finite number (a zero cL or porosity keeps the last stored value), and
// written into the density area (blank when it cannot be computed).
void ShowInLineDensity(tui::Ui& ui, tui::WindowId densityArea, SystemSlot& slot);

// The lambda area: opened empty, and rewritten with "lambda = " and the
// value (blank when it is not a finite number) whenever the model is set up.
tui::WindowId OpenLambdaArea(tui::Ui& ui);
void ShowLambda(tui::Ui& ui, tui::WindowId lambdaArea, double lambda);

// The two windows of the line: run for editing or only to show the values,
// each ending with ShowInLineDensity.
void RunLineWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly);
void RunFiberWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly);

}  // namespace morvelin
