// Drawing the graphics screen in a terminal: sixel, the kitty graphics
// protocol, or a text rendering (braille dots for lines, the graph's own text
// as text) for every other terminal.
#pragma once
#include <string>

#include "platform/framebuffer.h"
#include "platform/options.h"

namespace platform {

struct TerminalGeometry {
  int cols = 80, rows = 25;               // terminal size in cells
  int cellWidthPx = 0, cellHeightPx = 0;  // pixel size of a cell; 0 when unknown
};

// The bytes that show `fb` from the terminal's top-left cell with `method`
// (Sixel, Kitty or Text). The caller has cleared the screen and positions
// nothing itself.
std::string RenderGraphicsFrame(const Framebuffer& fb, GraphicsMethod method,
                                const TerminalGeometry& geometry);

}  // namespace platform
