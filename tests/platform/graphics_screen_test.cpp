// The drawing layer: patterned lines, clipping, cell text, saved images and
// the compiled-in fonts.
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/font.h"

namespace {

using platform::Framebuffer;
using platform::GraphicsScreen;

struct Canvas {
  Framebuffer fb;
  GraphicsScreen screen{fb};
  explicit Canvas(int w = 640, int h = 480, int charHeight = 16) {
    fb.Resize(w, h);
    screen.SetMode(charHeight, 16);
  }
  // Columns along row y that are set, from x1 to x2.
  std::vector<int> SetInRow(int y, int x1, int x2) const {
    std::vector<int> out;
    for (int x = x1; x <= x2; ++x)
      if (fb.At(x, y) != 0) out.push_back(x);
    return out;
  }
  int CountSet() const {
    int n = 0;
    for (uint8_t p : fb.pixels) n += p != 0;
    return n;
  }
};

TEST(GraphicsScreen, PatternStartsWithBit15AtTheFirstEndpoint) {
  struct Case {
    int x1, x2;
    uint16_t pattern;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {10, 40, 0x8000, {10, 26}},    // every 16th pixel from the start
      {40, 10, 0x8000, {24, 40}},    // drawn the other way round
      {0, 7, 0xAAAA, {0, 2, 4, 6}},  // dotted
      {0, 7, 0x8888, {0, 4}},        // sparse grid pattern
      {5, 5, 0xFFFF, {5}},           // a single point
      {5, 5, 0x7FFF, {}},            // its one pixel is bit 15
      {0, 3, 0x0000, {}},            // empty pattern draws nothing
  };
  for (const Case& c : cases) {
    Canvas cv;
    cv.screen.SetColour(9);
    cv.screen.SetLinePattern(c.pattern);
    cv.screen.Line(c.x1, 5, c.x2, 5);
    EXPECT_EQ(cv.SetInRow(5, 0, 60), c.expected) << c.x1 << "->" << c.x2 << " " << c.pattern;
    EXPECT_EQ(cv.CountSet(), static_cast<int>(c.expected.size()));
  }
}

TEST(GraphicsScreen, VerticalAndDiagonalLinesAreContinuous) {
  Canvas cv;
  cv.screen.SetColour(3);
  cv.screen.Line(100, 10, 100, 30);
  for (int y = 10; y <= 30; ++y) EXPECT_EQ(cv.fb.At(100, y), 3) << y;
  EXPECT_EQ(cv.CountSet(), 21);

  Canvas d;
  d.screen.SetColour(4);
  d.screen.Line(0, 0, 20, 10);  // x-major: one pixel per column, both ends set
  EXPECT_EQ(d.CountSet(), 21);
  EXPECT_EQ(d.fb.At(0, 0), 4);
  EXPECT_EQ(d.fb.At(20, 10), 4);
  EXPECT_EQ(d.fb.At(10, 5), 4);
  for (int x = 0; x <= 20; ++x) {
    int inColumn = 0;
    for (int y = 0; y <= 10; ++y) inColumn += d.fb.At(x, y) != 0;
    EXPECT_EQ(inColumn, 1) << x;
  }
}

TEST(GraphicsScreen, ClipKeepsThePatternPhaseAndLimitsLines) {
  Canvas cv;
  cv.screen.SetClip(5, 0, 12, 479);
  cv.screen.SetLinePattern(0xAAAA);
  cv.screen.SetColour(7);
  cv.screen.Line(0, 3, 20, 3);
  EXPECT_EQ(cv.SetInRow(3, 0, 30), (std::vector<int>{6, 8, 10, 12}));

  cv.screen.SetLinePattern(0xFFFF);
  cv.screen.HorizontalLine(-100, 100, 7);
  EXPECT_EQ(cv.SetInRow(7, 0, 30), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
  cv.screen.Rectangle(0, 20, 30, 40);  // top and bottom sides cut to x 5..12, the sides outside
  EXPECT_EQ(cv.SetInRow(20, 0, 30), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(cv.fb.At(5, 30), 0);  // the left side at x = 0 lies outside
}

TEST(GraphicsScreen, FarAwayEndpointsAreSafeAndExact) {
  Canvas cv;
  cv.screen.SetColour(2);
  cv.screen.Line(-30000, 100, 30000, 100);
  EXPECT_EQ(static_cast<int>(cv.SetInRow(100, 0, 639).size()), 640);
  cv.screen.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // must not overflow
  cv.screen.Line(320, -32767, 320, 32767);
  for (int y = 0; y < 480; ++y) EXPECT_NE(cv.fb.At(320, y), 0) << y;
  // A steep line from far below the screen still passes through its true points.
  Canvas s;
  s.screen.SetColour(5);
  s.screen.Line(0, 32000, 64, 0);  // y-major; at y = 0 it is at x = 64
  EXPECT_EQ(s.fb.At(64, 0), 5);
  EXPECT_EQ(s.fb.At(63, 0), 0);
}

TEST(GraphicsScreen, TextFillsWholeCellsIgnoresTheClipAndIsKeptAsText) {
  Canvas cv(640, 480, 16);
  cv.screen.SetClip(200, 200, 300, 300);
  cv.screen.SetTextColour(14);
  cv.screen.WriteText(3, 2, "A»°²µ");
  const uint8_t* a = platform::GlyphRows(16, 'A');
  for (int r = 0; r < 16; ++r)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(cv.fb.At(16 + b, 16 + r), ((a[r] >> (7 - b)) & 1) ? 14 : 0) << r << "," << b;
  const uint8_t expected[] = {'A', 0xAF, 0xF8, 0xFD, 0xE6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cv.fb.TextAt(2 + i, 1).ch, expected[i]);
    EXPECT_EQ(cv.fb.TextAt(2 + i, 1).colour, 14);
  }
  EXPECT_EQ(cv.fb.TextAt(7, 1).ch, 0);  // nothing written there

  // A glyph overwrites its whole cell, background included.
  cv.screen.ResetClip();
  cv.screen.SetColour(9);
  cv.screen.HorizontalLine(16, 23, 20);
  cv.screen.WriteText(3, 2, " ");
  for (int x = 16; x < 24; ++x) EXPECT_EQ(cv.fb.At(x, 20), 0);

  // Off-screen cells are dropped without harm.
  cv.screen.WriteText(79, 30, "XYZ");
  cv.screen.WriteText(-5, 1, "abcdefg");
  cv.screen.WriteText(1, 31, "no");
  cv.screen.WriteText(1, 0, "no");
  EXPECT_EQ(cv.fb.TextAt(78, 29).ch, 'X');
  EXPECT_EQ(cv.fb.TextAt(0, 0).ch, 'g');
  EXPECT_EQ(cv.fb.TextAt(1, 0).ch, 0);

  cv.screen.Clear();
  EXPECT_EQ(cv.CountSet(), 0);
  EXPECT_EQ(cv.fb.TextAt(78, 29).ch, 0);
}

TEST(GraphicsScreen, SavedImageRestoresPixelsAndTextCells) {
  Canvas cv(640, 350, 14);
  cv.screen.SetTextColour(7);
  cv.screen.WriteText(1, 4, "╔═>PICK<═╗");
  cv.screen.WriteText(1, 5, "║  Mag   ║");
  const Framebuffer before = cv.fb;
  const platform::SavedImage img = cv.screen.SaveImage(0, 3 * 14, 79, 5 * 14 - 1);
  EXPECT_EQ(img.cols, 10);
  EXPECT_EQ(img.rows, 2);
  cv.screen.Clear();
  cv.screen.SetColour(12);
  cv.screen.Line(0, 100, 639, 100);
  cv.screen.Line(40, 0, 40, 349);
  cv.screen.PutImage(img);
  for (int y = 42; y < 70; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(cv.fb.At(x, y), before.At(x, y)) << x << "," << y;
  for (int c = 0; c < 10; ++c) EXPECT_EQ(cv.fb.TextAt(c, 3), before.TextAt(c, 3));
  EXPECT_EQ(cv.fb.At(100, 100), 12);  // outside the image the line stays

  // Rectangles past the screen are limited; an empty one restores nothing.
  const platform::SavedImage edge = cv.screen.SaveImage(600, 300, 9999, 9999);
  EXPECT_EQ(edge.width, 40);
  EXPECT_EQ(edge.height, 50);
  cv.screen.PutImage(edge);
  const platform::SavedImage none = cv.screen.SaveImage(700, 0, 800, 10);
  EXPECT_EQ(none.width, 0);
  cv.screen.PutImage(none);
}

// The fonts come from the console fonts by two routes (code page order and
// Unicode tables); shapes with a known form show that each route found the
// right glyphs.
TEST(Fonts, EveryHeightHasTheCodePageGlyphs) {
  for (int h : {8, 14, 16}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(platform::FontHeightFor(h), h);
    auto rows = [h](uint8_t ch) {
      const uint8_t* g = platform::GlyphRows(h, ch);
      std::vector<uint8_t> glyph(static_cast<size_t>(h));
      std::copy_n(g, glyph.size(), glyph.begin());
      return glyph;
    };
    for (uint8_t r : rows(0xDB)) EXPECT_EQ(r, 0xFF);  // full block
    for (uint8_t r : rows(' ')) EXPECT_EQ(r, 0);
    const auto bar = rows(0xB3);  // │: the same single column in every row
    for (uint8_t r : bar) EXPECT_EQ(r, bar[0]);
    EXPECT_NE(bar[0], 0);
    int fullRows = 0, emptyRows = 0;  // ─: one or two full rows, the rest empty
    for (uint8_t r : rows(0xC4)) {
      fullRows += r == 0xFF;
      emptyRows += r == 0;
    }
    EXPECT_GE(fullRows, 1);
    EXPECT_EQ(fullRows + emptyRows, h);
    // Every printable glyph, including those the programs draw, shows something.
    for (int ch = 1; ch < 255; ++ch) {
      if (ch == ' ') continue;
      int bits = 0;
      for (uint8_t r : rows(static_cast<uint8_t>(ch))) bits += r != 0;
      EXPECT_GT(bits, 0) << "glyph " << ch;
    }
    EXPECT_NE(rows('A'), rows('B'));
    EXPECT_NE(rows(0xEC), rows(0xE6));  // ∞ and µ
  }
  EXPECT_EQ(platform::FontHeightFor(10), 8);
  EXPECT_EQ(platform::FontHeightFor(0), 8);
  EXPECT_EQ(platform::FontHeightFor(99), 16);
}

}  // namespace
