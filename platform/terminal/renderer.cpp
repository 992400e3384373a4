#include "platform/terminal/renderer.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"

namespace platform::terminal {

namespace {

static_assert(sizeof(Cell) == 2, "rows of cells are compared bytewise");

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// Autowrap off (the last cell must never scroll), colours reset, screen cleared.
constexpr std::string_view kFullRedraw = "\x1b[?7l\x1b[0m\x1b[2J";

char* WriteInt(char* w, int v) {
  char buf[12];
  int n = 0;
  unsigned u = v < 0 ? 0u : static_cast<unsigned>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) *w++ = buf[--n];
  return w;
}

char* Put(char* w, std::string_view s) {
  std::memcpy(w, s.data(), s.size());
  return w + s.size();
}

void AppendInt(std::string& out, int v) {
  char buf[12];
  int n = 0;
  unsigned u = v < 0 ? 0u : static_cast<unsigned>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) out.push_back(buf[--n]);
}

bool Contains(const char* haystack, std::string_view needle) {
  return haystack != nullptr && std::string_view(haystack).find(needle) != std::string_view::npos;
}

// The code point of a short UTF-8 text, or -1 when it is not one well-formed character.
long SingleCodePoint(const std::string& s) {
  if (s.empty() || s.size() > 4) return -1;
  auto b0 = static_cast<uint8_t>(s[0]);
  size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
  if (len != s.size()) return -1;
  long cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t i = 1; i < len; ++i) {
    auto b = static_cast<uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

void AppendColour(std::string& out, ColourMode mode, int dosColour, bool background) {
  switch (mode) {
    case ColourMode::TrueColour: {
      const Rgb& c = kVgaPalette[dosColour];
      out += background ? "48;2;" : "38;2;";
      AppendInt(out, c.r);
      out += ';';
      AppendInt(out, c.g);
      out += ';';
      AppendInt(out, c.b);
      return;
    }
    case ColourMode::Cube256:
      out += background ? "48;5;" : "38;5;";
      AppendInt(out, Cube256Index(dosColour));
      return;
    case ColourMode::Ansi16: {
      int ansi = AnsiIndex(dosColour);
      int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      AppendInt(out, base + (ansi & 7));
      return;
    }
  }
}

}  // namespace

ColourMode ColourModeFor(const char* colorterm, const char* term) {
  if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit"))
    return ColourMode::TrueColour;
  if (Contains(term, "256color") || Contains(term, "direct")) return ColourMode::Cube256;
  return ColourMode::Ansi16;
}

uint8_t Cube256Index(int dosColour) {
  const Rgb& want = kVgaPalette[static_cast<size_t>(dosColour & 0x0F)];
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto dist = [&](int r, int g, int b) {
    return (r - want.r) * (r - want.r) + (g - want.g) * (g - want.g) + (b - want.b) * (b - want.b);
  };
  int best = 16, bestDist = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int d;
    if (i < 232) {
      int k = i - 16;
      d = dist(kLevels[k / 36], kLevels[(k / 6) % 6], kLevels[k % 6]);
    } else {
      int grey = 8 + 10 * (i - 232);
      d = dist(grey, grey, grey);
    }
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t AnsiIndex(int dosColour) {
  int c = dosColour & 0x0F;
  return static_cast<uint8_t>((c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2));
}

ScreenRenderer::ScreenRenderer(ColourMode mode) : mode_(mode) {
  for (int b = 0; b < 256; ++b) {
    std::string s = Cp437ToUtf8(static_cast<uint8_t>(b));
    long cp = SingleCodePoint(s);
    // Whatever the table says, no control character may reach the terminal.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) s.assign(1, '?');
    Glyph& g = glyphs_[static_cast<size_t>(b)];
    g.size = static_cast<uint8_t>(s.size());
    for (size_t i = 0; i < s.size(); ++i) g.bytes[i] = s[i];
    // Box drawing and block elements are one cell everywhere.
    g.unsureWidth = cp >= 0x2000 && !(cp >= 0x2500 && cp <= 0x259F);
  }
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
    if (s.size() > seq.bytes.size()) throw std::logic_error("colour sequence too long");
    std::memcpy(seq.bytes.data(), s.data(), s.size());
    seq.size = static_cast<uint8_t>(s.size());
  }
  scratch_.resize(kScratchSize);
}

char* ScreenRenderer::MoveTo(int col, int row, char* w) {
  if (col == col_ && row == row_) return w;
  *w++ = '\x1b';
  *w++ = '[';
  w = WriteInt(w, row + 1);
  *w++ = ';';
  w = WriteInt(w, col + 1);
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
  const bool cursorWanted = screen.cursorVisible && screen.cursorCol >= 0 &&
                            screen.cursorCol < kScreenCols && screen.cursorRow >= 0 &&
                            screen.cursorRow < kScreenRows;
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
  if (w == afterBegin && !full) return;  // nothing changed: nothing to send
  w = Put(w, kSyncEnd);
  out.append(begin, static_cast<size_t>(w - begin));
}

}  // namespace platform::terminal
