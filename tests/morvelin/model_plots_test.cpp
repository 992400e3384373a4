// The plot command's graphs built from the computed curves: titles, units,
// scales, legends, reference lines and the large-signal curves, for one and
// several systems.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/grid.h"
#include "graph/graph.h"
#include "morvelin/plots.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/morvelin/model_support.h"
#include "tui/ui.h"

namespace morvelin {
namespace {

using testing::Air;
using testing::Displayed;
using testing::DisplayedDefault;

// Fixture with a scripted keyboard, a headless machine and a graph on top of it. Rows and Flat
// turn expected values into pixel rows through g_, so a test can compare a whole curve of a plan
// for equality, without a tolerance for each point.
class MorvelinPlots : public ::testing::Test {
 protected:
  // Each of these four members is constructed from the one before it. Members are initialised in
  // declaration order, so reordering them would hand a constructor an object that does not exist
  // yet.
  platform::ScriptedBackend keys_;
  platform::Machine machine_{keys_, {}};
  tui::Ui ui_{machine_};
  graph::Graph g_{ui_};

  // All four slots as given, A first.
  static std::array<SystemSlot, 4> Slots(const SystemSlot& a, const SystemSlot& b = kDefaultSystem,
                                         const SystemSlot& c = kDefaultSystem,
                                         const SystemSlot& d = kDefaultSystem) {
    // The position in the array is the slot's bit in the set number passed to EvaluatePlot: bit 0
    // is A, bit 3 is D. Slots a test does not name hold kDefaultSystem.
    return {a, b, c, d};
  }

