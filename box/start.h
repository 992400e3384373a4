// The start of a box program: the title box unless the command line skips
// it, and the status line on the top screen row.
#pragma once
#include <span>
#include <string_view>

#include "platform/options.h"
#include "tui/title.h"
#include "tui/ui.h"

namespace box {

inline constexpr std::string_view kStatusHelp = "Press F1 for Item Help.";
inline constexpr int kStatusHelpColumn = 58;

// True when the first positional argument begins with the lower-case letter
// "d" (the band-pass and transmission-line programs then skip their title
// box; "D" does not skip it).
bool SkipTitle(const platform::Options& options);

// Shows the title box (tui::ShowTitleBox) unless `skip`.
void ShowTitleUnlessSkipped(tui::Ui& ui, std::span<const tui::TitleLine> lines, bool skip);

// The status line of a box program: `name` in cyan at column 1, "Press F1
// for Item Help." in yellow at column 58; the full screen is then the output
// window, light grey on black.
void WriteStatusLine(tui::Ui& ui, std::string_view name);

}  // namespace box
