/*
 * Keeps a copy of the last frame and writes only what differs from it, using glyphs and colour
 * sequences prepared once in the constructor. Render builds the frame in a scratch buffer, where
 * MoveTo and WriteCell track the terminal's cursor and colours so that redundant sequences are
 * left out. That tracking holds only while the caller sends everything Render appends, in order,
 * and nothing else moves the cursor or changes the colours; otherwise Invalidate must come first.
 */
#include "platform/terminal/renderer.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/decimal.h"

namespace platform::terminal {

namespace {

// Padding bytes could hold arbitrary values and make equal rows look different to memcmp.
static_assert(sizeof(Cell) == 2, "rows of cells are compared bytewise");

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// Autowrap off (the last cell must never scroll), colours reset, screen cleared.
constexpr std::string_view kFullRedraw = "\x1b[?7l\x1b[0m\x1b[2J";

char* Put(char* w, std::string_view s) {
  std::memcpy(w, s.data(), s.size());
  return w + s.size();
}

}  // namespace

ScreenRenderer::ScreenRenderer(ColourMode mode) : mode_(mode) {
  for (int b = 0; b < 256; ++b) {
    std::string s = Cp437ToUtf8(static_cast<uint8_t>(b));
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    // Whatever the table says, no control character may reach the terminal.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) s.assign(1, '?');
    Glyph& g = glyphs_[static_cast<size_t>(b)];
    g.size = static_cast<uint8_t>(s.size());
    for (size_t i = 0; i < s.size(); ++i) g.bytes[i] = s[i];
    // Box drawing and block elements are one cell everywhere.
    g.unsureWidth = cp >= 0x2000 && !(cp >= 0x2500 && cp <= 0x259F);
  }
  // Indices 0 to 255 treat attribute bit 7 as bright background, 256 to 511 as blinking: 0x9E has
  // background 9 in the first half, and background 1 with blinking in the second.
  for (int i = 0; i < 512; ++i) {
    int attr = i & 0xFF;
    bool blinkMode = i >= 256;
    bool blinking = blinkMode && (attr & 0x80) != 0;
    int bg = blinkMode ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F;
    std::string s;
    s.reserve(64);
    s.append(blinking ? std::string_view("\x1b[5;") : std::string_view("\x1b[25;"));
    AppendColour(s, mode_, attr & 0x0F, false);
    s += ';';
    AppendColour(s, mode_, bg, true);
    s += 'm';
    Sequence& seq = sgr_[static_cast<size_t>(i)];
    // The array has a fixed size, and a longer sequence would overrun it in the copy below.
    if (s.size() > seq.bytes.size()) throw std::logic_error("colour sequence too long");
    std::memcpy(seq.bytes.data(), s.data(), s.size());
    seq.size = static_cast<uint8_t>(s.size());
  }
  scratch_.resize(kScratchSize);
}

char* ScreenRenderer::MoveTo(int col, int row, char* w) {
  // Neighbouring changed cells usually need no move, since writing a glyph already advanced the
  // cursor; an unknown position of -1 never matches.
  if (col == col_ && row == row_) return w;
  *w++ = '\x1b';
  *w++ = '[';
  w = WriteDecimal(w, row + 1);
  *w++ = ';';
  w = WriteDecimal(w, col + 1);
  *w++ = 'H';
  col_ = col;
  row_ = row;
  return w;
}

char* ScreenRenderer::WriteCell(const Cell& cell, char* w) {
  int index = cell.attr + (previousBlink_ ? 256 : 0);
  if (index != sgrState_) {
    const Sequence& sgr = sgr_[static_cast<size_t>(index)];
    std::memcpy(w, sgr.bytes.data(), sgr.bytes.size());  // fixed-size copy: the scratch has room
    w += sgr.size;
    sgrState_ = index;
  }
  const Glyph& g = glyphs_[cell.ch];
  std::memcpy(w, g.bytes.data(), g.bytes.size());  // all four: fixed-size copy
  w += g.size;
  // In the last column the cursor stays put (autowrap is off), though
  // terminals differ on that: treat it as unknown.
  if (++col_ >= kScreenCols || g.unsureWidth) col_ = row_ = -1;
  return w;
}

void ScreenRenderer::Render(const Screen& screen, bool blink, std::string& out) {
  // A blink change alters the look of unchanged cells, so comparing cells is not enough.
  const bool full = !valid_ || blink != previousBlink_;
  char* const begin = scratch_.data();
  char* w = Put(begin, kSyncBegin);
  if (full) {
    w = Put(w, kFullRedraw);
    col_ = row_ = -1;
    sgrState_ = -1;
    cursorShown_ = -1;
  }
  char* const afterBegin = w;
  // Must be set before the loop, as WriteCell picks its colour sequence by it.
  previousBlink_ = blink;
  for (int row = 0; row < kScreenRows; ++row) {
    const size_t rowStart = static_cast<size_t>(row * kScreenCols);
    if (!full && std::memcmp(&screen.cells[rowStart], &previous_.cells[rowStart],
                             kScreenCols * sizeof(Cell)) == 0)
      continue;  // most rows of a frame are as they were
    for (int col = 0; col < kScreenCols; ++col) {
      const size_t i = static_cast<size_t>(row * kScreenCols + col);
      const Cell& cell = screen.cells[i];
      if (!full && cell == previous_.cells[i]) continue;
      w = MoveTo(col, row, w);
      w = WriteCell(cell, w);
    }
  }
  // A cursor outside the screen counts as hidden.
  const bool cursorWanted = screen.cursorVisible && screen.cursorCol >= 0 &&
                            screen.cursorCol < kScreenCols && screen.cursorRow >= 0 &&
                            screen.cursorRow < kScreenRows;
  // The move comes after all cells, because drawing them shifts the cursor.
  if (cursorWanted) {
    w = MoveTo(screen.cursorCol, screen.cursorRow, w);
    if (cursorShown_ != 1) w = Put(w, "\x1b[?25h");
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) w = Put(w, "\x1b[?25l");
    cursorShown_ = 0;
  }
  previous_ = screen;
  valid_ = true;
  // The scratch buffer then holds just the opening sync sequence, which is dropped.
  if (w == afterBegin && !full) return;  // nothing changed: nothing to send
  w = Put(w, kSyncEnd);
  out.append(begin, static_cast<size_t>(w - begin));
}

}  // namespace platform::terminal