  // Expected pixel rows of a curve on the given scale. Linear quantities computed per volt take
  // the drive voltage as factor; decibel curves take 20·log10 of it as offset, because a gain in
  // voltage is a sum in decibels.
  graph::CurvePixels Rows(int scale, const core::GridArray& values, double factor = 1.0,
                          double offset = 0.0) const {
    graph::CurvePixels rows{};
    for (size_t k = 0; k < rows.size(); ++k)
      rows[k] = g_.ValueToPixelY(scale, values[k] * factor + offset);
    return rows;
  }
  // Whether any text row of the graphics screen holds `text`.
  static bool GraphicsShowsIn(const platform::Machine& machine, std::string_view text) {
    // The cells are rebuilt into one string per text row and searched row by row, so a text that
    // ran over two rows would not be found.
    const platform::Framebuffer& fb = machine.Graphics();
    for (int row = 0; row < fb.TextRows(); ++row) {
      std::string line;
      for (int col = 0; col < fb.TextCols(); ++col) {
        const uint8_t ch = fb.TextAt(col, row).ch;
        // Cells never written hold 0; as spaces they keep the columns aligned and let a title with
        // blanks in it match.
        line += ch == 0 ? ' ' : static_cast<char>(ch);
      }
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Expected rows of a horizontal reference line, such as the coil resistance or the excursion
  // limit: the same row at every grid point.
  graph::CurvePixels Flat(int scale, double value) const {
    graph::CurvePixels rows{};
    rows.fill(g_.ValueToPixelY(scale, value));
    return rows;
  }
};

TEST_F(MorvelinPlots, PickBoxLinesAndKeys) {
  const char* expected[] = {"╔═>PICK<═╗", "║  Mag   ║", "║ Phase  ║", "║ vc mAg ║", "║ vc pHs ║",
                            "║ Spl    ║", "║ Dr exc ║", "║ Ln vel ║", "║  Quit  ║", "╚════════╝"};
  // The sizes must agree before the loop, which indexes PickLines by the expected table.
  ASSERT_EQ(PickLines().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(PickLines()[i].text, expected[i]);
  const std::bitset<256> keys = PickKeys();
  // Eight letters in both cases make 16 keys. The count together with the membership test below
  // pins the set exactly, so no further key can slip in.
  EXPECT_EQ(keys.count(), 16u);
  for (char c : std::string("ADHLMPQSadhlmpqs")) EXPECT_TRUE(keys.test(static_cast<uint8_t>(c)));
  EXPECT_EQ(Program::Screen().pickPlace.firstRow, 4);
  EXPECT_EQ(Program::Screen().pickPlace.column, 1);
  EXPECT_EQ(Program::Screen().pickPlace.imageRight, 79);
}

// One system: every key's title, unit, scale and curves.
TEST_F(MorvelinPlots, OneSystemGraphs) {
  SystemSlot b = DisplayedDefault();
  // An equalizer order other than zero makes the M and P graphs hold three curves: line, equalizer
  // and total.
  b.eq.EqOrder = 2;
  const auto slots = Slots(kDefaultSystem, b);
  // Set 2 has only bit 1 on, so slot B alone is evaluated and its curves stand at index 0, not at
  // index 1.
  const PlotData data = box::EvaluatePlot<Program>(2, slots, Air());
  ASSERT_EQ(data.systems.size(), 1u);
  const SystemCurves& c = data.curves[0];
  // 100 W into 5.27 ohms is √527 ≈ 22.96 V, which is about 27.2 dB above 1 V.
  const double V = std::sqrt(100.0 * 5.27);
  const double level = 20.0 * std::log10(V);
  struct Case {
    char key;
    const char* title;
    const char* unit;
    int scale;
    std::vector<graph::CurvePixels> curves;
    // Only the labels listed here are compared; an empty list leaves the legend of that graph
    // unchecked, as for H and L.
    std::vector<std::string_view> labels;
  };
  // The system's own curves come first and the reference line last: 5.27 ohms for A, the slot's
  // Sns for S and 4 mm for D. Excursion and air speed share scale 3, both phase graphs share scale
  // 2.
  const Case cases[] = {
      {'M',
       "System B: MAGNITUDE RESPONSE",
       "dB  ",
       0,
       {Rows(0, c.values[kLineMag]), Rows(0, c.values[kEqMag]), Rows(0, c.values[kTotalMag])},
       {"Box ", "Eq  ", "Both"}},
      {'P',
       "System B: PHASE RESPONSE",
       "deg ",
       2,
       {Rows(2, c.values[kLinePhase]), Rows(2, c.values[kEqPhase]), Rows(2, c.values[kTotalPhase])},
       {"Box ", "Eq  ", "Both"}},
      {'A',
       "System B: VC IMPEDANCE MAGNITUDE",
       "ohms",
       1,
       {Rows(1, c.values[kImpedanceMag]), Flat(1, 5.27)},
       {"B", "RE  "}},
      {'H', "System B: VC IMPEDANCE PHASE", "deg ", 2, {Rows(2, c.values[kImpedancePhase])}, {}},
      {'S',
       "System B: SPL @ 1m and 100.0 W",
       "dB  ",
       4,
       {Rows(4, c.splPerVolt, 1.0, level), Flat(4, b.Sns)},
       {"B", "Sns "}},
      {'D',
       "System B: DRIVER EXCURSION @ 100.0 W",
       "mm  ",
       3,
       {Rows(3, c.excursionPerVolt, V), Flat(3, 4.0)},
       {"B", "xmax"}},
      {'L', "System B: LINE AIR SPEED @ 100.0 W", "%c  ", 3, {Rows(3, c.exitSpeedPerVolt, V)}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    // The drive voltage and the power text are separate arguments: the voltage scales the curves,
    // the text goes into the title as it is.
    const auto plan = box::BuildGraph<Program>(g_, data, k.key, V, "100.0");
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->title, k.title);
    EXPECT_EQ(plan->unit, k.unit);
    EXPECT_EQ(plan->scale, k.scale);
    // A wrong count ends the test here, before the loop compares curves the plan does not have.
    ASSERT_EQ(plan->curveCount, static_cast<int>(k.curves.size()));
    for (size_t i = 0; i < k.curves.size(); ++i) EXPECT_EQ(plan->curves[i], k.curves[i]) << i;
    for (size_t i = 0; i < k.labels.size(); ++i) EXPECT_EQ(plan->labels[i], k.labels[i]) << i;
  }
  // Keys without a graph give no plan. Q is among them although the pick box accepts it, so a
  // caller has to test the result before using it.
  for (char key : {'Q', 'X', 'R', 'V'})
    EXPECT_FALSE(box::BuildGraph<Program>(g_, data, key, V, "100.0"));
}

// Without an equalizer one system's response graphs hold the line system alone.
TEST_F(MorvelinPlots, OneSystemWithoutEqualizerHasOneResponseCurve) {
  const auto slots = Slots(DisplayedDefault());
  const PlotData data = box::EvaluatePlot<Program>(1, slots, Air());
  for (char key : {'M', 'P'}) {
    SCOPED_TRACE(key);
    // 10 V into 5.27 ohms is 18.97 W, hence the text 19.0.
    const auto plan = box::BuildGraph<Program>(g_, data, key, 10.0, "19.0");
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->curveCount, 1);
    const int scale = key == 'M' ? 0 : 2;
    EXPECT_EQ(plan->curves[0],
              Rows(scale, data.curves[0].values[key == 'M' ? kLineMag : kLinePhase]));
  }
}

// Several systems: one curve each in set order, letters as legend, no
// prefix, no reference lines, the total response.
TEST_F(MorvelinPlots, SeveralSystemsOneCurveEach) {
  SystemSlot a = DisplayedDefault();
  // The equalizer on A makes its total response differ from its line response, so the M and P
  // cases show that the total is the one plotted.
  a.eq.EqOrder = 3;
  SystemSlot d = DisplayedDefault();
  d.Flare = 3.0;
  const auto slots = Slots(a, kDefaultSystem, kDefaultSystem, d);
  // Set 9 is binary 1001, slots A and D. The curves follow the list {0, 3} by position, so D's
  // curves are data.curves[1].
  const PlotData data = box::EvaluatePlot<Program>(9, slots, Air());
  ASSERT_EQ(data.list, (std::vector<int>{0, 3}));
  const double V = 12.0;
  struct Case {
    char key;
    const char* title;
    int scale;
    // Builds the expected rows from the curves of either system, so one entry covers both A and D.
    std::function<graph::CurvePixels(const SystemCurves&)> curve;
  };
  const Case cases[] = {
      {'M', "MAGNITUDE RESPONSE", 0,
       [&](const SystemCurves& c) { return Rows(0, c.values[kTotalMag]); }},
      {'P', "PHASE RESPONSE", 2,
       [&](const SystemCurves& c) { return Rows(2, c.values[kTotalPhase]); }},
      {'A', "VC IMPEDANCE MAGNITUDE", 1,
       [&](const SystemCurves& c) { return Rows(1, c.values[kImpedanceMag]); }},
      {'H', "VC IMPEDANCE PHASE", 2,
       [&](const SystemCurves& c) { return Rows(2, c.values[kImpedancePhase]); }},
      {'S', "SPL @ 1m and 20.5 W", 4,
       [&](const SystemCurves& c) { return Rows(4, c.splPerVolt, 1.0, 20.0 * std::log10(V)); }},
      {'D', "DRIVER EXCURSION @ 20.5 W", 3,
       [&](const SystemCurves& c) { return Rows(3, c.excursionPerVolt, V); }},
      {'L', "LINE AIR SPEED @ 20.5 W", 3,
       [&](const SystemCurves& c) { return Rows(3, c.exitSpeedPerVolt, V); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    // 12 V into 5.27 ohms would be about 27.3 W, yet the titles must say 20.5: the text is not
    // recomputed from the voltage.
    const auto plan = box::BuildGraph<Program>(g_, data, k.key, V, "20.5");
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->title, k.title);
    EXPECT_EQ(plan->scale, k.scale);
    ASSERT_EQ(plan->curveCount, 2);
    EXPECT_EQ(plan->labels[0], "A");
    EXPECT_EQ(plan->labels[1], "D");
    EXPECT_EQ(plan->curves[0], k.curve(data.curves[0]));
    EXPECT_EQ(plan->curves[1], k.curve(data.curves[1]));
  }
}

TEST_F(MorvelinPlots, DrivePowerAndResistance) {
  struct Case {
    const char* name;
    uint8_t set;
    double power;
    double resistance;
  };
  SystemSlot a = kDefaultSystem;
  SystemSlot b = kDefaultSystem;
  b.driver.PE = 60.0;
  b.driver.RE = 6.0;
  SystemSlot c = kDefaultSystem;
  // NaN stands for a damaged entry. Every comparison with it is false, so the choice of the
  // smaller or larger rating has to let a real number win over it.
  c.driver.PE = std::numeric_limits<double>::quiet_NaN();
  c.driver.RE = std::numeric_limits<double>::quiet_NaN();
  const auto slots = Slots(a, b, c);
  // Set 3 takes A and B: the smaller power, 60 of 100 and 60, goes with the larger resistance, 6
  // of 5.27 and 6. Set 5 takes A and C, where C's NaN must not displace A's values.
  const Case cases[] = {
      {"one system", 1, 100.0, 5.27},
      {"PE 100 and 60, RE 5.27 and 6", 3, 60.0, 6.0},
      {"a damaged rating loses against a number", 5, 100.0, 5.27},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const box::DriveBasis basis = box::EvaluatePlot<Program>(k.set, slots, Air()).basis;
    // Exact equality holds because the basis is picked from the slots and not calculated.
    EXPECT_EQ(basis.power, k.power);
    EXPECT_EQ(basis.resistance, k.resistance);
  }
  // The voltage that follows from the second case: √360 ≈ 18.974 V.
  EXPECT_NEAR(std::sqrt(60.0 * 6.0), 18.974, 0.001);
}

// At the default driver's rating (100 W into 5.27 ohms) the SPL curve lies
// 20·log10(√527) ≈ 27.2 dB above the level for 1 V.
TEST_F(MorvelinPlots, SplAtRatedPowerLiesTwentySevenDecibelsAboveOneVolt) {
  const auto slots = Slots(DisplayedDefault());
  const PlotData data = box::EvaluatePlot<Program>(1, slots, Air());
  const double V = std::sqrt(100.0 * 5.27);
  EXPECT_NEAR(20.0 * std::log10(V), 27.22, 0.005);
  const auto at1V = box::BuildGraph<Program>(g_, data, 'S', 1.0, "1.9");
  const auto atPE = box::BuildGraph<Program>(g_, data, 'S', V, "100.0");
  ASSERT_TRUE(at1V && atPE);
  // On the 50-130 dB scale 27.2 dB are about a third of the frame.
  const double perDb = (g_.Geometry().Bottom() - g_.Geometry().Top()) / 80.0;
  // Every eighth grid point is enough, since a change of voltage shifts the whole curve by one
  // amount.
  for (size_t k = 0; k < core::kGridPoints; k += 8) {
    SCOPED_TRACE(k);
    // Rows count downwards, so the louder curve has the smaller row and the difference is
    // positive. Both rows are whole pixels, which can move the difference by up to one.
    EXPECT_NEAR(at1V->curves[0][k] - atPE->curves[0][k], 27.22 * perDb, 1.0);
  }
}

// A slot never displayed plots with the derived values it holds, the Sns
// line included.
TEST_F(MorvelinPlots, StoredDerivedValuesAreUsedAsTheyStand) {
  // A and B start from the same default entries, but only B went through Displayed, so their
  // derived values differ.
  const auto slots = Slots(kDefaultSystem, DisplayedDefault());
  const PlotData stored = box::EvaluatePlot<Program>(1, slots, Air());
  const PlotData shown = box::EvaluatePlot<Program>(2, slots, Air());
  EXPECT_NE(stored.curves[0].values[kImpedanceMag], shown.curves[0].values[kImpedanceMag]);
  const auto plan = box::BuildGraph<Program>(g_, stored, 'S', 1.0, "1.9");
  ASSERT_TRUE(plan.has_value());
  // With one system the second curve of S is the Sns line; 88.3 is the value stored in the slot.
  EXPECT_EQ(plan->curves[1], Flat(4, 88.3));
}

TEST_F(MorvelinPlots, NoticeAroundEachSystemsCurves) {
  const auto slots = Slots(kDefaultSystem);
  std::string calls;
  const PlotData data =
      box::EvaluatePlot<Program>(15, slots, Air(), [&](bool show) { calls += show ? "+" : "-"; });
  // Set 15 selects all four slots. The notice goes on and off once for each, in strict
  // alternation, and is off at the end.
  EXPECT_EQ(calls, "+-+-+-+-");
  EXPECT_EQ(data.systems.size(), 4u);
  // An empty set is no error: it yields no systems, and then even a valid key such as M gives no
  // plan.
  EXPECT_TRUE(box::EvaluatePlot<Program>(0, slots, Air()).systems.empty());
  EXPECT_FALSE(
      box::BuildGraph<Program>(g_, box::EvaluatePlot<Program>(0, slots, Air()), 'M', 1.0, "1.0"));
}

// A system whose entries leave the arithmetic plots nothing inside the
// frame, and the others plot as usual.
TEST_F(MorvelinPlots, CurvesOutsideTheArithmeticStayOutsideTheFrame) {
  SystemSlot broken = DisplayedDefault();
  broken.cL = 0.0;
  // Displayed runs again after cL is cleared, so the derived values also come from the broken
  // entry.
  broken = Displayed(broken);
  const auto slots = Slots(DisplayedDefault(), broken);
  const PlotData data = box::EvaluatePlot<Program>(3, slots, Air());
  for (char key : {'M', 'P', 'A', 'H', 'S', 'D', 'L'}) {
    SCOPED_TRACE(key);
    const auto plan = box::BuildGraph<Program>(g_, data, key, 10.0, "19.0");
    ASSERT_TRUE(plan.has_value());
    // With two systems each graph has one curve per system, so curves[1] belongs to the broken
    // slot B. Each of its rows must lie above the top or below the bottom of the frame.
    for (int16_t row : plan->curves[1]) {
      EXPECT_TRUE(row < g_.Geometry().Top() || row > g_.Geometry().Bottom()) << row;
    }
    // One row inside the frame is enough to show that the intact system is still drawn.
    int inside = 0;
    for (int16_t row : plan->curves[0])
      inside += row >= g_.Geometry().Top() && row <= g_.Geometry().Bottom();
    EXPECT_GT(inside, 0);
  }
}

// The whole command: the Watts prompt offers the rating (or the fallback for
// a rating the field cannot hold), the graph of the key is drawn with the
// accepted power in its title, and Q goes back to the text screen.
TEST_F(MorvelinPlots, WholeCommandFromThePromptToTheGraph) {
  struct Case {
    const char* name;
    uint8_t set;
    double PE;
    char key;
    const char* title;
  };
  const Case cases[] = {
      {"one system at its rating", 1, 100.0, 'l', "System A: LINE AIR SPEED @ 100.0 W"},
      {"two systems at the smaller rating", 3, 60.0, 'd', "DRIVER EXCURSION @ 60.0 W"},
      {"a damaged rating offers the fallback", 1, std::numeric_limits<double>::quiet_NaN(), 's',
       "System A: SPL @ 1m and 1.0 W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own machine instead of the fixture's, so neither the screen mode nor
    // unread keys carry over from the case before.
    platform::ScriptedBackend keys;
    platform::Machine machine(keys, {});
    tui::Ui ui(machine);
    graph::Graph g(ui);
    SystemSlot a = DisplayedDefault();
    // With two systems A keeps its default rating of 100 W and only B gets 60 W, so the prompt has
    // to offer the smaller one.
    if (c.set == 1) a.driver.PE = c.PE;
    SystemSlot b = DisplayedDefault();
    b.driver.PE = c.PE;
    const auto slots = Slots(a, b);
    const box::WattsDef watts{
        .window = {.x1 = 53, .y1 = 12, .x2 = 72, .y2 = 12, .fg = 14, .bg = 4}};
    int notices = 0;
    // Only the switching on is counted, which gives one per evaluated system.
    const auto notice = [&](bool show) { notices += show ? 1 : 0; };
    // Accept the offered power, draw the graph, then the keys run out while it
    // is on the screen.
    keys.Push(platform::keys::Enter).Type(std::string(1, c.key));
    // The exception is the way to stop with the graph still up: the script has no key left when
    // the graph waits for one, so the mode and the title can be examined.
    EXPECT_THROW(box::PlotSystems<Program>(ui, g, watts, notice, c.set, slots, Air()),
                 platform::KeysExhausted);
    EXPECT_TRUE(machine.InGraphicsMode());
    EXPECT_TRUE(GraphicsShowsIn(machine, c.title));
    // Checked before the second run, which goes on counting in the same variable.
    EXPECT_EQ(notices, c.set == 1 ? 1 : 2);
    // Another graph, then Q: back on the text screen.
    keys.Push(platform::keys::Enter).Type(std::string(1, c.key)).Type(" q");
    box::PlotSystems<Program>(ui, g, watts, notice, c.set, slots, Air());
    EXPECT_FALSE(machine.InGraphicsMode());
    // Nothing pending means that Enter, the graph key, the space and q were all read.
    EXPECT_EQ(keys.Pending(), 0u);
  }
}

}  // namespace
}  // namespace morvelin
