/*
 * Picks one of three built-in bitmap fonts by character height and finds a glyph's rows in it.
 */
#include "platform/font.h"

namespace platform {
namespace fontdata {
// Generated at build time by tools/psf2cpp.
extern const uint8_t kFont8[256 * 8];
extern const uint8_t kFont14[256 * 14];
extern const uint8_t kFont16[256 * 16];
}  // namespace fontdata

int FontHeightFor(int charHeight) {
  if (charHeight <= 11) return 8;
  if (charHeight <= 15) return 14;
  return 16;
}

// Glyphs lie one after another, so 'A' (65) in the 14-row font starts at byte 910.
const uint8_t* GlyphRows(int charHeight, uint8_t ch) {
  switch (FontHeightFor(charHeight)) {
    case 8:
      return fontdata::kFont8 + ch * 8;
    case 14:
      return fontdata::kFont14 + ch * 14;
    default:
      return fontdata::kFont16 + ch * 16;
  }
}

}  // namespace platform
