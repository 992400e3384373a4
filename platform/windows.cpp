/*
 * Keeps a stack of text windows, each with its own cell buffer, and flattens them into one screen
 * when Compose is called. Writing goes to the current window, which need not be the top one, while
 * zorder_ alone decides what covers what. Window 0 is the full screen: it exists from
 * construction, stays at the bottom and cannot be closed, hidden or moved, so lookups can fall
 * back on it. Window corners are 0-based screen positions; cursor positions are 1-based and count
 * from the window's inside.
 */
#include "platform/windows.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {
namespace {

// The lower bound wins if the bounds ever cross, a case std::clamp leaves undefined.
int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

}  // namespace

WindowManager::WindowManager() {
  Window full{};
  full.x1 = 0;
  full.y1 = 0;
  full.x2 = kScreenCols - 1;
  full.y2 = kScreenRows - 1;
  full.framed = false;
  full.fg = 7;
  full.bg = 0;
  full.frameFg = 7;
  full.frameBg = 0;
  full.cursorOn = false;
  full.wrap = false;
  full.visible = true;
  full.cells.assign(static_cast<size_t>(kScreenCols * kScreenRows), Cell{' ', MakeAttr(7, 0)});
  // Needed before any other call: Get and Cur end in windows_.at(0), which throws without this
  // entry.
  windows_.emplace(0, std::move(full));
  zorder_.push_back(0);
}

// An unknown id yields window 0 instead of failing, so methods that must leave the full screen
// alone on a stale id test IsOpen first.
WindowManager::Window& WindowManager::Get(WindowId w) {
  auto it = windows_.find(w);
  return it != windows_.end() ? it->second : windows_.at(0);
}

const WindowManager::Window& WindowManager::Get(WindowId w) const {
  auto it = windows_.find(w);
  return it != windows_.end() ? it->second : windows_.at(0);
}

WindowManager::Window& WindowManager::Cur() {
  return Get(current_);
}
const WindowManager::Window& WindowManager::Cur() const {
  return Get(current_);
}

WindowId WindowManager::Open(const WindowTemplate& t) {
  Window w{};
  // The first corner is settled before the second, which may not lie before it, so a window has at
  // least one cell. On 80 columns, x1 = 70 and x2 = 100 give 70 to 79; x1 = 50 and x2 = 40 give 50
  // to 50.
  w.x1 = Clamp(t.x1, 0, kScreenCols - 1);
  w.y1 = Clamp(t.y1, 0, kScreenRows - 1);
  w.x2 = Clamp(t.x2, w.x1, kScreenCols - 1);
  w.y2 = Clamp(t.y2, w.y1, kScreenRows - 1);
  // A frame needs two columns and two rows.
  w.framed = t.framed && w.x2 - w.x1 >= 1 && w.y2 - w.y1 >= 1;
  w.frame = Utf8ToCp437(t.frameChars);
  // DrawFrame indexes all eight characters without a check, so a short string is padded. Their
  // order is top left, top, top right, left, right, bottom left, bottom, bottom right.
  w.frame.resize(8, ' ');
  w.fg = t.fg & 0x0F;
  w.bg = t.bg & 0x0F;
  w.frameFg = t.frameFg & 0x0F;
  w.frameBg = t.frameBg & 0x0F;
  if (monochrome_) {
    w.fg = w.frameFg = 7;
    w.bg = w.frameBg = 0;
  }
  w.cursorOn = t.cursor;
  w.wrap = t.wrap;
  w.visible = !t.hidden;
  w.cells.assign(static_cast<size_t>(w.Cols() * w.Rows()), Cell{' ', MakeAttr(w.fg, w.bg)});
  // The frame is stored in the window's own cells, so Compose copies it like any other text.
  DrawFrame(w);
  WindowId id = next_++;
  windows_.emplace(id, std::move(w));
  zorder_.push_back(id);
  current_ = id;
  return id;
}

void WindowManager::Close(WindowId w) {
  if (w == 0 || !IsOpen(w)) return;
  windows_.erase(w);
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w), zorder_.end());
  // Output falls back to the full screen, not to the next window in the stack.
  if (current_ == w) current_ = 0;
}

void WindowManager::SetCurrent(WindowId w) {
  if (IsOpen(w)) current_ = w;
}

WindowId WindowManager::Top() const {
  // Hidden windows keep their place in the order, so the id returned may belong to one.
  return zorder_.back();
}

// Also makes a hidden window visible, but leaves the current window as it is: output still goes
// where it went before.
void WindowManager::Raise(WindowId w) {
  if (!IsOpen(w)) return;
  Get(w).visible = true;
  if (w == 0) return;  // the full screen always lies at the bottom
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w), zorder_.end());
  zorder_.push_back(w);
}

void WindowManager::Hide(WindowId w) {
  if (IsOpen(w) && w != 0) Get(w).visible = false;
}

void WindowManager::HideAll() {
  for (auto& [id, w] : windows_)
    if (id != 0) w.visible = false;
}

