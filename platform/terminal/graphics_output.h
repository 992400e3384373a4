// Drawing the graphics screen in a terminal: sixel, the kitty graphics
// protocol, or a text rendering (braille dots for lines, the graph's own text
// as text) for every other terminal.
#pragma once
#include <string>

#include "platform/framebuffer.h"
#include "platform/options.h"
#include "platform/terminal/renderer.h"

namespace platform {

struct TerminalGeometry {
  int cols = 80, rows = 25;               // terminal size in cells
  int cellWidthPx = 0, cellHeightPx = 0;  // pixel size of a cell; 0 when unknown
};

// Where sixel and kitty images go: the cells of the 80 x 25 text screen (as
// far as the terminal has them) and their size in pixels (8 x 16 pixel
// cells assumed when the terminal does not tell).
struct GraphicsArea {
  int cols = 0, rows = 0;
  int widthPx = 0, heightPx = 0;
};
GraphicsArea GraphicsAreaFor(const TerminalGeometry& geometry);

// Whether the terminal has the cells `method` needs for `fb`: the 80 x 25 of
// the text screen for sixel and kitty, all text cells of the graphics screen
// for the text rendering. When not, the terminal shows its too-small notice.
bool GraphicsFits(const Framebuffer& fb, GraphicsMethod method, const TerminalGeometry& geometry);

// The bytes that show `fb` from the terminal's top-left cell with `method`
// (Sixel, Kitty or Text). The caller has cleared the screen and positions
// nothing itself. The text rendering needs TextRenderingCols(fb) x
// TextRenderingRows(fb) cells (platform/terminal/braille.h: 80 x 30 on a
// VGA) and is cut to the geometry; its colours follow `colours`.
std::string RenderGraphicsFrame(const Framebuffer& fb, GraphicsMethod method,
                                const TerminalGeometry& geometry, terminal::ColourMode colours);
// The same with 24-bit colour.
std::string RenderGraphicsFrame(const Framebuffer& fb, GraphicsMethod method,
                                const TerminalGeometry& geometry);

}  // namespace platform
