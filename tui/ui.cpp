#include "tui/ui.h"

#include "tui/help.h"

namespace tui {

Ui::Ui(platform::Machine& machine) : machine_(machine) {}

// The monochrome replacement of the template's colours is made by the window
// manager itself (the machine sets it up from the adapter), so every window,
// however it is opened, follows the same rule.
WindowId Ui::OpenWindow(const WindowTemplate& t) {
  return Win().Open(t);
}

void Ui::SetTextColour(uint8_t& colour) {
  if (!ColourDisplay()) colour = 7;
  Win().SetFg(colour);
}

void Ui::HighlightOn(WindowId w) {
  auto& win = Win();
  OutputGuard out(*this, w);
  if (ColourDisplay()) {
    const uint8_t fg = win.Fg(), bg = win.Bg();
    win.SetFg(bg);
    win.SetBg(fg);
  } else {
    win.SetFg(0);
    win.SetBg(7);
  }
}

void Ui::HighlightOff(WindowId w) {
  auto& win = Win();
  OutputGuard out(*this, w);
  const uint8_t fg = win.Fg(), bg = win.Bg();
  win.SetFg(bg);
  win.SetBg(fg);
}

void Ui::RaiseWindow(WindowId w) {
  auto& win = Win();
  const WindowId current = win.Current();
  win.Raise(w);
  win.Raise(current);
}

void Ui::DisableBlink() {
  machine_.SetBlink(false);
}

Key Ui::ReadKeyRaw() {
  return machine_.ReadKeyRaw();
}

std::pair<bool, uint8_t> Ui::ReadKey() {
  const Key k = ReadKeyRaw();
  return {k.Ordinary(), k.Code()};
}

void Ui::WaitKey() {
  (void)ReadKeyRaw();
}

uint8_t Ui::WaitKeyInSet(const std::bitset<256>& set) {
  for (;;) {
    const Key k = ReadKeyRaw();
    if (k.Ordinary() && set.test(k.ch)) return k.ch;
  }
}

void Ui::SetItemHelp(HelpProc proc) {
  itemHelp_ = std::move(proc);
}

void Ui::ResetItemHelp() {
  itemHelp_ = nullptr;
}

void Ui::CallItemHelp(uint16_t index) {
  if (!itemHelp_) {
    NoHelpTopic(*this, index);
    return;
  }
  // A copy, so a topic procedure may install another one while it runs.
  HelpProc proc = itemHelp_;
  proc(index);
}

void WriteRows(Ui& ui, int firstRow, std::span<const std::string_view> rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    ui.Win().WriteAt(1, firstRow + static_cast<int>(i), rows[i]);
}

WindowId OpenWithRows(Ui& ui, const WindowTemplate& t, std::span<const std::string_view> rows) {
  const WindowId w = ui.OpenWindow(t);
  WriteRows(ui, 1, rows);
  return w;
}

}  // namespace tui