bool WindowManager::Visible(WindowId w) const {
  return IsOpen(w) && Get(w).visible;
}

void WindowManager::Move(WindowId id, int x1, int y1, int x2, int y2) {
  if (!IsOpen(id) || id == 0) return;
  Window& w = Get(id);
  // Built as a copy because the old cells and layout are still read below; title, colours and
  // frame characters carry over with it.
  Window n = w;
  n.x1 = Clamp(x1, 0, kScreenCols - 1);
  n.y1 = Clamp(y1, 0, kScreenRows - 1);
  n.x2 = Clamp(x2, n.x1, kScreenCols - 1);
  n.y2 = Clamp(y2, n.y1, kScreenRows - 1);
  n.framed = w.framed && n.x2 - n.x1 >= 1 && n.y2 - n.y1 >= 1;
  n.cells.assign(static_cast<size_t>(n.Cols() * n.Rows()), Cell{' ', MakeAttr(w.fg, w.bg)});
  // Keep the inside's text where it was, counted from the top-left.
  for (int y = 0; y < std::min(w.InnerRows(), n.InnerRows()); ++y)
    for (int x = 0; x < std::min(w.InnerCols(), n.InnerCols()); ++x)
      n.At(n.InnerLeft() + x, n.InnerTop() + y) = w.At(w.InnerLeft() + x, w.InnerTop() + y);
  // The inner max keeps the range valid when the inside has no columns.
  n.curX = Clamp(w.curX, 1, std::max(1, n.InnerCols()));
  n.curY = Clamp(w.curY, 1, std::max(1, n.InnerRows()));
  DrawFrame(n);
  w = std::move(n);
}

void WindowManager::SetTitle(WindowId id, std::string_view utf8, TitlePlace place) {
  if (!IsOpen(id)) return;
  Window& w = Get(id);
  w.title = Utf8ToCp437(utf8);
  w.titlePlace = place;
  // Redrawing the whole frame also wipes a longer earlier title. An unframed window stores its
  // title but does not show it.
  DrawFrame(w);
}

WindowManager::Geometry WindowManager::GetGeometry(WindowId id) const {
  const Window& w = Get(id);
  return Geometry{w.x1, w.y1, w.x2, w.y2, w.InnerCols(), w.InnerRows()};
}

void WindowManager::DrawFrame(Window& w) {
  if (!w.framed) return;
  const uint8_t a = MakeAttr(w.frameFg, w.frameBg);
  auto f = [&](int i) { return static_cast<uint8_t>(w.frame[static_cast<size_t>(i)]); };
  const int r = w.Cols() - 1, b = w.Rows() - 1;
  for (int x = 1; x < r; ++x) {
    w.At(x, 0) = Cell{f(1), a};
    w.At(x, b) = Cell{f(6), a};
  }
  for (int y = 1; y < b; ++y) {
    w.At(0, y) = Cell{f(3), a};
    w.At(r, y) = Cell{f(4), a};
  }
  w.At(0, 0) = Cell{f(0), a};
  w.At(r, 0) = Cell{f(2), a};
  w.At(0, b) = Cell{f(5), a};
  w.At(r, b) = Cell{f(7), a};
  if (w.title.empty()) return;
  // The title goes over the frame line between the corners.
  const int room = w.Cols() - 2;
  if (room <= 0) return;
  // A long title is cut to the room between the corners. For 20 columns and 5 letters, room is 18:
  // centred it starts at 1 + 13 / 2 = 7, at the right at 1 + 13 = 14, ending at 18 beside the
  // corner at 19.
  const int len = std::min<int>(static_cast<int>(w.title.size()), room);
  int start = 1;
  int row = 0;
  switch (w.titlePlace) {
    case TitlePlace::UpperCentre:
      start = 1 + (room - len) / 2;
      break;
    case TitlePlace::LowerCentre:
      start = 1 + (room - len) / 2;
      row = b;
      break;
    case TitlePlace::LowerRight:
      start = 1 + room - len;
      row = b;
      break;
  }
  for (int i = 0; i < len; ++i)
    w.At(start + i, row) = Cell{static_cast<uint8_t>(w.title[static_cast<size_t>(i)]), a};
}

void WindowManager::Clear() {
  Window& w = Cur();
  const Cell blank{' ', MakeAttr(w.fg, w.bg)};
  for (int y = 0; y < w.InnerRows(); ++y)
    for (int x = 0; x < w.InnerCols(); ++x) w.At(w.InnerLeft() + x, w.InnerTop() + y) = blank;
  w.curX = 1;
  w.curY = 1;
}

void WindowManager::ClearEol() {
  Window& w = Cur();
  // Also catches an inside with no rows, where curY is still 1.
  if (w.curY < 1 || w.curY > w.InnerRows()) return;
  const Cell blank{' ', MakeAttr(w.fg, w.bg)};
  for (int x = w.curX; x <= w.InnerCols(); ++x)
    w.At(w.InnerLeft() + x - 1, w.InnerTop() + w.curY - 1) = blank;
}

