// Sixel output of the graphics screen through libsixel. Terminals draw sixel
// pixels one to one, so the screen is first resampled to the pixel size of
// the cell area it is to cover.
#pragma once
#include <string>

#include "platform/framebuffer.h"

namespace platform {

// The sixel image (DCS ... ST) of `fb` resampled to width x height pixels;
// empty when either is not positive or the encoder fails.
std::string EncodeSixel(const Framebuffer& fb, int width, int height);

}  // namespace platform
