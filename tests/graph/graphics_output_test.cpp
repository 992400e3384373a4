// The terminal renderings of the graphics screen: resampling, sixel, kitty
// and the braille text rendering (checked against a golden file).
#include "platform/terminal/graphics_output.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "platform/graphics_screen.h"
#include "platform/headless.h"
#include "platform/png.h"
#include "platform/terminal/braille.h"
#include "platform/terminal/graphics_scale.h"
#include "platform/terminal/kitty.h"
#include "platform/terminal/sixel.h"

namespace {

using platform::Framebuffer;

Framebuffer Blank(int w, int h, int charHeight = 16, int colours = 16) {
  Framebuffer fb;
  fb.Resize(w, h);
  fb.SetMode(charHeight, colours);
  return fb;
}

TEST(ScaleIndexed, ThinLinesSurviveAndRareColoursWin) {
  Framebuffer fb = Blank(640, 480);
  platform::GraphicsScreen s(fb);
  s.SetColour(7);
  for (int y = 0; y < 480; y += 40) s.HorizontalLine(0, 639, y);  // a common grid colour
  s.SetColour(12);
  s.Line(301, 0, 301, 479);  // one pixel wide, odd column
  const std::vector<uint8_t> half = platform::ScaleIndexed(fb, 320, 240);
  ASSERT_EQ(half.size(), 320u * 240u);
  for (int y = 0; y < 240; ++y) EXPECT_EQ(half[y * 320 + 150], 12) << y;  // wins over grid rows
  EXPECT_EQ(half[20 * 320 + 10], 7);
  EXPECT_EQ(half[21 * 320 + 10], 0);
  // Growing repeats pixels.
  const std::vector<uint8_t> big = platform::ScaleIndexed(fb, 1280, 960);
  EXPECT_EQ(big[5 * 1280 + 602], 12);
  EXPECT_EQ(big[5 * 1280 + 603], 12);
  EXPECT_EQ(big[5 * 1280 + 604], 0);
  EXPECT_TRUE(platform::ScaleIndexed(fb, 0, 10).empty());
  EXPECT_EQ(platform::ScaleIndexed(Framebuffer{}, 4, 4), std::vector<uint8_t>(16, 0));
}

TEST(GraphicsArea, CoversTheTextScreenCells) {
  struct Case {
    platform::TerminalGeometry g;
    int cols, rows, w, h;
  };
  const Case cases[] = {
      {{80, 25, 10, 20}, 80, 25, 800, 500},
      {{200, 60, 9, 18}, 80, 25, 720, 450},
      {{60, 20, 10, 20}, 60, 20, 600, 400},
      {{80, 25, 0, 0}, 80, 25, 640, 400},  // cell size unknown
      {{0, -3, 99999, -1}, 1, 1, 8, 16},   // nonsense from the terminal
  };
  for (const Case& c : cases) {
    const platform::GraphicsArea a = platform::GraphicsAreaFor(c.g);
    EXPECT_EQ(a.cols, c.cols);
    EXPECT_EQ(a.rows, c.rows);
    EXPECT_EQ(a.widthPx, c.w);
    EXPECT_EQ(a.heightPx, c.h);
  }
}

TEST(GraphicsFits, TextRenderingNeedsEveryGraphicsTextRow) {
  const Framebuffer vga = Blank(640, 480, 16), ega = Blank(640, 350, 14),
                    herc = Blank(720, 348, 14);
  using M = platform::GraphicsMethod;
  EXPECT_FALSE(platform::GraphicsFits(vga, M::Text, {80, 25, 0, 0}));
  EXPECT_TRUE(platform::GraphicsFits(vga, M::Text, {80, 30, 0, 0}));
  EXPECT_TRUE(platform::GraphicsFits(ega, M::Text, {80, 25, 0, 0}));
  EXPECT_TRUE(platform::GraphicsFits(herc, M::Text, {80, 25, 0, 0}));
  EXPECT_FALSE(platform::GraphicsFits(ega, M::Text, {79, 25, 0, 0}));
  EXPECT_TRUE(platform::GraphicsFits(vga, M::Sixel, {80, 25, 0, 0}));
  EXPECT_FALSE(platform::GraphicsFits(vga, M::Kitty, {80, 24, 0, 0}));
}

TEST(Sixel, DecodesBackToTheResampledScreen) {
  Framebuffer fb = Blank(64, 40, 8);
  platform::GraphicsScreen s(fb);
  s.SetColour(14);
  s.Rectangle(2, 2, 60, 37);
  s.SetColour(9);
  s.Line(0, 39, 63, 0);
  s.SetTextColour(7);
  s.WriteText(2, 2, "Hz");
  for (auto [w, h] : {std::pair{64, 40}, std::pair{100, 50}}) {
    const std::string six = platform::EncodeSixel(fb, w, h);
    ASSERT_GT(six.size(), 4u);
    EXPECT_EQ(six.substr(0, 2), "\x1bP");
    EXPECT_EQ(six.substr(six.size() - 2), "\x1b\\");
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int dw = 0, dh = 0, ncolors = 0;
    std::string copy = six;
    ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()),
                               static_cast<int>(copy.size()), &pixels, &dw, &dh, &palette, &ncolors,
                               nullptr),
              SIXEL_OK);
    ASSERT_EQ(dw, w);
    ASSERT_GE(dh, h);  // sixel bands are six rows high
    const std::vector<uint8_t> want = platform::ScaleIndexed(fb, w, h);
    // Sixel colours are percentages, so the palette comes back within a step.
    ASSERT_GE(ncolors, 15);  // up to the highest colour used
    for (int i = 0; i < ncolors; ++i) {
      const uint32_t rgb = platform::DisplayColour(fb, static_cast<uint8_t>(i));
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(palette[i * 3 + c], (rgb >> (16 - 8 * c)) & 0xFF, 2) << i;
    }
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += pixels[y * dw + x] != want[y * w + x];
    EXPECT_EQ(wrong, 0) << w << "x" << h;
    std::free(pixels);
    std::free(palette);
  }
  EXPECT_TRUE(platform::EncodeSixel(fb, 0, 10).empty());
}

