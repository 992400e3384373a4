// How much of its curves a graph shows on the graphics screen: the pixels
// in the colours the graph framework draws curves, their markers and the
// legend with on a colour adapter (11 to 14 on VGA, one for each of up to
// four curves; frame, grid, titles and labels are in other colours). With
// one curve, and so no legend, the count is the curve's own.
#pragma once
#include <cstdint>

#include "platform/framebuffer.h"

namespace testing_support {

inline int CurvePixels(const platform::Framebuffer& fb, uint8_t first = 11, uint8_t last = 14) {
  int n = 0;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) n += fb.At(x, y) >= first && fb.At(x, y) <= last;
  return n;
}

}  // namespace testing_support
