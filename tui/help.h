// Item help and notices: a small framed message window with up to four lines
// that any key removes, and the default topic procedure.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tui/ui.h"

namespace tui {

inline constexpr int kMaxHelpLines = 4;
inline constexpr int kHelpLineLength = 60;

// Up to four lines (UTF-8); the first one sets the window's width, so no
// later line is longer.
using HelpLines = std::array<std::string_view, kMaxHelpLines>;

// Shows the first n lines in a message window whose frame's top-left corner
// is at screen column x, row y; waits for any key and removes the window.
void ShowHelp(Ui& ui, const HelpLines& lines, int x, int n, int y);
// The same with every line of `lines` (at most four).
void ShowHelp(Ui& ui, std::span<const std::string_view> lines, int x, int y);

// The default item-help procedure: "No help available on this item.".
void NoHelpTopic(Ui& ui, uint16_t index);
// The notice for a plot asked for on a display without graphics.
void ShowNoGraphics(Ui& ui);

}  // namespace tui
