// The start of every program: the title box that waits for a key, and the
// status line on the top screen row.
#pragma once
#include <span>
#include <string_view>

#include "tui/ui.h"

namespace tui {

// One line of the title box: the row inside the box (1-based) and its text,
// written from column 1.
struct TitleLine {
  int row = 1;
  std::string_view text;
};

// Opens the title box (tui::kTitleBox), writes the lines, waits for any key
// and closes the box.
void ShowTitleBox(Ui& ui, std::span<const TitleLine> lines);

// The version the title box shows: what follows "Version " on its version
// line ("1.2, 1991"); empty when no line has one.
std::string_view TitleVersion(std::span<const TitleLine> lines);

// The status line on the top screen row, outside all windows: `name` in cyan
// at column 1 and, when not empty, `help` in yellow at `helpColumn`; then the
// full screen is left the output window, light grey on black.
void WriteStatusLine(Ui& ui, std::string_view name, std::string_view help = {},
                     int helpColumn = 58);

}  // namespace tui
