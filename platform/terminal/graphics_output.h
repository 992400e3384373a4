// Drawing the graphics screen in a terminal: sixel, the kitty graphics
// protocol, or a text rendering (braille dots for lines, the graph's own text
// as text) for every other terminal.
#pragma once
#include <optional>
#include <string>

#include "platform/framebuffer.h"
#include "platform/options.h"
#include "platform/terminal/colour_codes.h"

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

// The terminal size (columns, rows) that `method` needs for `fb`: the 80 x 25
// of the text screen for sixel and kitty; for the text rendering its columns
// and 25 rows, or all its rows when it has fewer (with fewer rows than the
// graphics screen has text rows it is drawn scaled).
struct TerminalSize {
  int cols = 0, rows = 0;
};
TerminalSize GraphicsSizeNeeded(const Framebuffer& fb, GraphicsMethod method);

// Whether the terminal has the size GraphicsSizeNeeded asks for. When not,
// the terminal shows its too-small notice.
bool GraphicsFits(const Framebuffer& fb, GraphicsMethod method, const TerminalGeometry& geometry);

// The bytes that show `fb` from the terminal's top-left cell with `method`
// (Sixel, Kitty or Text). The caller has cleared the screen and positions
// nothing itself. The text rendering fills TextRenderingCols(fb) x
// TextRenderingRows(fb) cells (platform/terminal/braille.h: 80 x 30 on a
// VGA) or is scaled to the rows the geometry has; its colours are those of
// `colours`, or none at all without one (NO_COLOR).
std::string RenderGraphicsFrame(const Framebuffer& fb, GraphicsMethod method,
                                const TerminalGeometry& geometry,
                                const std::optional<terminal::ColourMode>& colours);

}  // namespace platform
