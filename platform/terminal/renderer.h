// Turning the 80 x 25 text screen into the bytes a terminal needs: only the
// cells that changed since the last frame, in one synchronized update, each
// cell as the UTF-8 form of its code page 437 glyph in the VGA colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace platform::terminal {

enum class ColourMode {
  TrueColour,  // the exact VGA palette as 24-bit colour
  Cube256,     // the nearest colours of the fixed 256-colour cube and grey ramp
  Ansi16,      // the 16 ANSI colours, as the user's theme shows them
};

// The colour mode a terminal supports, from the COLORTERM and TERM
// environment variables (either may be null).
ColourMode ColourModeFor(const char* colorterm, const char* term);

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA text palette, by DOS colour number (0 black, 1 blue ... 15 white).
inline constexpr std::array<Rgb, 16> kVgaPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The 256-colour index (16..255, never the themable 0..15) nearest to a DOS colour.
uint8_t Cube256Index(int dosColour);
// The ANSI colour number 0..15 (red = 1, blue = 4; 8..15 bright) of a DOS
// colour, whose bits run the other way (blue = 1, red = 4).
uint8_t AnsiIndex(int dosColour);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourMode mode);

  // The terminal's contents are unknown (start, resume, resize, after
  // graphics): the next frame clears it and draws every cell.
  void Invalidate() { valid_ = false; }

  // Appends to `out` the bytes that bring the terminal from the previous
  // frame to `screen`, placed at the terminal's top left. `blink` says
  // whether attribute bit 7 blinks or brightens the background. Appends
  // nothing when nothing changed.
  void Render(const Screen& screen, bool blink, std::string& out);

  ColourMode Mode() const { return mode_; }

 private:
  struct Glyph {
    std::array<char, 4> bytes{};
    uint8_t size = 0;
    // Symbols (☺, ♥, ‼, ∞ ...) that some terminals or fonts draw two cells
    // wide: the next cell is placed explicitly after one.
    bool unsureWidth = false;
  };

  struct Sequence {
    std::array<char, 48> bytes{};
    uint8_t size = 0;
  };
  // The most one frame can take: every cell with a move, colours and glyph.
  static constexpr size_t kScratchSize = kScreenCols * kScreenRows * 64 + 256;

  // Both write at `w` and return the end of what they wrote.
  char* WriteCell(const Cell& cell, char* w);
  char* MoveTo(int col, int row, char* w);

  ColourMode mode_;
  std::array<Glyph, 256> glyphs_{};
  std::array<Sequence, 512> sgr_{};  // by attribute, + 256 when bit 7 blinks
  std::vector<char> scratch_;        // a frame is written here, then appended

  Screen previous_{};
  bool previousBlink_ = false;
  bool valid_ = false;
  // Where the terminal's cursor is and how it looks, while known.
  int col_ = -1, row_ = -1;
  int sgrState_ = -1;     // index into sgr_ of the colours in force
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace platform::terminal
