// The REAR BOX and FRONT BOX areas of the miscellaneous parameters window:
// the rear chamber's tuning, vent length or closed-box resonance, and the
// front chamber's combined Q with its tuning or vent length.
#pragma once
#include "core/air.h"
#include "selvaran/chamber_windows.h"
#include "selvaran/system.h"
#include "tui/ui.h"

namespace selvaran {

// Row 2 of the REAR BOX area and rows 1 and 2 of the FRONT BOX area for
// `slot`. A rear vent too short for its tuning shows the vent-length
// warning before its line is written.
void ShowBoxes(tui::Ui& ui, const ChamberWindows& w, tui::WindowId frontArea,
               const SystemSlot& slot, const core::AirConditions& air);

}  // namespace selvaran