void WindowManager::GotoXY(int col, int row) {
  Window& w = Cur();
  // One column past the edge is allowed because PutChar leaves the cursor there after filling a
  // line; a position read with WhereX can thus be set again.
  w.curX = Clamp(col, 1, std::max(1, w.InnerCols()) + 1);
  w.curY = Clamp(row, 1, std::max(1, w.InnerRows()));
}

int WindowManager::WhereX() const {
  return Cur().curX;
}
int WindowManager::WhereY() const {
  return Cur().curY;
}

void WindowManager::CursorOn() {
  Cur().cursorOn = true;
}
void WindowManager::CursorOff() {
  Cur().cursorOn = false;
}

void WindowManager::SetFg(uint8_t colour) {
  // Affects later writes and blanks only; cells already written keep the attribute stored with
  // them.
  Cur().fg = colour & 0x0F;
}
void WindowManager::SetBg(uint8_t colour) {
  Cur().bg = colour & 0x0F;
}
uint8_t WindowManager::Fg() const {
  return Cur().fg;
}
uint8_t WindowManager::Bg() const {
  return Cur().bg;
}

void WindowManager::ScrollUp(Window& w) {
  const Cell blank{' ', MakeAttr(w.fg, w.bg)};
  // Goes from the top down because it copies in place: each row is read from the one below before
  // that one is overwritten. The cursor stays put.
  for (int y = 0; y < w.InnerRows(); ++y)
    for (int x = 0; x < w.InnerCols(); ++x)
      w.At(w.InnerLeft() + x, w.InnerTop() + y) =
          y + 1 < w.InnerRows() ? w.At(w.InnerLeft() + x, w.InnerTop() + y + 1) : blank;
}

void WindowManager::PutChar(Window& w, uint8_t ch) {
  // Wrapping waits for the next character, so filling the last line does not scroll by itself.
  // With 10 columns the 10th character leaves curX at 11, and the 11th goes to column 1 of the
  // next row.
  if (w.curX > w.InnerCols()) {
    if (!w.wrap) return;  // past the right edge: dropped
    w.curX = 1;
    if (w.curY >= w.InnerRows())
      ScrollUp(w);
    else
      ++w.curY;
  }
  if (w.curX < 1 || w.curY < 1 || w.curY > w.InnerRows()) return;
  w.At(w.InnerLeft() + w.curX - 1, w.InnerTop() + w.curY - 1) = Cell{ch, MakeAttr(w.fg, w.bg)};
  ++w.curX;
}

void WindowManager::WriteCp437(std::string_view bytes) {
  Window& w = Cur();
  // Control codes are not acted on: a byte 10 is stored as a cell like any other, and a new line
  // takes WriteLn.
  for (char c : bytes) PutChar(w, static_cast<uint8_t>(c));
}

void WindowManager::Write(std::string_view utf8) {
  WriteCp437(Utf8ToCp437(utf8));
}

void WindowManager::WriteChar(uint8_t cp437) {
  PutChar(Cur(), cp437);
}

void WindowManager::WriteCard(unsigned value, int width) {
  std::string digits = std::to_string(value);
  // Right-aligns the number: 42 in width 5 gets three spaces. A number wider than the field is
  // written whole.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  WriteCp437(digits);
}

void WindowManager::WriteLn() {
  Window& w = Cur();
  w.curX = 1;
  // Scrolls on the last row whatever the wrap setting, which only governs PutChar.
  if (w.curY >= w.InnerRows())
    ScrollUp(w);
  else
    ++w.curY;
}

void WindowManager::WriteAt(int col, int row, std::string_view utf8) {
  GotoXY(col, row);
  Write(utf8);
}

Screen WindowManager::Compose() const {
  Screen s{};
  for (auto& c : s.cells) c = Cell{' ', MakeAttr(7, 0)};
  // From bottom to top, so later windows overwrite earlier ones. Text written to a hidden window
  // stays in its cells and appears once it is raised.
  for (WindowId id : zorder_) {
    const Window& w = Get(id);
    if (!w.visible) continue;
    for (int y = 0; y < w.Rows(); ++y)
      for (int x = 0; x < w.Cols(); ++x)
        s.At(w.x1 + x, w.y1 + y) = w.cells[static_cast<size_t>(y * w.Cols() + x)];
  }
  // The cursor follows the current window even where another covers it, and is not shown while it
  // waits past the right edge.
  const Window& c = Cur();
  if (c.cursorOn && c.visible && c.curX >= 1 && c.curX <= c.InnerCols() && c.curY >= 1 &&
      c.curY <= c.InnerRows()) {
    s.cursorVisible = true;
    // From 1-based inside to 0-based screen: with x1 = 5, an inside starting at 1 and curX = 1,
    // the column is 6.
    s.cursorCol = c.x1 + c.InnerLeft() + c.curX - 1;
    s.cursorRow = c.y1 + c.InnerTop() + c.curY - 1;
  }
  return s;
}

}  // namespace platform
