// The text rendering of the graphics screen for terminals without pixel
// graphics: one terminal cell per graphics text cell (or, in a terminal with
// fewer rows, the screen resampled to the rows it has); a cell holding
// graphics text shows that text, any other cell shows its lines as the 2 x 4
// Unicode braille dots of its pixels, in its line colour.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/terminal/colour_codes.h"

namespace platform {

struct TextRenderCell {
  char32_t glyph = U' ';
  uint8_t colour = 0;  // DOS colour number; 0 for an empty cell
};

struct TextRendering {
  int cols = 0, rows = 0;
  std::vector<TextRenderCell> cells;  // row by row
  const TextRenderCell& At(int col, int row) const {
    return cells[static_cast<size_t>(row) * cols + col];
  }
};

// The cells the text rendering of `fb` needs: its text columns (at most 80,
// the width the programs draw in) and text rows.
inline int TextRenderingCols(const Framebuffer& fb) {
  return fb.TextCols() < 80 ? fb.TextCols() : 80;
}
inline int TextRenderingRows(const Framebuffer& fb) {
  return fb.TextRows();
}

// The rendering of `fb` in at most maxCols x maxRows cells: columns beyond
// maxCols are cut; with fewer than TextRenderingRows(fb) rows the dots are
// resampled to the rows there are and each text row goes to its nearest row
// (moved where two would meet, while there are rows enough), but for the
// texts of a graph's left margin (its scale labels and unit letters), which
// stay on their grid lines' rows or are left out where another text has it.
// Between the texts of a row, a cell that is dark on the screen's text row
// stays clear, so nothing of a graph shows inside a box of text.
TextRendering BuildTextRendering(const Framebuffer& fb, int maxCols, int maxRows);

// The bytes that draw the rendering from the terminal's top-left cell, on
// black in the colours of `colours`; without a colour mode (NO_COLOR) in
// the terminal's own colours, with no colour codes at all.
std::string EncodeTextRendering(const TextRendering& r,
                                const std::optional<terminal::ColourMode>& colours);

// The rendering as readable text: its rows as UTF-8, a line "--", then one
// hexadecimal colour digit per cell ('.' for an empty cell).
std::string TextRenderingDump(const TextRendering& r);

}  // namespace platform
