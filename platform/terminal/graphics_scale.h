// Resampling the graphics screen to another pixel size without losing thin
// lines: when several screen pixels fall on one target pixel, the one with
// the rarest colour of the whole screen wins, so a curve crossing the grid
// keeps its colour and a one-pixel line never drops out.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace platform {

// rank[c] is higher the rarer colour c is on the screen; colour 0 (the
// background) always ranks lowest.
std::array<uint8_t, 16> ColourRanks(const Framebuffer& fb);

// The screen resampled to w x h pixels, row by row.
std::vector<uint8_t> ScaleIndexed(const Framebuffer& fb, int w, int h);

}  // namespace platform
