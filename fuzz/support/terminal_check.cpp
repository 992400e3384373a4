/*
 * Plays the renderer's bytes on a model terminal and compares what it would show with the screen
 * the program drew. Feed walks the bytes, hands escape sequences to Csi, which passes colours on
 * to Sgr, and stores each glyph with the current pen at the cursor's place. Cells, pen and cursor
 * carry over from one Feed to the next, so a frame may send only what changed. Compare belongs
 * after a Feed that returned an empty string; any other string names the first mismatch, where the
 * work stopped.
 */
#include "fuzz/support/terminal_check.h"

#include <vector>

#include "platform/cp437.h"

namespace fuzzing {

namespace {

using platform::kScreenCols;
using platform::kScreenRows;
using platform::terminal::ColourMode;

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// Symbols that a terminal or font may draw two cells wide: where the cursor
// stands after one is not known.
bool UnsureWidth(char32_t cp) {
  return cp >= 0x2000 && !(cp >= 0x2500 && cp <= 0x259F);
}

// The numbers of a parameter list; false when it is not digits and ';' only.
bool Numbers(std::string_view params, std::vector<int>& out) {
  // Starting with one zero keeps the list from being empty, so Sgr can read n[0]; a missing number
  // counts as 0.
  out.assign(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // Tested before the next digit is added, so a number stays at or below 1000009 and cannot
      // overflow int.
      if (out.back() > 100000) return false;
      out.back() = out.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

TerminalModel::TerminalModel(ColourMode mode) : mode_(mode) {
  for (int i = 0; i < 512; ++i)
    expected_[static_cast<size_t>(i)] = Expected(static_cast<uint8_t>(i & 0xFF), i >= 256);
}

int TerminalModel::ColourCode(int dosColour) const {
  switch (mode_) {
    case ColourMode::TrueColour:
      // Sgr turns an RGB triple back into its palette index, so here the DOS colour itself is what
      // gets compared.
      return dosColour;
    case ColourMode::Cube256:
      return platform::terminal::Cube256Index(dosColour);
    case ColourMode::Ansi16:
      return platform::terminal::AnsiIndex(dosColour);
  }
  return -1;
}

TerminalModel::Colours TerminalModel::Expected(uint8_t attr, bool blink) const {
  Colours c;
  c.blinking = blink && (attr & 0x80) != 0;
  c.fg = ColourCode(attr & 0x0F);
  // With blinking on, bit 7 is the blink flag and the background keeps three bits: 0x9F blinks on
  // background 1, but without blinking it is background 9.
  c.bg = ColourCode(blink ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F);
  return c;
}

std::string TerminalModel::Sgr(std::string_view params) {
  std::vector<int> n;
  if (!Numbers(params, n)) return "colour sequence with other than digits";
  Colours c;
  if (n[0] != 5 && n[0] != 25) return "colour sequence without its blink setting";
  c.blinking = n[0] == 5;
  switch (mode_) {
    case ColourMode::TrueColour: {
      // Eleven numbers: the blink setting, then 38;2 and 48;2, each followed by red, green and
      // blue, so the triples start at 3 and 8.
      if (n.size() != 11 || n[1] != 38 || n[2] != 2 || n[6] != 48 || n[7] != 2)
        return "colour sequence not in the 24-bit form";
      auto index = [&](size_t at) {
        for (int i = 0; i < 16; ++i) {
          const auto& p = platform::terminal::kVgaPalette[static_cast<size_t>(i)];
          if (p.r == n[at] && p.g == n[at + 1] && p.b == n[at + 2]) return i;
        }
        return -1;
      };
      c.fg = index(3);
      c.bg = index(8);
      if (c.fg < 0 || c.bg < 0) return "a colour outside the VGA palette";
      break;
    }
    case ColourMode::Cube256:
      if (n.size() != 7 || n[1] != 38 || n[2] != 5 || n[4] != 48 || n[5] != 5 || n[3] < 16 ||
          n[3] > 255 || n[6] < 16 || n[6] > 255)
        return "colour sequence not in the 256-colour form";
      c.fg = n[3];
      c.bg = n[6];
      break;
    case ColourMode::Ansi16: {
      if (n.size() != 3) return "colour sequence not in the 16-colour form";
      const int f = n[1], b = n[2];
      // Both ranges fold into 0 to 15, the bright ones from 8 up: 93 gives 11.
      if (f >= 30 && f <= 37)
        c.fg = f - 30;
      else if (f >= 90 && f <= 97)
        c.fg = 8 + f - 90;
      if (b >= 40 && b <= 47)
        c.bg = b - 40;
      else if (b >= 100 && b <= 107)
        c.bg = 8 + b - 100;
      if (c.fg < 0 || c.bg < 0) return "colour sequence not in the 16-colour form";
      break;
    }
  }
  // Reached only when the whole sequence is accepted, so a refused one leaves the old pen.
  pen_ = c;
  penKnown_ = true;
  return "";
}

std::string TerminalModel::Csi(std::string_view params, char final) {
  const std::string seq = std::string(params) + final;
  if (seq == "?2026h") {
    if (inSync_) return "synchronized update begun twice";
    inSync_ = true;
  } else if (seq == "?2026l") {
    if (!inSync_) return "synchronized update ended without a beginning";
    inSync_ = false;
  } else if (seq == "?7l") {
  } else if (seq == "0m") {
    // After a reset the terminal's own default colours apply, which match no known attribute, so
    // Feed refuses glyphs until the next colour sequence.
    penKnown_ = false;
  } else if (seq == "2J") {
    // Every cell must be drawn again before Compare accepts the screen; pen and cursor stay as
    // they were.
    for (Shown& s : cells_) s.known = false;
  } else if (seq == "?25h") {
    cursorShown_ = true;
  } else if (seq == "?25l") {
    cursorShown_ = false;
  } else if (final == 'H') {
    std::vector<int> n;
    if (!Numbers(params, n) || n.size() != 2) return "cursor position not as row;column";
    if (n[0] < 1 || n[0] > kScreenRows || n[1] < 1 || n[1] > kScreenCols)
      return "cursor position outside the screen";
    row_ = n[0] - 1;
    col_ = n[1] - 1;
  } else if (final == 'm') {
    return Sgr(params);
  } else {
    return "escape sequence the renderer does not send: ESC [" + seq;
  }
  return "";
}

std::string TerminalModel::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c == 0x1B) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return "ESC not starting a CSI";
      size_t j = i + 2;
      while (j < bytes.size() &&
             ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?'))
        ++j;
      if (j >= bytes.size()) return "escape sequence cut short";
      const std::string e = Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
      if (!e.empty()) return e;
      i = j + 1;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return "control byte " + std::to_string(c) + " sent";
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if ((c & 0xC0) == 0x80 || c >= 0xF5 || i + len > bytes.size()) return "malformed UTF-8";
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < len; ++k) {
      const auto b = static_cast<uint8_t>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return "malformed UTF-8";
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Indexed by sequence length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80
    // that two bytes must reach.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "malformed UTF-8";
    if (IsControl(cp)) return "C1 control character sent";
    if (col_ < 0 || row_ < 0) return "a glyph written where the cursor's place is unknown";
    if (!penKnown_) return "a glyph written in the terminal's default colours";
    cells_[static_cast<size_t>(row_ * kScreenCols + col_)] = Shown{cp, pen_, true};
    // Past the last column, or after a symbol of unsure width, the place is forgotten and the next
    // glyph needs a cursor position first. U+2592 moves on one column, U+263A forgets the place.
    if (++col_ >= kScreenCols || UnsureWidth(cp)) col_ = row_ = -1;
    i += len;
  }
  return "";
}

std::string TerminalModel::Compare(const platform::Screen& screen, bool blink) const {
  if (inSync_) return "the frame left the synchronized update open";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const size_t i = static_cast<size_t>(row * kScreenCols + col);
      const platform::Cell& cell = screen.cells[i];
      const Shown& shown = cells_[i];
      auto at = [&] {
        return " at column " + std::to_string(col) + ", row " + std::to_string(row);
      };
      if (!shown.known) return "nothing drawn" + at();
      char32_t want = platform::Cp437ToUnicode(cell.ch);
      // Feed refuses control characters, so a cell whose character maps to one has to appear as a
      // question mark.
      if (IsControl(want)) want = U'?';
      if (shown.glyph != want) return "another glyph" + at();
      if (!(shown.colours == expected_[cell.attr + (blink ? 256u : 0u)]))
        return "other colours" + at();
    }
  }
  // A visible cursor placed outside the screen counts as hidden, since no cursor position sequence
  // could reach it.
  const bool wanted = screen.cursorVisible && screen.cursorCol >= 0 &&
                      screen.cursorCol < kScreenCols && screen.cursorRow >= 0 &&
                      screen.cursorRow < kScreenRows;
  if (wanted != cursorShown_) return wanted ? "the cursor hidden" : "the cursor shown";
  // Drawing the last column or an unsure symbol leaves col_ and row_ at -1, so the renderer has to
  // position a visible cursor after such a glyph.
  if (wanted && (col_ != screen.cursorCol || row_ != screen.cursorRow))
    return "the cursor elsewhere";
  return "";
}

}  // namespace fuzzing
