// The terminal renderings of the graphics screen: resampling, sixel, kitty
// and the braille text rendering (checked against a golden file).
#include "platform/terminal/graphics_output.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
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

TEST(GraphicsFits, TextRenderingNeedsTwentyFiveRowsAndItsColumns) {
  const Framebuffer vga = Blank(640, 480, 16), ega = Blank(640, 350, 14),
                    herc = Blank(720, 348, 14), narrow = Blank(320, 200, 8);
  using M = platform::GraphicsMethod;
  struct Case {
    const char* name;
    const Framebuffer& fb;
    M method;
    platform::TerminalGeometry g;
    bool fits;
  };
  const Case cases[] = {
      {"vga text in 80 x 25 (scaled)", vga, M::Text, {80, 25, 0, 0}, true},
      {"vga text in 80 x 24", vga, M::Text, {80, 24, 0, 0}, false},
      {"vga text in 80 x 30", vga, M::Text, {80, 30, 0, 0}, true},
      {"ega text in 80 x 25", ega, M::Text, {80, 25, 0, 0}, true},
      {"ega text in 79 x 25", ega, M::Text, {79, 25, 0, 0}, false},
      {"hercules text in 80 x 25 (cut to 80 columns)", herc, M::Text, {80, 25, 0, 0}, true},
      {"40 columns of text in 40 x 25", narrow, M::Text, {40, 25, 0, 0}, true},
      {"sixel in 80 x 25", vga, M::Sixel, {80, 25, 0, 0}, true},
      {"kitty in 80 x 24", vga, M::Kitty, {80, 24, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::GraphicsFits(c.fb, c.method, c.g), c.fits);
  }
  // What the too-small notice asks for.
  EXPECT_EQ(platform::GraphicsSizeNeeded(vga, M::Text).cols, 80);
  EXPECT_EQ(platform::GraphicsSizeNeeded(vga, M::Text).rows, 25);
  EXPECT_EQ(platform::GraphicsSizeNeeded(narrow, M::Text).cols, 40);
  EXPECT_EQ(platform::GraphicsSizeNeeded(herc, M::Kitty).rows, 25);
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

// A two-curve magnitude graph on the adapter's graphics screen.
void DrawMagnitudeGraph(graph::Graph& g) {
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
}

bool IsBraille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF;
}

// The graph's text on one row of a rendering: the braille cells blanked.
std::u32string TextOnRow(const platform::TextRendering& r, int row) {
  std::u32string s;
  for (int col = 0; col < r.cols; ++col) {
    const char32_t c = r.At(col, row).glyph;
    s += IsBraille(c) ? U' ' : c;
  }
  return s;
}

int BrailleCells(const platform::TextRendering& r, int row) {
  int n = 0;
  for (int col = 0; col < r.cols; ++col) n += IsBraille(r.At(col, row).glyph);
  return n;
}

// Where each text row of `full` stands in `small`: the first row at or
// after the previous one's that shows all of its text at its columns; -1
// when there is none (lost, or out of order).
std::vector<int> TextRowsIn(const platform::TextRendering& full,
                            const platform::TextRendering& small) {
  std::vector<int> found;
  int at = 0;
  for (int row = 0; row < full.rows; ++row) {
    const std::u32string want = TextOnRow(full, row);
    if (want.find_first_not_of(U' ') == std::u32string::npos) continue;
    auto standsOn = [&](int smallRow) {
      const std::u32string have = TextOnRow(small, smallRow);
      for (size_t col = 0; col < want.size(); ++col)
        if (want[col] != U' ' && have[col] != want[col]) return false;
      return true;
    };
    while (at < small.rows && !standsOn(at)) ++at;
    found.push_back(at < small.rows ? at : -1);
  }
  return found;
}

// The cells showing text from column `from` on.
int TextCells(const platform::TextRendering& r, size_t from = 0) {
  int n = 0;
  for (int row = 0; row < r.rows; ++row) {
    const std::u32string t = TextOnRow(r, row).substr(std::min(from, static_cast<size_t>(r.cols)));
    n += static_cast<int>(t.size() - std::count(t.begin(), t.end(), U' '));
  }
  return n;
}

// With the default adapter, plots must work in an 80 x 25 terminal: the VGA
// screen's 30 text rows drawn in 25, every text kept on a row of its own and
// in order, each scale label on its grid line, the curves in their colours.
TEST(TextRendering, VgaGraphDrawnInTwentyFiveRows) {
  platform::ScriptedBackend backend;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::VGA;
  platform::Machine machine(backend, config);
  tui::Ui ui(machine);
  graph::Graph g(ui);
  DrawMagnitudeGraph(g);
  const Framebuffer& fb = machine.Graphics();
  const platform::TextRendering full = platform::BuildTextRendering(fb, 80, 30);
  const platform::TextRendering small = platform::BuildTextRendering(fb, 80, 25);
  ASSERT_EQ(full.rows, 30);
  ASSERT_EQ(small.rows, 25);
  const std::vector<int> rows = TextRowsIn(full, small);
  ASSERT_GE(rows.size(), 12u);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(rows[i], 0) << "text row " << i << " lost or out of order";
    if (i > 0) {
      EXPECT_GT(rows[i], rows[i - 1]) << "text row " << i << " shares a row";
    }
  }
  EXPECT_EQ(TextCells(small), TextCells(full));  // nothing else became text
  EXPECT_EQ(rows.front(), 0);                    // the title stays on top

  // A scale label stands on its grid line in both renderings.
  auto labelRows = [](const platform::TextRendering& r) {
    std::vector<int> found;
    for (int row = 0; row < r.rows; ++row) {
      const std::u32string left = TextOnRow(r, row).substr(0, 6);
      if (left.find_first_of(U"0123456789") != std::u32string::npos) found.push_back(row);
    }
    return found;
  };
  const std::vector<int> fullLabels = labelRows(full), smallLabels = labelRows(small);
  ASSERT_EQ(fullLabels.size(), 9u);  // 6 dB to -18 dB
  ASSERT_EQ(smallLabels.size(), fullLabels.size());
  for (int row : fullLabels) EXPECT_GE(BrailleCells(full, row), 60) << "full row " << row;
  for (int row : smallLabels) EXPECT_GE(BrailleCells(small, row), 60) << "scaled row " << row;
  std::set<int> fullColours, smallColours;
  for (const auto& c : full.cells) fullColours.insert(c.colour);
  for (const auto& c : small.cells) smallColours.insert(c.colour);
  EXPECT_EQ(smallColours, fullColours);

  // A box of lines in consecutive rows over the graph's corner, as the PICK
  // box is: every line on a row of its own, in order.
  g.Screen().SetTextColour(7);
  for (int row = 4; row <= 12; ++row) g.Screen().WriteText(1, row, "|  line  |");
  const platform::TextRendering boxed = platform::BuildTextRendering(fb, 80, 25);
  int boxLines = 0, last = -1;
  for (int row = 0; row < boxed.rows; ++row) {
    if (TextOnRow(boxed, row).find(U"|  line  |") == std::u32string::npos) continue;
    ++boxLines;
    EXPECT_GT(row, last);
    last = row;
  }
  EXPECT_EQ(boxLines, 9) << "box lines merged or lost";
  // Only the left margin's labels whose rows the box takes may be left out:
  // every other text stays.
  const platform::TextRendering boxedFull = platform::BuildTextRendering(fb, 80, 30);
  EXPECT_EQ(TextCells(boxed, 6), TextCells(boxedFull, 6));
  EXPECT_GE(TextCells(boxed), TextCells(boxedFull) - 8);
}

