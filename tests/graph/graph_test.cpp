// The graph framework on the framebuffer: geometry per adapter, pixel rows,
// the axes in their steps, curves, markers and the legend.
#include "graph/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tui/ui.h"

namespace {

using platform::AdapterKind;

// A program's machine, UI and graph framework on a headless screen.
struct Rig {
  // The order of these members matters: each object is built on the ones above it, and destruction
  // runs in reverse, so the graph goes before the UI, the UI before the machine and the machine
  // before the backend.
  platform::ScriptedBackend backend;
  platform::MachineConfig config;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<tui::Ui> ui;
  std::unique_ptr<graph::Graph> graph;

  explicit Rig(AdapterKind kind = AdapterKind::VGA) {
    // The adapter has to be in the config before the machine is built from it, which is why the
    // machine, UI and graph are created here and held by pointer.
    config.adapter = kind;
    machine = std::make_unique<platform::Machine>(backend, config);
    ui = std::make_unique<tui::Ui>(*machine);
    graph = std::make_unique<graph::Graph>(*ui);
  }
  const platform::Framebuffer& Fb() const { return machine->Graphics(); }
  std::string TextAt(int col, int row, int len) const {  // 1-based, like the plot texts
    std::string out;
    for (int i = 0; i < len; ++i) {
      // The framebuffer counts text cells from 0, hence the two subtractions. A cell holding 0
      // never received text, which differs from a written blank; the visible mark lets a test tell
      // "10 " with its trailing space from a label that is only two cells long.
      const uint8_t ch = Fb().TextAt(col - 1 + i, row - 1).ch;
      out += ch == 0 ? std::string("\xC2\xB7") : platform::Cp437ToUtf8(ch);  // · marks "no text"
    }
    return out;
  }
  // Both corners are inclusive, so a solid row from column 59 to 629 counts 571 pixels.
  int Count(uint8_t colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Fb().At(x, y) == colour;
    return n;
  }
};

// A curve with the same row at every grid point plots as a straight horizontal line, which makes
// exact pixel counts possible and leaves other rows of its colour to the markers and the legend.
graph::CurvePixels Flat(int16_t row) {
  graph::CurvePixels c;
  c.fill(row);
  return c;
}

TEST(GraphInit, GeometryFollowsTheAdapter) {
  struct Case {
    AdapterKind kind;
    int top, bottom, legendRow;
    uint16_t gridPattern;
    uint8_t frame, curve2, legend2;
    int firstLabelRow;
  };
  const Case cases[] = {
      {AdapterKind::CGA, 28, 156, 12, 0x8888, 1, 1, 7, 20},
      {AdapterKind::EGA64, 49, 273, 21, 0xAAAA, 7, 12, 12, 20},
      {AdapterKind::EGA, 49, 273, 21, 0xAAAA, 7, 12, 12, 20},
      {AdapterKind::EGAMono, 49, 273, 21, 0xAAAA, 1, 1, 7, 20},
      {AdapterKind::VGA, 40, 424, 24, 0xAAAA, 7, 12, 12, 27},
      {AdapterKind::VGAMono, 40, 424, 24, 0xAAAA, 1, 1, 7, 27},
      {AdapterKind::MCGA, 40, 424, 24, 0xAAAA, 1, 1, 7, 27},
      {AdapterKind::Hercules, 49, 273, 21, 0xAAAA, 1, 1, 7, 20},
  };
  for (const Case& c : cases) {
    Rig rig(c.kind);
    const graph::GraphGeometry& g = rig.graph->Geometry();
    SCOPED_TRACE(std::string(rig.machine->Adapter().name));
    EXPECT_TRUE(g.graphics);
    EXPECT_EQ(g.Top(), c.top);
    EXPECT_EQ(g.Bottom(), c.bottom);
    EXPECT_EQ(g.legendRow, c.legendRow);
    EXPECT_EQ(g.gridPattern, c.gridPattern);
    EXPECT_EQ(g.frameColour, c.frame);
    EXPECT_EQ(g.curveColour[2], c.curve2);
    EXPECT_EQ(g.legendColour[2], c.legend2);
    EXPECT_EQ(g.yLabelRows[0], c.firstLabelRow);
    EXPECT_EQ(g.xLabelRow, c.firstLabelRow + 1);
    EXPECT_EQ(rig.graph->FrequencyRange(), 0);
  }
  Rig vga;
  // The 65 grid points divide the 570 pixels between columns 59 and 629 into 64 steps, x[k] = 59 +
  // (570 * k >> 6). The shift drops the fraction, so steps are 8 or 9 pixels wide, and the last
  // point still lands exactly on the right edge because 570 * 64 >> 6 is 570.
  const auto& x = vga.graph->Geometry().x;
  EXPECT_EQ(x[0], 59);
  EXPECT_EQ(x[1], 67);    // 570 >> 6 = 8
  EXPECT_EQ(x[32], 344);  // 18240 >> 6 = 285
  EXPECT_EQ(x[63], 620);  // 35910 >> 6 = 561
  EXPECT_EQ(x[64], 629);
  for (int k = 1; k < 65; ++k) EXPECT_GT(x[k], x[k - 1]);
  EXPECT_EQ(vga.graph->Geometry().curveColour[1], 11);
  EXPECT_EQ(vga.graph->Geometry().curveColour[4], 14);
  EXPECT_FALSE(Rig(AdapterKind::MDA).graph->Geometry().graphics);
}

TEST(ValueToPixelY, TruncatesAndLimitsEveryValue) {
  Rig vga;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int scale;
    double value;
    int row;
  };
  // Scale 0 puts 6 at row 40 and -18 at row 424, which is 16 rows per unit. So 0.1 gives 136 - 1.6
  // = 134.4, cut to 134, and -0.1 gives 137.6, cut to 137. A value outside the scale keeps its
  // true row, as -24 does with 520, until the limit of 32767 either way; clipping to the frame is
  // left to the drawing. NaN takes the lower limit.
  const Case cases[] = {
      {0, 0, 136},        {0, 6, 40},
      {2, -180, 424},     {0, 0.1, 134},
      {0, -0.1, 137},     {1, 0, 424},
      {4, 130, 40},       {3, 12, 232},
      {0, -24, 520},      {0, 1e300, -32767},
      {0, -1e300, 32767}, {0, inf, -32767},
      {0, -inf, 32767},   {0, std::nan(""), 32767},
      {2, 180, 40},       {7, 6, 40},
      {-1, 0, 136},  // an unknown scale is read as scale 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(vga.graph->ValueToPixelY(c.scale, c.value), c.row) << c.scale << " " << c.value;
  Rig cga(AdapterKind::CGA);
  EXPECT_EQ(cga.graph->ValueToPixelY(0, 6), 28);
  EXPECT_EQ(cga.graph->ValueToPixelY(0, -18), 156);
}

TEST(DrawAxes, VgaFrameLabelsAndGrid) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  // The view is 23 characters long and has a NUL after the 18th. The title has to end at that NUL,
  // and the empty cells expected on both sides of it below prove that "junk" was not drawn.
  rig.graph->DrawAxes(std::string_view("MAGNITUDE RESPONSE\0junk", 23), "dB  ", 0, 1, {});
  const auto& fb = rig.Fb();
  // The frame spans rows 40 to 424 and columns 59 to 629, solid.
  for (int x = 59; x <= 629; ++x) {
    EXPECT_EQ(fb.At(x, 40), 7) << x;
    EXPECT_EQ(fb.At(x, 424), 7) << x;
  }
  for (int y = 40; y <= 424; ++y) {
    EXPECT_EQ(fb.At(59, y), 7) << y;
    EXPECT_EQ(fb.At(629, y), 7) << y;
  }
  EXPECT_EQ(fb.At(59, 39), 0);
  EXPECT_EQ(fb.At(59, 425), 0);
  EXPECT_EQ(fb.At(630, 200), 0);

