// Turning the 80 x 25 text screen into the bytes a terminal needs: only the
// cells that changed since the last frame, in one synchronized update, each
// cell as the UTF-8 form of its code page 437 glyph in the VGA colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/colour_codes.h"

namespace platform::terminal {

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
