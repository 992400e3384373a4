/*
 * Wraps a libvterm terminal so that a test can feed it output bytes and read back cells, colours,
 * the cursor and its replies. Cells and the cursor position are asked of libvterm at each call,
 * while cursor visibility and use of the alternate screen are learned through the property
 * callback and kept in members.
 */
#include "tests/support/vterm_screen.h"

#include "platform/utf8.h"

namespace testing_support {

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to the table rather than a copy. It keeps `this` as
  // well, so the object must stay at its address.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &VtermScreen::SetTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // libvterm turns down a switch to the alternate screen unless it is enabled here, and the entry
  // and exit counts would stay at 0.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

int VtermScreen::SetTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) {
    bool on = val->boolean != 0;
    // Only a change counts: two enters in a row add one entry, and a leave without an enter adds
    // no exit.
    if (on && !self->altScreen_) ++self->altEntries_;
    if (!on && self->altScreen_) ++self->altExits_;
    self->altScreen_ = on;
  }
  return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string VtermScreen::TakeReplies() {
  std::string out;
  char buf[256];
  size_t n;
  while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) out.append(buf, n);
  return out;
}

VTermScreenCell VtermScreen::Cell(int col, int row) const {
  VTermScreenCell cell{};
  // VTermPos holds the row first, the reverse of the argument order here.
  VTermPos pos{row, col};
  vterm_screen_get_cell(screen_, pos, &cell);
  return cell;
}

char32_t VtermScreen::Char(int col, int row) const {
  char32_t c = Cell(col, row).chars[0];
  return c == 0 ? U' ' : c;
}

std::u32string VtermScreen::Row(int row) const {
  std::u32string s;
  for (int c = 0; c < cols_; ++c) s += Char(c, row);
  return s;
}

std::string VtermScreen::RowUtf8(int row) const {
  std::string out;
  for (char32_t c : Row(row)) platform::AppendUtf8(out, c);
  return out;
}

platform::terminal::Rgb VtermScreen::ToRgb(VTermColor c) const {
  // The conversion works in place, on the by-value copy of the colour.
  vterm_screen_convert_color_to_rgb(screen_, &c);
  return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

platform::terminal::Rgb VtermScreen::Fg(int col, int row) const {
  return ToRgb(Cell(col, row).fg);
}
platform::terminal::Rgb VtermScreen::Bg(int col, int row) const {
  return ToRgb(Cell(col, row).bg);
}

int VtermScreen::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

int VtermScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

}  // namespace testing_support
