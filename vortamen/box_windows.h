// The box-type-dependent windows of vortamen and the BOX and SYSTEM areas
// of the miscellaneous window: display, editing with their storage rules,
// and the vent length with its warning.
#pragma once
#include "core/air.h"
#include "tui/ui.h"
#include "vortamen/system.h"

namespace vortamen {

struct BoxWindowIds {
  tui::WindowId losses = platform::kNoWindow;
  tui::WindowId box = platform::kNoWindow;
  tui::WindowId ventOrPR = platform::kNoWindow;
  tui::WindowId boxArea = platform::kNoWindow;     // tuning line, QBS, f3B
  tui::WindowId systemArea = platform::kNoWindow;  // f3S
};

// The box window for the slot's type; runs the tuning rule first, so fB and
// fP always agree with what the window shows.
void ShowBox(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot);
// Runs the box window; on a change stores VB, the second field (fP for a PR
// box, fB otherwise) and VP, and runs the tuning rule. True on a change.
bool EditBox(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot);

void ShowLosses(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot);
// Runs the losses window; on a change stores each Q by the losses rule.
// The window is redrawn either way (a lossless Q shows as " ∞").
bool EditLosses(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot);

// Shows the PR area or vent diameter window (hidden for a closed box).
void ShowVentOrPR(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot);
// Runs its one field; a changed vent diameter redraws the vent length.
bool EditVentOrPR(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot,
                  const core::AirConditions& air);

// The vent length line of the box area; a length of 0.01 cm or less shows
// the warning on the bottom screen line and waits for a key.
void ShowVentLength(tui::Ui& ui, const BoxWindowIds& w, double fB, double radius, double VB,
                    const core::AirConditions& air);

// The BOX and SYSTEM areas: tuning line, QBS, f3B and f3S.
void ShowMisc(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot,
              const core::AirConditions& air);

}  // namespace vortamen