  // Texts: unit downward from row 12, title at row 1, x labels on row 28,
  // "FREQUENCY (Hz)" on row 30, y labels from row 27 (" -18") up to row 3.
  EXPECT_EQ(rig.TextAt(1, 11, 1) + rig.TextAt(1, 12, 1) + rig.TextAt(1, 13, 1) +
                rig.TextAt(1, 14, 1) + rig.TextAt(1, 15, 1) + rig.TextAt(1, 16, 1),
            "·dB  ·");
  EXPECT_EQ(rig.TextAt(33, 1, 20), "·MAGNITUDE RESPONSE·");
  EXPECT_EQ(rig.TextAt(34, 30, 14), "FREQUENCY (Hz)");
  EXPECT_EQ(rig.TextAt(8, 28, 3), "10 ");
  EXPECT_EQ(rig.TextAt(51, 28, 3), "100");
  EXPECT_EQ(rig.TextAt(78, 28, 3), "400");
  EXPECT_EQ(rig.TextAt(3, 27, 4), " -18");
  EXPECT_EQ(rig.TextAt(3, 9, 4), "   0");
  EXPECT_EQ(rig.TextAt(3, 3, 4), "   6");
  EXPECT_EQ(fb.TextAt(2, 26).colour, 7);
  // One curve: no legend on row 2.
  for (int c = 0; c < 80; ++c) EXPECT_EQ(fb.TextAt(c, 1).ch, 0) << c;
  EXPECT_EQ(rig.Count(11, 0, 0, 639, 39), 0);