TEST(Kitty, SendsThePngInChunksWithRepliesSuppressed) {
  EXPECT_EQ(platform::Base64(""), "");
  EXPECT_EQ(platform::Base64("f"), "Zg==");
  EXPECT_EQ(platform::Base64("fo"), "Zm8=");
  EXPECT_EQ(platform::Base64("foo"), "Zm9v");
  EXPECT_EQ(platform::Base64(std::string("\xff\xfe\x00\x01", 4)), "//4AAQ==");

  Framebuffer fb = Blank(640, 480);
  for (size_t i = 0; i < fb.pixels.size(); ++i)  // noisy, so the PNG spans many chunks
    fb.pixels[i] = static_cast<uint8_t>((i * 2654435761u >> 7) & 15);
  const std::string k = platform::EncodeKitty(fb, 80, 25);
  ASSERT_EQ(k.rfind("\x1b_Ga=T,f=100,q=2,C=1,c=80,r=25,m=1;", 0), 0u);
  std::string payload;
  size_t at = 0, chunks = 0;
  bool sawLast = false;
  while (at < k.size()) {
    ASSERT_EQ(k.compare(at, 3, "\x1b_G"), 0);
    const size_t semi = k.find(';', at), end = k.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string control = k.substr(at + 3, semi - at - 3);
    const std::string data = k.substr(semi + 1, end - semi - 1);
    EXPECT_LE(data.size(), 4096u);
    EXPECT_FALSE(sawLast);
    sawLast = control.find("m=0") != std::string::npos;
    payload += data;
    at = end + 2;
    ++chunks;
  }
  EXPECT_TRUE(sawLast);
  EXPECT_GT(chunks, 1u);
  EXPECT_EQ(payload, platform::Base64(platform::EncodePng(fb, 1)));
  EXPECT_TRUE(platform::EncodeKitty(Framebuffer{}, 80, 25).empty());
}

