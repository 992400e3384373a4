// The terminal's colours for the 16 DOS colours: which colour mode a terminal
// has, and the SGR parameters that select a colour in it. The text screen and
// the text rendering of graphs both write their colours through these.
#pragma once
#include <cstdint>
#include <string>

#include "platform/palette.h"

namespace platform::terminal {

enum class ColourMode {
  TrueColour,  // the exact VGA palette as 24-bit colour
  Cube256,     // the nearest colours of the fixed 256-colour cube and grey ramp
  Ansi16,      // the 16 ANSI colours, as the user's theme shows them
};

// The colour mode a terminal supports, from the COLORTERM and TERM
// environment variables (either may be null).
ColourMode ColourModeFor(const char* colorterm, const char* term);

using platform::kVgaPalette;
using platform::Rgb;

// The 256-colour index (16..255, never the themable 0..15) nearest to a DOS colour.
uint8_t Cube256Index(int dosColour);
// The ANSI colour number 0..15 (red = 1, blue = 4; 8..15 bright) of a DOS
// colour, whose bits run the other way (blue = 1, red = 4).
uint8_t AnsiIndex(int dosColour);

// Appends the SGR parameters (no "ESC [" and no "m") that make DOS colour
// `dosColour` (0..15) the foreground or the background in `mode`.
void AppendColour(std::string& out, ColourMode mode, int dosColour, bool background);

}  // namespace platform::terminal
