// The graphics screen as a PNG image: indexed colour, 4 bits a pixel, the
// palette the screen shows (DisplayColour), so a pixel's index in the file is
// its colour number on the screen.
#pragma once
#include <string>

#include "platform/framebuffer.h"

namespace platform {

// The PNG file's bytes; empty for an empty framebuffer. `level` is the zlib
// compression level (1 fastest, 9 smallest).
std::string EncodePng(const Framebuffer& fb, int level = 6);

// Writes the PNG to `path`; false when the file cannot be written.
bool WritePng(const Framebuffer& fb, const std::string& path);

}  // namespace platform
