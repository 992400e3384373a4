#include "platform/graphics_screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/font.h"

namespace platform {
namespace {

// Coordinates are limited to this magnitude before any arithmetic, so the
// products in the line stepping always fit in 64 bits.
constexpr int64_t kCoordLimit = int64_t{1} << 24;

int64_t LimitCoord(int v) {
  return std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit);
}

}  // namespace

void GraphicsScreen::SetMode(int charHeight, int colours) {
  fb_.SetMode(charHeight, colours);
  Clear();
}

PixelRect GraphicsScreen::EffectiveClip() const {
  return {std::max(clip_.x1, 0), std::max(clip_.y1, 0), std::min(clip_.x2, fb_.width - 1),
          std::min(clip_.y2, fb_.height - 1)};
}

void GraphicsScreen::Clear() {
  std::fill(fb_.pixels.begin(), fb_.pixels.end(), uint8_t{0});
  std::fill(fb_.text.begin(), fb_.text.end(), TextCell{});
}

// Steps along the major axis one pixel at a time; pixel i of the line is
// drawn when pattern bit (15 - i mod 16) is set. The minor coordinate is the
// exact line position rounded half away from the start, as Bresenham's
// algorithm gives it. Only the steps inside the clip are visited, so even a
// line with far-away endpoints costs at most a screen's width of steps.
void GraphicsScreen::Line(int x1i, int y1i, int x2i, int y2i) {
  const PixelRect c = EffectiveClip();
  if (c.x1 > c.x2 || c.y1 > c.y2 || pattern_ == 0) return;
  const int64_t x1 = LimitCoord(x1i), y1 = LimitCoord(y1i), x2 = LimitCoord(x2i),
                y2 = LimitCoord(y2i);
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const int64_t smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
  const int64_t dmaj = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
  const int64_t majLo = xMajor ? c.x1 : c.y1, majHi = xMajor ? c.x2 : c.y2;
  const int64_t minLo = xMajor ? c.y1 : c.x1, minHi = xMajor ? c.y2 : c.x2;

  // Steps i in [0, dmaj] whose major coordinate lies inside the clip.
  int64_t iFrom = 0, iTo = dmaj;
  if (smaj > 0) {
    iFrom = std::max(iFrom, majLo - major0);
    iTo = std::min(iTo, majHi - major0);
  } else {
    iFrom = std::max(iFrom, major0 - majHi);
    iTo = std::min(iTo, major0 - majLo);
  }
  for (int64_t i = iFrom; i <= iTo; ++i) {
    if (((pattern_ >> (15 - (i & 15))) & 1) == 0) continue;
    const int64_t off = dmaj == 0 ? 0 : (2 * i * dmin + dmaj) / (2 * dmaj);
    const int64_t minor = minor0 + smin * off;
    if (minor < minLo || minor > minHi) continue;
    const int64_t major = major0 + smaj * i;
    const int x = static_cast<int>(xMajor ? major : minor);
    const int y = static_cast<int>(xMajor ? minor : major);
    fb_.Set(x, y, colour_);
  }
}

void GraphicsScreen::HorizontalLine(int x1, int x2, int y) {
  const PixelRect c = EffectiveClip();
  if (y < c.y1 || y > c.y2) return;
  const int from = std::max(std::min(x1, x2), c.x1), to = std::min(std::max(x1, x2), c.x2);
  for (int x = from; x <= to; ++x) fb_.Set(x, y, colour_);
}

void GraphicsScreen::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void GraphicsScreen::WriteGlyph(int col, int row, uint8_t ch) {
  if (!fb_.TextInside(col, row)) return;
  fb_.SetText(col, row, {ch == 0 ? uint8_t{' '} : ch, textColour_});
  const uint8_t* rows = GlyphRows(fb_.charHeight, ch);
  const int glyphHeight = FontHeightFor(fb_.charHeight);
  const int x0 = col * kTextCellWidth, y0 = row * fb_.charHeight;
  for (int r = 0; r < fb_.charHeight && y0 + r < fb_.height; ++r) {
    const uint8_t bits = r < glyphHeight ? rows[r] : 0;
    for (int b = 0; b < kTextCellWidth && x0 + b < fb_.width; ++b)
      fb_.Set(x0 + b, y0 + r, ((bits >> (7 - b)) & 1) ? textColour_ : uint8_t{0});
  }
}

void GraphicsScreen::WriteTextCp437(int col, int row, std::string_view bytes) {
  if (row < 1 || row > fb_.TextRows()) return;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int64_t c = int64_t{col} - 1 + static_cast<int64_t>(i);
    if (c >= fb_.TextCols()) break;
    if (c >= 0) WriteGlyph(static_cast<int>(c), row - 1, static_cast<uint8_t>(bytes[i]));
  }
}

void GraphicsScreen::WriteText(int col, int row, std::string_view utf8) {
  WriteTextCp437(col, row, Utf8ToCp437(utf8));
}

SavedImage GraphicsScreen::SaveImage(int x1, int y1, int x2, int y2) const {
  SavedImage img;
  img.rect = {std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
              std::min(std::max(x1, x2), fb_.width - 1),
              std::min(std::max(y1, y2), fb_.height - 1)};
  img.width = std::max(img.rect.x2 - img.rect.x1 + 1, 0);
  img.height = std::max(img.rect.y2 - img.rect.y1 + 1, 0);
  if (img.width == 0 || img.height == 0) {
    img.width = img.height = 0;
    return img;
  }
  img.pixels.reserve(static_cast<size_t>(img.width) * img.height);
  for (int y = img.rect.y1; y <= img.rect.y2; ++y)
    for (int x = img.rect.x1; x <= img.rect.x2; ++x) img.pixels.push_back(fb_.At(x, y));
  // Cells wholly inside: first cell starting at or after x1/y1, last ending at or before x2/y2.
  const int h = fb_.charHeight;
  img.col1 = (img.rect.x1 + kTextCellWidth - 1) / kTextCellWidth;
  img.row1 = (img.rect.y1 + h - 1) / h;
  const int colEnd = (img.rect.x2 + 1) / kTextCellWidth, rowEnd = (img.rect.y2 + 1) / h;
  img.cols = std::max(std::min(colEnd, fb_.TextCols()) - img.col1, 0);
  img.rows = std::max(std::min(rowEnd, fb_.TextRows()) - img.row1, 0);
  for (int r = 0; r < img.rows; ++r)
    for (int c = 0; c < img.cols; ++c) img.cells.push_back(fb_.TextAt(img.col1 + c, img.row1 + r));
  return img;
}

void GraphicsScreen::PutImage(const SavedImage& img) {
  if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) return;
  size_t i = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x, ++i)
      if (fb_.Inside(img.rect.x1 + x, img.rect.y1 + y))
        fb_.Set(img.rect.x1 + x, img.rect.y1 + y, img.pixels[i]);
  if (img.cells.size() != static_cast<size_t>(img.cols) * img.rows) return;
  i = 0;
  for (int r = 0; r < img.rows; ++r)
    for (int c = 0; c < img.cols; ++c, ++i)
      if (fb_.TextInside(img.col1 + c, img.row1 + r))
        fb_.SetText(img.col1 + c, img.row1 + r, img.cells[i]);
}

}  // namespace platform
