// The drawing layer of the graphics screen: patterned lines, rectangles, a
// clipping rectangle, text at character cells and saved images, drawn into a
// framebuffer. The current colours, line pattern and clipping rectangle are
// the layer's state and survive from one graph to the next.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"

namespace platform {

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive corners
};

// A saved rectangle of the screen: its pixels and the text cells it covers whole.
struct SavedImage {
  PixelRect rect;  // limited to the screen; empty when width or height is 0
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int col1 = 0, row1 = 0, cols = 0, rows = 0;  // text cells wholly inside the rectangle
  std::vector<TextCell> cells;
};

inline constexpr uint16_t kSolidLine = 0xFFFF;

class GraphicsScreen {
 public:
  explicit GraphicsScreen(Framebuffer& fb) : fb_(fb) {}

  Framebuffer& Buffer() { return fb_; }
  const Framebuffer& Buffer() const { return fb_; }

  // Prepares a freshly sized framebuffer for the mode: text cells of
  // `charHeight` pixels, `colours` colours, everything cleared.
  void SetMode(int charHeight, int colours);

  void SetColour(uint8_t colour) { colour_ = colour & 0x0F; }
  uint8_t Colour() const { return colour_; }
  void SetTextColour(uint8_t colour) { textColour_ = colour & 0x0F; }
  uint8_t TextColour() const { return textColour_; }
  // Set bit = pixel drawn; bit 15 falls on each line's first endpoint.
  void SetLinePattern(uint16_t pattern) { pattern_ = pattern; }
  uint16_t LinePattern() const { return pattern_; }
  // Lines and rectangles draw only inside this rectangle (inclusive corners);
  // text and images are not clipped.
  void SetClip(int x1, int y1, int x2, int y2) { clip_ = {x1, y1, x2, y2}; }
  void ResetClip() { clip_ = kNoClip; }
  PixelRect Clip() const { return clip_; }

  // Every pixel 0 and the text layer empty.
  void Clear();
  // A straight line from (x1, y1) to (x2, y2), both ends included, in the
  // current colour and pattern.
  void Line(int x1, int y1, int x2, int y2);
  // A solid line along row y from x1 to x2, clipped.
  void HorizontalLine(int x1, int x2, int y);
  // The outline of the rectangle, each side a patterned line.
  void Rectangle(int x1, int y1, int x2, int y2);

  // Writes UTF-8 text from the 1-based character cell (col, row) rightward in
  // the text colour; each glyph fills its whole cell (background 0). Cells
  // past the screen's edge are dropped.
  void WriteText(int col, int row, std::string_view utf8);
  void WriteTextCp437(int col, int row, std::string_view bytes);

  SavedImage SaveImage(int x1, int y1, int x2, int y2) const;
  // Puts a saved image back where it was taken.
  void PutImage(const SavedImage& image);

 private:
  static constexpr PixelRect kNoClip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  void WriteGlyph(int col, int row, uint8_t ch);
  PixelRect EffectiveClip() const;

  Framebuffer& fb_;
  uint8_t colour_ = 15;
  uint8_t textColour_ = 7;
  uint16_t pattern_ = kSolidLine;
  PixelRect clip_ = kNoClip;
};

}  // namespace platform
