// The driver library's pick list: a pop-up beside the Driver window in the
// box programs' own style (light grey on blue, a single frame, the chosen
// line highlighted), one ID a line, scrolling when there are more drivers
// than lines. Up and Down move (round from the last to the first), Page Up
// and Page Down by a page, Home and End to the first and the last; typing
// finds the first ID that begins with the letters typed so far (letter case
// aside; Backspace takes the last one back, a move starts afresh); Enter
// chooses, Esc leaves, F1 explains the keys.
#pragma once
#include <optional>
#include <span>

#include "box/driver_library.h"
#include "tui/ui.h"

namespace box {

// The window's frame corners and the IDs it shows at once; the line below
// them tells where the list stands ("3 of 12") or what has been typed.
inline constexpr int kPickX1 = 19, kPickY1 = 3, kPickX2 = 34, kPickY2 = 17;
inline constexpr int kPickLines = kPickY2 - kPickY1 - 2;

// The index of the driver chosen, or nothing on Esc (or with no drivers).
std::optional<size_t> PickDriver(tui::Ui& ui, std::span<const LibraryDriver> drivers);

}  // namespace box
