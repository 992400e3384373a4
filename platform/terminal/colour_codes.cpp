/*
 * Chooses how colours are sent to a terminal and writes the matching SGR parameters. The mode
 * picked from the environment decides whether a DOS colour goes out as its exact palette value, as
 * the nearest of the fixed 256-colour entries, or as a reordered ANSI number. Colour numbers are
 * masked to four bits before use, so a larger value wraps instead of indexing outside the palette.
 */
#include "platform/terminal/colour_codes.h"

#include <string_view>

#include "platform/terminal/decimal.h"

namespace platform::terminal {

namespace {

bool Contains(const char* haystack, std::string_view needle) {
  return haystack != nullptr && std::string_view(haystack).find(needle) != std::string_view::npos;
}

}  // namespace

ColourMode ColourModeFor(const char* colorterm, const char* term) {
  // COLORTERM is looked at first, so a terminal that sets both variables gets the richer mode.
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
      // The offset is a three-digit base-6 number, red first: index 196 gives 180, digits 5, 0, 0,
      // so pure red at level 255.
      int k = i - 16;
      d = dist(kLevels[k / 36], kLevels[(k / 6) % 6], kLevels[k % 6]);
    } else {
      int grey = 8 + 10 * (i - 232);
      d = dist(grey, grey, grey);
    }
    // Strictly less, so on a tie the lower index stays and a cube entry wins over an equal grey.
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t AnsiIndex(int dosColour) {
  int c = dosColour & 0x0F;
  // Swaps bits 0 and 2 and keeps the other two: 12 (bright red) becomes 9, and 1 (blue) becomes 4.
  return static_cast<uint8_t>((c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2));
}

void AppendColour(std::string& out, ColourMode mode, int dosColour, bool background) {
  switch (mode) {
    case ColourMode::TrueColour: {
      const Rgb& c = kVgaPalette[static_cast<size_t>(dosColour & 0x0F)];
      out += background ? "48;2;" : "38;2;";
      AppendDecimal(out, c.r);
      out += ';';
      AppendDecimal(out, c.g);
      out += ';';
      AppendDecimal(out, c.b);
      return;
    }
    case ColourMode::Cube256:
      out += background ? "48;5;" : "38;5;";
      AppendDecimal(out, Cube256Index(dosColour));
      return;
    case ColourMode::Ansi16: {
      const int ansi = AnsiIndex(dosColour);
      // Bright colours have their own code range: ANSI 9 gives 91 as foreground and 101 as
      // background.
      const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      AppendDecimal(out, base + (ansi & 7));
      return;
    }
  }
}

}  // namespace platform::terminal
