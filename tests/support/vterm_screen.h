// libvterm as an in-process terminal: bytes go in, the cells a real
// terminal would show come out.
#pragma once
#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/renderer.h"

namespace testing_support {

class VtermScreen {
 public:
  explicit VtermScreen(int rows = 25, int cols = 80);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // What the terminal answers to the queries fed so far (device attributes,
  // cursor position ...), taken once.
  std::string TakeReplies();

  // The character at a cell (a space for a cell never written).
  char32_t Char(int col, int row) const;
  VTermScreenCell Cell(int col, int row) const;
  // A cell's colours as RGB (indexed colours through libvterm's palette).
  platform::terminal::Rgb Fg(int col, int row) const;
  platform::terminal::Rgb Bg(int col, int row) const;
  // The text of a row, as UTF-32, trailing spaces kept.
  std::u32string Row(int row) const;
  // The same as UTF-8.
  std::string RowUtf8(int row) const;

  int CursorCol() const;
  int CursorRow() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  int AltScreenEntries() const { return altEntries_; }
  int AltScreenExits() const { return altExits_; }

 private:
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user);
  platform::terminal::Rgb ToRgb(VTermColor c) const;

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, cols_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int altEntries_ = 0, altExits_ = 0;
};

}  // namespace testing_support
