// The bitmap fonts of the graphics screen: 8 pixels wide, 8, 14 or 16 pixels
// high, 256 glyphs in code page 437 order, compiled into the program.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int kGlyphWidth = 8;

// The font heights there are; any other height is served by the nearest one.
int FontHeightFor(int charHeight);

// The rows of `ch`'s glyph, top first, FontHeightFor(charHeight) bytes; bit 7
// of a row is the leftmost pixel.
const uint8_t* GlyphRows(int charHeight, uint8_t ch);

}  // namespace platform
