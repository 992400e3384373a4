/*
 * Opens the title box until a key is pressed, reads the version out of its lines, and writes the
 * status line.
 */
#include "tui/title.h"

#include "tui/templates.h"

namespace tui {

void ShowTitleBox(Ui& ui, std::span<const TitleLine> lines) {
  auto& win = ui.Win();
  const WindowId box = ui.OpenWindow(kTitleBox);
  for (const TitleLine& line : lines) win.WriteAt(1, line.row, line.text);
  ui.WaitKey();
  win.Close(box);
}

std::string_view TitleVersion(std::span<const TitleLine> lines) {
  constexpr std::string_view kWord = "Version ";
  for (const TitleLine& line : lines) {
    const size_t at = line.text.find(kWord);
    if (at == std::string_view::npos) continue;
    // The first line with the word wins: "Version 1.2  " gives "1.2", a view into the caller's
    // text.
    std::string_view v = line.text.substr(at + kWord.size());
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  return {};
}

void WriteStatusLine(Ui& ui, std::string_view name, std::string_view help, int helpColumn) {
  auto& win = ui.Win();
  win.SetCurrent(win.FullScreen());
  // The braces make a temporary: SetTextColour may write 7 back into its argument, and a constant
  // binds to neither overload.
  ui.SetTextColour(uint8_t{kCyan});
  win.WriteAt(1, 1, name);
  if (!help.empty()) {
    ui.SetTextColour(uint8_t{kYellow});
    win.WriteAt(helpColumn, 1, help);
  }
  ui.SetTextColour(uint8_t{kGrey});
  win.SetBg(kBlack);
}

}  // namespace tui
