// An indexed-colour image: what the graphics screen shows. Besides the pixels
// it keeps the graphics text as a text layer (cell -> character and colour),
// so a text rendering of the screen can show that text as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace platform {

// One character cell of graphics text; ch 0 means no text was written there.
struct TextCell {
  uint8_t ch = 0;  // code page 437
  uint8_t colour = 0;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

inline constexpr int kTextCellWidth = 8;

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour numbers 0..15, row by row

  // The text layer: cells of kTextCellWidth x charHeight pixels from the top left.
  int charHeight = 16;
  int colours = 16;  // colours the adapter shows (2: black and white)
  std::vector<TextCell> text;

  void Resize(int w, int h) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    text.assign(static_cast<size_t>(TextCols()) * static_cast<size_t>(TextRows()), TextCell{});
  }
  // Sets the text cell height (1 to 64) and the number of colours; clears the text layer.
  void SetMode(int cellHeight, int colourCount) {
    charHeight = cellHeight < 1 ? 1 : cellHeight > 64 ? 64 : cellHeight;
    colours = colourCount;
    text.assign(static_cast<size_t>(TextCols()) * static_cast<size_t>(TextRows()), TextCell{});
  }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Text cells: columns and rows counted from 0; a partly covered last row counts.
  int TextCols() const { return width / kTextCellWidth; }
  int TextRows() const { return (height + charHeight - 1) / charHeight; }
  bool TextInside(int col, int row) const {
    return col >= 0 && row >= 0 && col < TextCols() && row < TextRows();
  }
  const TextCell& TextAt(int col, int row) const {
    return text[static_cast<size_t>(row) * TextCols() + col];
  }
  void SetText(int col, int row, TextCell cell) {
    text[static_cast<size_t>(row) * TextCols() + col] = cell;
  }
};

// The colour a pixel value shows as: the VGA palette, except that a
// two-colour adapter shows every non-zero value as white.
inline uint32_t DisplayColour(const Framebuffer& fb, uint8_t value) {
  if (fb.colours == 2) return value == 0 ? 0x000000 : 0xFFFFFF;
  return PackedRgb(kVgaPalette[value & 0x0F]);
}

}  // namespace platform