  // The 0 dB line (row 136) is solid, the other inner rows dotted; between
  // the frame and the first vertical grid line (166) only the pattern shows.
  EXPECT_EQ(rig.Count(7, 60, 136, 165, 136), 106);
  EXPECT_EQ(rig.Count(7, 60, 88, 165, 88), 53);
  EXPECT_EQ(fb.At(60, 88), 0);
  EXPECT_EQ(fb.At(61, 88), 7);
  for (int y : {184, 232, 280, 328, 376}) EXPECT_EQ(rig.Count(7, 60, y, 165, y), 53) << y;
  // Vertical grid lines dotted from the top; ticks from bottom - 7 to bottom.
  EXPECT_EQ(fb.At(166, 40), 7);
  EXPECT_EQ(fb.At(166, 41), 0);
  EXPECT_EQ(fb.At(166, 42), 7);
  EXPECT_EQ(fb.At(228, 416), 0);
  EXPECT_EQ(fb.At(228, 417), 7);
  EXPECT_EQ(fb.At(228, 418), 0);
  EXPECT_EQ(fb.At(228, 419), 7);
  for (int y : {41, 100, 300, 410, 415}) EXPECT_EQ(fb.At(228, y), 0) << y;
}

TEST(DrawAxes, ZeroLineAndGridPatternPerScaleAndAdapter) {
  {
    Rig rig;  // phase: the 0° line is y[4]
    ASSERT_TRUE(rig.graph->EnterGraphics());
    rig.graph->DrawAxes("PHASE RESPONSE", "deg ", 2, 1, {});
    // On the phase scale zero lies halfway between -180 and 180, at row (40 + 424) / 2 = 232. Row
    // 136, the solid line of the dB scale, must be an ordinary dotted row here.
    EXPECT_EQ(rig.Count(7, 60, 232, 165, 232), 106);
    EXPECT_EQ(rig.Count(7, 60, 136, 165, 136), 53);
  }
  {
    Rig rig(AdapterKind::CGA);  // 25 text rows: grid pattern 0x8888 in colour 1
    ASSERT_TRUE(rig.graph->EnterGraphics());
    rig.graph->DrawAxes("VC IMPEDANCE MAGNITUDE", "ohms", 1, 1, {});
    const auto& fb = rig.Fb();
    EXPECT_EQ(fb.width, 640);
    EXPECT_EQ(fb.height, 200);
    for (int x = 59; x <= 70; ++x) EXPECT_EQ(fb.At(x, 44), (x - 59) % 4 == 0 ? 1 : 0) << x;
    EXPECT_EQ(rig.TextAt(3, 20, 4), "   0");
    EXPECT_EQ(rig.TextAt(3, 4, 4), "  80");
    EXPECT_EQ(rig.TextAt(34, 23, 14), "FREQUENCY (Hz)");
  }
  {
    Rig rig;  // the other frequency ranges put their own labels and lines
    rig.graph->SetFrequencyRange(2);
    ASSERT_TRUE(rig.graph->EnterGraphics());
    rig.graph->DrawAxes("", "dB  ", 0, 1, {});
    EXPECT_EQ(rig.TextAt(51, 28, 3), "1k ");
    EXPECT_EQ(rig.TextAt(78, 28, 3), "20k");
    EXPECT_EQ(rig.Fb().At(180, 42), 7);
    EXPECT_EQ(rig.Fb().At(570, 417), 7);
    // Column 166 carries a full-height line in range 0, where row 42 is one of its lit dots, so a
    // dark pixel here shows that the lines of the two ranges do not mix.
    EXPECT_EQ(rig.Fb().At(166, 42), 0);
  }
}