// Texts of the left margin (scale labels, unit letters) stand on the row
// their screen row falls on or are left out; never moved, never sharing. Wide
// texts are all kept, in order, on rows of their own; where there are more of
// them than rows, the rendering still holds every row it can.
TEST(TextRendering, MarginTextsKeepTheirRowOrAreLeftOut) {
  struct Case {
    const char* name;
    int column;      // 1-based text column of every row's text
    int rows;        // rendering rows
    int shownTexts;  // text rows shown
  };
  const Case cases[] = {
      {"labels on all 30 rows into 25", 3, 25, 25},
      {"labels on all 30 rows into 29", 3, 29, 29},
      {"wide texts on all 30 rows into 25", 20, 25, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb = Blank(640, 480, 16);
    platform::GraphicsScreen s(fb);
    s.SetTextColour(7);
    for (int row = 1; row <= 30; ++row) {
      const std::string text = (row < 10 ? "0" : "") + std::to_string(row);
      s.WriteText(c.column, row, text);
    }
    const platform::TextRendering r = platform::BuildTextRendering(fb, 80, c.rows);
    ASSERT_EQ(r.rows, c.rows);
    int shown = 0, lastText = 0;
    for (int row = 0; row < r.rows; ++row) {
      const std::u32string t = TextOnRow(r, row);
      const size_t at = t.find_first_not_of(U' ');
      if (at == std::u32string::npos) continue;
      ++shown;
      ASSERT_EQ(at, static_cast<size_t>(c.column - 1)) << row;
      const int text = (t[at] - U'0') * 10 + (t[at + 1] - U'0');
      EXPECT_EQ(t.find_first_not_of(U' ', at + 2), std::u32string::npos) << "two texts on " << row;
      EXPECT_GT(text, lastText) << "out of order on " << row;
      lastText = text;
      if (c.shownTexts >= 0) {
        // The rendering row that holds the middle of the text's screen row.
        EXPECT_EQ(row, (2 * (text - 1) + 1) * c.rows / 60) << "moved: " << text;
      }
    }
    if (c.shownTexts >= 0) {
      EXPECT_EQ(shown, c.shownTexts);
    } else {
      EXPECT_EQ(shown, c.rows);
    }
  }
}

// The bytes of the text rendering in each colour mode, and without colour.
TEST(TextRendering, ColoursInEveryModeAndNoneWithoutAMode) {
  Framebuffer fb = Blank(640, 350, 14);
  platform::GraphicsScreen s(fb);
  s.SetColour(12);
  s.HorizontalLine(0, 15, 0);
  s.SetTextColour(14);
  s.WriteText(5, 1, "Hz");
  const platform::TextRendering r = platform::BuildTextRendering(fb, 80, 25);
  using platform::terminal::ColourMode;
  struct Case {
    const char* name;
    std::optional<ColourMode> mode;
    std::vector<std::string> present;
  };
  const std::string cube12 = std::to_string(platform::terminal::Cube256Index(12));
  const std::string cube14 = std::to_string(platform::terminal::Cube256Index(14));
  const Case cases[] = {
      {"24-bit",
       ColourMode::TrueColour,
       {"\x1b[0;48;2;0;0;0m", "\x1b[38;2;255;85;85m\u2809", "\x1b[38;2;255;255;85mHz"}},
      {"256",
       ColourMode::Cube256,
       {"\x1b[0;48;5;16m", "\x1b[38;5;" + cube12 + "m\u2809", "\x1b[38;5;" + cube14 + "mHz"}},
      {"16", ColourMode::Ansi16, {"\x1b[0;40m", "\x1b[91m\u2809", "\x1b[93mHz"}},
      {"no colour", std::nullopt, {"\x1b[0m\x1b[1;1H\u2809\u2809", "Hz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = platform::EncodeTextRendering(r, c.mode);
    for (const std::string& p : c.present) EXPECT_NE(bytes.find(p), std::string::npos) << p;
    // Every SGR sequence but the reset sets a colour.
    int colourCodes = 0;
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
      const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
      if (end != std::string::npos && bytes[end] == 'm' && bytes.substr(at, end - at) != "\x1b[0")
        ++colourCodes;
    }
    EXPECT_EQ(colourCodes > 0, c.mode.has_value());
    if (c.mode != ColourMode::TrueColour) {
      EXPECT_EQ(bytes.find("38;2;"), std::string::npos);
    }
  }
}

// A finished small graph in the text rendering, against its checked-in form.
TEST(TextRendering, EgaGraphMatchesGolden) {
  platform::ScriptedBackend backend;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::EGA;
  platform::Machine machine(backend, config);
  tui::Ui ui(machine);
  graph::Graph g(ui);
  DrawMagnitudeGraph(g);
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
  const std::string bytes =
      platform::RenderGraphicsFrame(machine.Graphics(), platform::GraphicsMethod::Text,
                                    {80, 25, 0, 0}, platform::terminal::ColourMode::TrueColour);
  EXPECT_NE(bytes.find("FREQUENCY (Hz)"), std::string::npos);
  EXPECT_NE(bytes.find("MAGNITUDE RESPONSE"), std::string::npos);
  const std::string six = platform::RenderGraphicsFrame(
      machine.Graphics(), platform::GraphicsMethod::Sixel, {80, 25, 8, 8}, std::nullopt);
  EXPECT_EQ(six.substr(0, 5), "\x1b[H\x1bP");
  // On a 25-row terminal the image leaves the last row free, so nothing scrolls.
  EXPECT_NE(six.find("\"1;1;640;192"), std::string::npos);
  EXPECT_NE(platform::RenderGraphicsFrame(machine.Graphics(), platform::GraphicsMethod::Sixel,
                                          {100, 40, 8, 8}, std::nullopt)
                .find("\"1;1;640;200"),
            std::string::npos);
}

}  // namespace
