// The information-page viewer: a program's general text, page by page.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "tui/ui.h"

namespace tui {

inline constexpr int kInfoPageLines = 20;
inline constexpr int kInfoLineLength = 60;

// One page: 20 lines of up to 60 characters (UTF-8).
using InfoPage = std::array<std::string_view, kInfoPageLines>;

// A program's general text.
using InfoPages = std::span<const InfoPage>;

// The viewer's title in the lower frame line, used by most programs.
inline constexpr std::string_view kInfoPagesTitle =
    "press Esc to quit Help - any other key continues.";

// Shows page 1, then the next page (cycling back to page 1) on every key but
// Esc, which closes the viewer.
void ShowInfoPages(Ui& ui, InfoPages pages, std::string_view title = kInfoPagesTitle);

}  // namespace tui