TEST(PlotCurves, OneCurveHasNoMarkersAndNoLegend) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  rig.graph->DrawAxes("T", "dB  ", 0, 1, {"Box ", "", "", ""});
  const graph::CurvePixels c = Flat(300);
  rig.graph->PlotCurves(1, {&c});
  // The count over the whole screen equals the count on row 300 alone, so a marker or a legend
  // sample in this colour would make the two differ.
  EXPECT_EQ(rig.Count(11, 0, 0, 639, 479), 629 - 59 + 1);
  EXPECT_EQ(rig.Count(11, 59, 300, 629, 300), 571);
  for (int c2 = 0; c2 < 80; ++c2) EXPECT_EQ(rig.Fb().TextAt(c2, 1).ch, 0);
}

TEST(PlotCurves, TwoCurvesCarryPlusMarkersAndALegend) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  rig.graph->DrawAxes("T", "dB  ", 0, 2, {" A  ", " B  ", "", ""});
  const graph::CurvePixels a = Flat(200), b = Flat(300);
  rig.graph->PlotCurves(2, {&a, &b});
  const auto& g = rig.graph->Geometry();
  const auto& fb = rig.Fb();
  // Curve 1: a plain line, nothing of its colour off its row.
  EXPECT_EQ(rig.Count(11, 59, 200, 629, 200), 571);
  EXPECT_EQ(rig.Count(11, 0, 41, 639, 199) + rig.Count(11, 0, 201, 639, 423), 0);
  // Curve 2: plus signs at grid points 17, 25 and 32, nowhere else.
  std::set<int> markerColumns;
  // Row 296 is four above the curve's own row 300, where only the tips of the plus signs reach.
  // Scanning it therefore finds the marker columns without the line getting in the way.
  for (int x = 59; x <= 629; ++x)
    if (fb.At(x, 296) == 12) markerColumns.insert(x);
  EXPECT_EQ(markerColumns, (std::set<int>{g.x[17], g.x[25], g.x[32]}));
  for (int k : {17, 25, 32}) {
    EXPECT_EQ(rig.Count(12, g.x[k], 296, g.x[k], 304), 9);
    EXPECT_EQ(fb.At(g.x[k] - 1, 299), 0);
    EXPECT_EQ(fb.At(g.x[k], 295), 0);
  }
  // The legend: label 1 at column 10 then a plain line sample from column 16
  // (pixel 128); label 2 at column 25 then line, plus, line from pixel 248.
  EXPECT_EQ(rig.TextAt(10, 2, 5), " A   ");
  EXPECT_EQ(rig.TextAt(25, 2, 5), " B   ");
  EXPECT_EQ(fb.TextAt(9, 1).colour, 11);
  EXPECT_EQ(fb.TextAt(24, 1).colour, 12);
  EXPECT_EQ(rig.Count(11, 120, 24, 160, 24), 21);
  EXPECT_EQ(rig.Count(11, 128, 24, 148, 24), 21);
  // The sample is a 5-pixel line from 248 to 252, a dark pixel at 253, the 9-pixel arm of the plus
  // centred on 258, another gap and a second 5-pixel line. The upright of the plus covers rows 24
  // - 4 to 24 + 4.
  EXPECT_EQ(rig.Count(12, 240, 24, 270, 24), 5 + 9 + 5);
  EXPECT_EQ(rig.Count(12, 258, 20, 258, 28), 9);
  EXPECT_EQ(fb.At(253, 24), 0);
  EXPECT_EQ(rig.Count(12, 240, 16, 270, 19) + rig.Count(12, 240, 29, 270, 31), 0);
}

TEST(PlotCurves, FourCurvesUseTheirShapesAndColours) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  rig.graph->DrawAxes("T", "dB  ", 0, 4, {"1", "2", "3", "4"});
  const graph::CurvePixels c1 = Flat(100), c2 = Flat(180), c3 = Flat(260), c4 = Flat(340);
  rig.graph->PlotCurves(4, {&c1, &c2, &c3, &c4});
  const auto& g = rig.graph->Geometry();
  const auto& fb = rig.Fb();
  // Square of curve 3 at point 19: its top and bottom edges are 9 pixels long.
  EXPECT_EQ(rig.Count(13, g.x[19] - 4, 256, g.x[19] + 4, 256), 9);
  EXPECT_EQ(rig.Count(13, g.x[19] - 4, 264, g.x[19] + 4, 264), 9);
  // Row 258 lies between the square's top edge at 256 and the curve at 260, so a dark pixel in the
  // middle column shows that the square is hollow.
  EXPECT_EQ(fb.At(g.x[19], 258), 0);
  // Triangle of curve 4 at point 21: base at y + 4, apex at y - 4.
  EXPECT_EQ(rig.Count(14, g.x[21] - 4, 344, g.x[21] + 4, 344), 9);
  EXPECT_EQ(fb.At(g.x[21], 336), 14);
  EXPECT_EQ(fb.At(g.x[21] - 4, 336), 0);
  // Legend fields every 15 columns, in the legend colours.
  EXPECT_EQ(rig.TextAt(40, 2, 2), "3 ");
  EXPECT_EQ(rig.TextAt(55, 2, 2), "4 ");
  EXPECT_EQ(fb.TextAt(54, 1).colour, 14);
}

