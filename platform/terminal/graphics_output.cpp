#include "platform/terminal/graphics_output.h"

#include <algorithm>

#include "platform/terminal/braille.h"
#include "platform/terminal/kitty.h"
#include "platform/terminal/sixel.h"

namespace platform {
namespace {

// The pixel graphics cover the cells of the text screen, as the PC's
// graphics modes filled the same display as its text mode.
constexpr int kAreaCols = 80, kAreaRows = 25;
// Assumed when the terminal does not tell its cell size.
constexpr int kDefaultCellWidth = 8, kDefaultCellHeight = 16;

}  // namespace

GraphicsArea GraphicsAreaFor(const TerminalGeometry& g) {
  GraphicsArea a;
  a.cols = std::clamp(g.cols, 1, kAreaCols);
  a.rows = std::clamp(g.rows, 1, kAreaRows);
  const int cw = g.cellWidthPx > 0 && g.cellWidthPx <= 256 ? g.cellWidthPx : kDefaultCellWidth;
  const int ch = g.cellHeightPx > 0 && g.cellHeightPx <= 512 ? g.cellHeightPx : kDefaultCellHeight;
  a.widthPx = a.cols * cw;
  a.heightPx = a.rows * ch;
  return a;
}

TerminalSize GraphicsSizeNeeded(const Framebuffer& fb, GraphicsMethod method) {
  if (method == GraphicsMethod::Sixel || method == GraphicsMethod::Kitty)
    return {kAreaCols, kAreaRows};
  return {TextRenderingCols(fb), std::min(TextRenderingRows(fb), kAreaRows)};
}

bool GraphicsFits(const Framebuffer& fb, GraphicsMethod method, const TerminalGeometry& geometry) {
  const TerminalSize need = GraphicsSizeNeeded(fb, method);
  return geometry.cols >= need.cols && geometry.rows >= need.rows;
}

std::string RenderGraphicsFrame(const Framebuffer& fb, GraphicsMethod method,
                                const TerminalGeometry& geometry,
                                const std::optional<terminal::ColourMode>& colours) {
  switch (method) {
    case GraphicsMethod::Sixel: {
      const GraphicsArea a = GraphicsAreaFor(geometry);
      // A sixel image that reaches the terminal's last row leaves the cursor
      // below it and scrolls the screen: keep that row free.
      const int cellHeight = a.heightPx / a.rows;
      const int height =
          a.rows >= geometry.rows && a.rows > 1 ? a.heightPx - cellHeight : a.heightPx;
      return "\x1b[H" + EncodeSixel(fb, a.widthPx, height);
    }
    case GraphicsMethod::Kitty: {
      const GraphicsArea a = GraphicsAreaFor(geometry);
      return "\x1b[H" + EncodeKitty(fb, a.cols, a.rows);
    }
    default:
      return EncodeTextRendering(
          BuildTextRendering(fb, std::max(geometry.cols, 0), std::max(geometry.rows, 0)), colours);
  }
}

}  // namespace platform