TEST(TextRendering, DotsTextAndColoursPerCell) {
  Framebuffer fb = Blank(640, 480, 16);
  platform::GraphicsScreen s(fb);
  s.SetColour(7);
  fb.Set(0, 0, 7);               // dot 1 of cell (0, 0)
  fb.Set(15, 31, 7);             // dot 8 of cell (1, 1)
  s.HorizontalLine(16, 31, 32);  // the top dot row of cells (2, 2) and (3, 2)
  fb.Set(30, 44, 12);            // dot 8 of cell (3, 2): its rare colour wins over the grey line
  s.SetTextColour(14);
  s.WriteText(5, 1, "»µ ");
  const platform::TextRendering r = platform::BuildTextRendering(fb, 80, 30);
  ASSERT_EQ(r.cols, 80);
  ASSERT_EQ(r.rows, 30);
  EXPECT_EQ(r.At(0, 0).glyph, U'\u2801');
  EXPECT_EQ(r.At(1, 1).glyph, U'\u2880');
  EXPECT_EQ(r.At(2, 2).glyph, U'\u2809');
  EXPECT_EQ(r.At(2, 2).colour, 7);
  EXPECT_EQ(r.At(3, 2).glyph, U'\u2800' + 0x09 + 0x80);
  EXPECT_EQ(r.At(3, 2).colour, 12);
  EXPECT_EQ(r.At(4, 0).glyph, U'»');
  EXPECT_EQ(r.At(5, 0).glyph, U'µ');
  EXPECT_EQ(r.At(5, 0).colour, 14);
  EXPECT_EQ(r.At(6, 0).glyph, U' ');
  EXPECT_EQ(r.At(40, 20).glyph, U' ');

  // Cut to a small terminal; an empty screen renders nothing harmful.
  EXPECT_EQ(platform::BuildTextRendering(fb, 10, 4).cells.size(), 40u);
  EXPECT_TRUE(platform::BuildTextRendering(Framebuffer{}, 80, 25).cells.empty());
  EXPECT_TRUE(platform::BuildTextRendering(fb, -5, -5).cells.empty());

  // The bytes put every row in place and the text out as UTF-8 in its colour.
  const std::string bytes =
      platform::EncodeTextRendering(r, platform::terminal::ColourMode::TrueColour);
  EXPECT_NE(bytes.find("\x1b[1;1H"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[30;1H"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[38;2;255;255;85m»µ"), std::string::npos);
  const std::string ansi = platform::EncodeTextRendering(r, platform::terminal::ColourMode::Ansi16);
  EXPECT_NE(ansi.find("\x1b[93m»µ"), std::string::npos);  // yellow is bright ANSI 3
}

// A finished small graph in the text rendering, against its checked-in form.
TEST(TextRendering, EgaGraphMatchesGolden) {
  platform::ScriptedBackend backend;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::EGA;
  platform::Machine machine(backend, config);
  tui::Ui ui(machine);
  graph::Graph g(ui);
  ASSERT_TRUE(g.EnterGraphics());
  g.DrawAxes("MAGNITUDE RESPONSE", "dB  ", graph::kScaleLevel, 2, {" A  ", " B  ", "", ""});
  graph::CurvePixels a, b;
  for (int k = 0; k < graph::kGridPoints; ++k) {
    const double f = 10.0 * std::pow(40.0, k / 64.0);  // 10 Hz to 400 Hz
    const double x = f / 40.0;
    a[k] = g.ValueToPixelY(0, 10 * std::log10(x * x * x * x / (1 + x * x * x * x)));
    b[k] = g.ValueToPixelY(0, 10 * std::log10(x * x / (1 + x * x)) - 3);
  }
  g.PlotCurves(2, {&a, &b});
  const platform::TextRendering r = platform::BuildTextRendering(machine.Graphics(), 80, 25);
  const std::string dump = platform::TextRenderingDump(r);

  const std::string path = std::string(SUITE_SOURCE_DIR) + "/tests/golden/graph_braille_ega.txt";
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << dump;
    GTEST_SKIP() << "golden file rewritten";
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path << " is missing; run with UPDATE_GOLDEN=1";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(dump, want.str());

  // Through the terminal entry point the graph's texts stay text.
  const std::string bytes = platform::RenderGraphicsFrame(
      machine.Graphics(), platform::GraphicsMethod::Text, {80, 25, 0, 0});
  EXPECT_NE(bytes.find("FREQUENCY (Hz)"), std::string::npos);
  EXPECT_NE(bytes.find("MAGNITUDE RESPONSE"), std::string::npos);
  const std::string six = platform::RenderGraphicsFrame(
      machine.Graphics(), platform::GraphicsMethod::Sixel, {80, 25, 8, 8});
  EXPECT_EQ(six.substr(0, 5), "\x1b[H\x1bP");
  // On a 25-row terminal the image leaves the last row free, so nothing scrolls.
  EXPECT_NE(six.find("\"1;1;640;192"), std::string::npos);
  EXPECT_NE(platform::RenderGraphicsFrame(machine.Graphics(), platform::GraphicsMethod::Sixel,
                                          {100, 40, 8, 8})
                .find("\"1;1;640;200"),
            std::string::npos);
}

}  // namespace