TEST(PlotCurves, RowsOffTheFrameAreClipped) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  rig.graph->DrawAxes("T", "dB  ", 0, 2, {"a", "b", "", ""});
  const auto& fb = rig.Fb();
  // This has to be a copy, because fb refers to the live framebuffer. DrawAxes has already drawn
  // the legend, so plotting curves that lie wholly below the frame must change nothing, including
  // the markers that the second curve would carry.
  const std::vector<uint8_t> before = fb.pixels;
  const graph::CurvePixels below = Flat(500), far = Flat(32767);
  rig.graph->PlotCurves(2, {&below, &far});
  EXPECT_EQ(fb.pixels, before);

  // A curve that leaves the frame and comes back draws only inside it.
  graph::CurvePixels wild = Flat(200);
  // Points 10 and 11 take the opposite row limits, so the segment between them spans 65534 rows,
  // more than an int16_t can hold. The counts below leave out rows 16 to 31, since the legend
  // sample there already uses the colour of curve 1.
  wild[10] = -32767;
  wild[11] = rig.graph->ValueToPixelY(0, std::nan(""));
  rig.graph->PlotCurves(1, {&wild});
  EXPECT_EQ(rig.Count(11, 0, 0, 639, 15) + rig.Count(11, 0, 32, 639, 39) +
                rig.Count(11, 0, 425, 639, 479),
            0);
  EXPECT_GT(rig.Count(11, 59, 41, 629, 423), 0);
  rig.graph->PlotCurves(3, {&wild, nullptr, nullptr});  // missing curves are skipped
  // A count above the number of curves given and a negative count have no expectation of their
  // own; the calls only have to return.
  rig.graph->PlotCurves(9, {&wild});
  rig.graph->PlotCurves(-1, {});
}

TEST(PlotCurves, TwoColourAdaptersShareColourOne) {
  for (AdapterKind kind : {AdapterKind::CGA, AdapterKind::Hercules, AdapterKind::VGAMono}) {
    Rig rig(kind);
    ASSERT_TRUE(rig.graph->EnterGraphics());
    rig.graph->DrawAxes("MAGNITUDE RESPONSE", "dB  ", 0, 3, {"Box ", "Eq  ", "Both", ""});
    const auto& g = rig.graph->Geometry();
    // With one colour shared by grid and curves, a pixel cannot be told apart by its value. Three
    // rows below a horizontal grid line, the lit pixel checked at grid point 30 does not come from
    // that line.
    const graph::CurvePixels a = Flat(static_cast<int16_t>(g.y[2] + 3)),
                             b = Flat(static_cast<int16_t>(g.y[4] + 3)),
                             c = Flat(static_cast<int16_t>(g.y[6] + 3));
    rig.graph->PlotCurves(3, {&a, &b, &c});
    std::set<int> used(rig.Fb().pixels.begin(), rig.Fb().pixels.end());
    EXPECT_EQ(used, (std::set<int>{0, 1, 7})) << rig.machine->Adapter().name;
    EXPECT_EQ(rig.Fb().TextAt(24, 1).colour, 7);
    EXPECT_EQ(rig.Fb().At(g.x[30], g.y[4] + 3), 1);
    if (kind == AdapterKind::Hercules) {
      EXPECT_EQ(rig.Fb().width, 720);
    }
  }
}

