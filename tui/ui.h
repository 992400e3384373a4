// The program-facing layer over the machine: windows with the monochrome
// rule, highlighting, the keyboard operations, and the item-help hook that
// menus and data windows call on F1. Every program owns one Ui.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/key.h"
#include "platform/machine.h"
#include "platform/windows.h"

namespace tui {

using platform::Key;
using platform::WindowId;
using platform::WindowTemplate;

// An item-help procedure: shows the topic of a menu item or field index.
using HelpProc = std::function<void(uint16_t index)>;

class Ui {
 public:
  explicit Ui(platform::Machine& machine);

  platform::Machine& Machine() { return machine_; }
  platform::WindowManager& Win() { return machine_.Windows(); }
  // False when the adapter drives a monochrome display. The window manager
  // holds the one flag that every colour rule follows.
  bool ColourDisplay() const { return !machine_.Windows().Monochrome(); }

  // Opens a window; on a monochrome display its colours are light grey on black.
  WindowId OpenWindow(const WindowTemplate& t);
  // Sets the current window's text colour; on a monochrome display the colour
  // (and the caller's variable) becomes 7.
  void SetTextColour(uint8_t& colour);
  void SetTextColour(uint8_t&& colour) {
    uint8_t c = colour;
    SetTextColour(c);
  }
  void HighlightOn(WindowId w);
  void HighlightOff(WindowId w);
  // Puts `w` on top, then the current output window on top again.
  void RaiseWindow(WindowId w);
  void DisableBlink();

  Key ReadKeyRaw();
  // (ordinary, code): the character, or the scan code of an extended key.
  std::pair<bool, uint8_t> ReadKey();
  void WaitKey();
  // Reads keys until an ordinary character in `set` arrives.
  uint8_t WaitKeyInSet(const std::bitset<256>& set);

  // The item-help hook: NoHelpTopic until a program installs its own.
  void SetItemHelp(HelpProc proc);
  void ResetItemHelp();
  void CallItemHelp(uint16_t index);

 private:
  platform::Machine& machine_;
  HelpProc itemHelp_;
};

// Keeps the output window for a scope: on leaving it, the window that was
// the output window when the guard was made is made current again (unless it
// was closed meanwhile). The second form also makes `w` the output window.
class OutputGuard {
 public:
  explicit OutputGuard(Ui& ui) : win_(ui.Win()), saved_(win_.Current()) {}
  OutputGuard(Ui& ui, WindowId w) : OutputGuard(ui) { win_.SetCurrent(w); }
  ~OutputGuard() { win_.SetCurrent(saved_); }
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

  // The output window the guard gives back.
  WindowId Saved() const { return saved_; }

 private:
  platform::WindowManager& win_;
  WindowId saved_;
};

// Writes `rows` from column 1 of the current window, one a row from
// `firstRow` on (a window's fixed labels).
void WriteRows(Ui& ui, int firstRow, std::span<const std::string_view> rows);
// Opens a window from `t` and writes `rows` into it from row 1.
WindowId OpenWithRows(Ui& ui, const WindowTemplate& t, std::span<const std::string_view> rows);

}  // namespace tui
