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

void WriteStatusLine(Ui& ui, std::string_view name, std::string_view help, int helpColumn) {
  auto& win = ui.Win();
  win.SetCurrent(win.FullScreen());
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