TEST(DrawMarker, LimitsAndUnknownShapes) {
  Rig rig;
  ASSERT_TRUE(rig.graph->EnterGraphics());
  auto& g = *rig.graph;
  // The markers below reach column 639 and row 479, outside the plot frame that ends at 629 and
  // 424, so the whole screen has to be open for drawing.
  g.Screen().ResetClip();
  g.DrawMarker(700, 100, 99, graph::kMarkerPlus);  // x limited to 635, colour to 15
  EXPECT_EQ(rig.Fb().At(635, 100), 15);
  EXPECT_EQ(rig.Fb().At(639, 100), 15);
  // Moving the centre to 635 lets the right arm end on the last column, 639. Two crossing arms of
  // 9 pixels share their centre, which makes 17.
  EXPECT_EQ(rig.Count(15, 0, 0, 639, 479), 17);
  g.DrawMarker(300, 476, 9, graph::kMarkerSquare);         // y past 480 - 5 becomes 480
  // Centred on row 480 the square covers rows 476 to 484, of which the screen shows 476 to 479:
  // the 9-pixel top side and three more rows of the left and right sides.
  EXPECT_EQ(rig.Count(9, 296, 476, 304, 479), 9 + 3 + 3);  // top side and the sides' tops
  EXPECT_EQ(rig.Count(9, 296, 470, 304, 475), 0);
  const std::vector<uint8_t> before = rig.Fb().pixels;
  g.DrawMarker(200, 200, 5, graph::kMarkerNone);
  g.DrawMarker(200, 200, 5, 7);
  g.DrawMarker(200, 200, 5, -3);
  EXPECT_EQ(rig.Fb().pixels, before);
  // The numbers 0 and 5 lie just outside curves 1 to 4, so no sample may appear.
  g.DrawLegendSample(0, 10);
  g.DrawLegendSample(5, 10);
  EXPECT_EQ(rig.Fb().pixels, before);
}

TEST(EnterGraphics, NoGraphicsAdapterShowsTheNoticeAndStaysInText) {
  Rig rig(AdapterKind::MDA);
  // The key is queued beforehand because the notice reads one before EnterGraphics returns;
  // KeysRead below confirms that exactly one was taken.
  rig.backend.Push(platform::keys::Char('x'));
  EXPECT_FALSE(rig.graph->EnterGraphics());
  EXPECT_FALSE(rig.machine->InGraphicsMode());
  EXPECT_EQ(rig.backend.KeysRead(), 1u);
  const platform::Screen& shown = rig.backend.LastScreen();
  std::string row10;
  for (int c = 0; c < 80; ++c) row10 += platform::Cp437ToUtf8(shown.At(c, 10).ch);
  EXPECT_NE(row10.find("Video adapter is either MDA or not "), std::string::npos) << row10;
  EXPECT_FALSE(rig.backend.LastGraphics().has_value());
}

TEST(EnterGraphics, LeavingShowsTheTextScreenAgainWithBlinkOff) {
  Rig rig;
  rig.machine->Windows().WriteAt(5, 5, "text screen");
  const platform::Screen before = rig.machine->Windows().Compose();
  ASSERT_TRUE(rig.graph->EnterGraphics());
  EXPECT_TRUE(rig.machine->InGraphicsMode());
  EXPECT_EQ(rig.Fb().width, 640);
  EXPECT_EQ(rig.Fb().TextRows(), 30);
  rig.graph->DrawAxes("T", "dB  ", 0, 1, {});
  // Blink is switched on first so that the check after LeaveGraphics can show that leaving turns
  // it off.
  rig.machine->SetBlink(true);
  rig.graph->LeaveGraphics();
  EXPECT_FALSE(rig.machine->InGraphicsMode());
  EXPECT_FALSE(rig.machine->Blink());
  EXPECT_EQ(rig.machine->Windows().Compose(), before);
  // Entering again starts from a clear screen.
  ASSERT_TRUE(rig.graph->EnterGraphics());
  EXPECT_EQ(rig.Count(0, 0, 0, 639, 479), 640 * 480);
  EXPECT_EQ(rig.Fb().TextAt(33, 0).ch, 0);
}

TEST(Graph, DrawingOutsideGraphicsModeIsHarmless) {
  for (AdapterKind kind : {AdapterKind::MDA, AdapterKind::VGA}) {
    Rig rig(kind);  // never entered graphics: the framebuffer is empty
    const graph::CurvePixels c = Flat(200);
    rig.graph->DrawAxes("T", "dB  ", 0, 4, {"a", "b", "c", "d"});
    rig.graph->PlotCurves(4, {&c, &c, &c, &c});
    rig.graph->DrawMarker(10, 10, 3, graph::kMarkerTriangle);
    // Saving from an empty framebuffer and putting the result back must work as a pair, without
    // creating any pixels.
    rig.graph->Screen().PutImage(rig.graph->Screen().SaveImage(0, 0, 79, 100));
    EXPECT_TRUE(rig.Fb().pixels.empty());
    EXPECT_EQ(rig.graph->SavePlot("M"), "");
  }
}

}  // namespace
