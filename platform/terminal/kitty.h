// The kitty graphics protocol: the screen as a PNG that the terminal scales
// to a given cell area.
#pragma once
#include <string>

#include "platform/framebuffer.h"

namespace platform {

// The escape sequences that show `fb` over cols x rows cells from the
// cursor, sent in chunks as the protocol asks, with replies suppressed (a
// reply would reach the program as typed keys). Empty for an empty screen.
std::string EncodeKitty(const Framebuffer& fb, int cols, int rows);

std::string Base64(const std::string& bytes);

}  // namespace platform
