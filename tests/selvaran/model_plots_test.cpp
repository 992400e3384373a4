// The PICK box lines chosen by the plotted systems' types, the letters it
// takes, and the outlet graphs' titles and units.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "box/derived.h"
#include "core/driver.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"

namespace selvaran {
namespace {

// Only the two chamber codes differ from the default slot. Derived driver values and elements are
// not recomputed here, so use it for choosing types and not for computing curves.
SystemSlot Typed(uint8_t rear, uint8_t front) {
  SystemSlot s = DefaultSystem();
  s.RearType = rear;
  s.FrontType = front;
  return s;
}

// Copies the texts into plain strings so that a whole box is compared at once, with the number and
// order of its lines.
std::vector<std::string> Texts(const std::vector<graph::PickLine>& lines) {
  std::vector<std::string> t;
  for (const auto& l : lines) t.emplace_back(l.text);
  return t;
}

// Each case goes through CommonTypesOf and then PickLines. A rear kind holds only when the systems
// share it: rears 0 and 2, or 1 and 0, come out as Closed, which has no rear line. Fronts that
// differ fall back to Mvent instead, so the front line stays even for a PR front beside a system
// with none.
TEST(SelvaranPlots, PickLinesFollowTheCommonTypes) {
  const std::vector<std::string> head = {"╔═══>PICK<═══╗", "║    Mag     ║", "║   Phase    ║",
                                         "║   vc mAg   ║", "║   vc pHs   ║", "║    Spl     ║",
                                         "║   Dr exc   ║"};
  const std::vector<std::string> tail = {"║    Quit    ║", "╚════════════╝"};
  struct Case {
    const char* name;
    std::vector<SystemSlot> systems;
    // The outlet lines between "Dr exc" and "Quit". Empty when the common types are Closed and
    // None, which leaves a box of 7 + 2 = 9 lines; the default system has 11.
    std::vector<std::string> middle;
    RearKind rear;
    FrontKind front;
  };
  const Case cases[] = {
      {"the default alone",
       {DefaultSystem()},
       {"║rear pR exc ║", "║Frnt vn vel ║"},
       RearKind::Pr,
       FrontKind::pVent},
      {"PR and closed rears, vent fronts",
       {Typed(0, 1), Typed(2, 2)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::Mvent},
      {"PR and closed rears, pipe fronts",
       {Typed(0, 1), Typed(2, 1)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::pVent},
      {"pipe and PR fronts",
       {Typed(1, 1), Typed(1, 0)},
       {"║rear Vn vel ║", "║Frnt vn vel ║"},
       RearKind::Vented,
       FrontKind::Mvent},
      {"PR front and none",
       {Typed(1, 0), Typed(1, 4)},
       {"║rear Vn vel ║", "║Frnt vn vel ║"},
       RearKind::Vented,
       FrontKind::Mvent},
      {"all PR fronts",
       {Typed(0, 0), Typed(0, 0), Typed(0, 0)},
       {"║rear pR exc ║", "║Frnt pr exc ║"},
       RearKind::Pr,
       FrontKind::Pr},
      {"no front chamber anywhere",
       {Typed(1, 4), Typed(1, 3)},
       {"║rear Vn vel ║"},
       RearKind::Vented,
       FrontKind::None},
      {"closed rears, no fronts", {Typed(2, 4)}, {}, RearKind::Closed, FrontKind::None},
      {"vented and PR rears",
       {Typed(1, 2), Typed(0, 2), Typed(1, 2), Typed(1, 2)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::Mvent},
      {"damaged codes", {Typed(9, 200)}, {}, RearKind::Closed, FrontKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Codes outside the known types must not fail: rear 9 reads as Closed and front 200 as None,
    // like the front codes 3 and 4.
    const CommonTypes t = CommonTypesOf(c.systems);
    EXPECT_EQ(t.rear, c.rear);
    EXPECT_EQ(t.front, c.front);
    std::vector<std::string> want = head;
    want.insert(want.end(), c.middle.begin(), c.middle.end());
    want.insert(want.end(), tail.begin(), tail.end());
    const auto lines = PickLines(t);
    EXPECT_EQ(Texts(lines), want);
    for (const auto& l : lines) {
      // The rear line answers to both R and V whichever label it shows, so a user can press either
      // letter for a PR or a vent.
      if (l.text == "║rear pR exc ║" || l.text == "║rear Vn vel ║") {
        EXPECT_EQ(l.keys, "RV");
      }
      // The length is in bytes: the box character takes three in UTF-8 and "Frnt" four, which
      // makes 7.
      if (l.text.substr(0, 7) == "║Frnt") {
        EXPECT_EQ(l.keys, "F");
      }
    }
  }
}

TEST(SelvaranPlots, PickTakesTheTenLettersInEitherCase) {
  const auto keys = PickKeys();
  const std::string letters = "ADFHMPQRSV";
  // The counter is an int from 0 to 255, the range toupper and isalpha accept. A plain char could
  // be negative above 127, which they do not allow.
  for (int c = 0; c < 256; ++c) {
    // Folding to upper case first makes both cases count: 'm' becomes 'M' and is found, while 'x'
    // becomes 'X' and is not.
    const bool want =
        letters.find(static_cast<char>(std::toupper(c))) != std::string::npos && std::isalpha(c);
    EXPECT_EQ(keys.test(static_cast<size_t>(c)), want) << c;
  }
}

// Only a common Vented rear gives the air speed title. Closed also stands for mixed rears, so it
// gets the PR excursion title, and a front kind of None is likewise titled as a PR.
TEST(SelvaranPlots, OutletGraphTitlesAndUnits) {
  struct Case {
    const char* name;
    CommonTypes types;
    // True when one system is plotted. The rear title then starts with "REAR" and the PR unit is
    // "mm"; for several systems the word is dropped and the unit is padded to "mm  ". The front
    // graph does not take this flag.
    bool single;
    const char *rearTitle, *rearUnit, *frontTitle, *frontUnit;
  };
  const Case cases[] = {
      {"one vented rear, pipe front",
       {RearKind::Vented, FrontKind::pVent},
       true,
       "REAR VENT AIR SPEED @ ",
       "%c  ",
       "FRONT VENT AIR SPEED @ ",
       "%c  "},
      {"one PR rear, PR front",
       {RearKind::Pr, FrontKind::Pr},
       true,
       "REAR PR EXCURSION @ ",
       "mm",
       "FRONT PR EXCURSION @ ",
       "mm"},
      {"one closed rear, no front",
       {RearKind::Closed, FrontKind::None},
       true,
       "REAR PR EXCURSION @ ",
       "mm",
       "FRONT PR EXCURSION @ ",
       "mm"},
      {"several vented rears, lumped fronts",
       {RearKind::Vented, FrontKind::Mvent},
       false,
       "VENT AIR SPEED @ ",
       "%c  ",
       "FRONT VENT AIR SPEED @ ",
       "%c  "},
      {"several of mixed rears",
       {RearKind::Closed, FrontKind::Pr},
       false,
       "PR EXCURSION @ ",
       "mm  ",
       "FRONT PR EXCURSION @ ",
       "mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutletGraphText rear = RearOutletGraph(c.types, c.single);
    EXPECT_EQ(rear.title, c.rearTitle);
    EXPECT_EQ(rear.unit, c.rearUnit);
    const OutletGraphText front = FrontOutletGraph(c.types);
    EXPECT_EQ(front.title, c.frontTitle);
    EXPECT_EQ(front.unit, c.frontUnit);
  }
}

// A slot as the program holds it: derived driver values and elements.
SystemSlot PlotLoaded(SystemSlot s, const core::AirConditions& air) {
  // The derived driver values go into the slot before RecomputeElements runs, so that call sees
  // values that match the driver entry. The slot is a by-value copy, so the caller's own stays
  // unchanged.
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  RecomputeElements(s, air);
  return s;
}

class PlotGraphs : public ::testing::Test {
 protected:
  // Keep this order of members: each of machine, ui and g is built from the one before it, and C++
  // constructs members in the order of declaration.
  platform::ScriptedBackend keys;
  platform::Machine machine{keys, {}};
  tui::Ui ui{machine};
  graph::Graph g{ui};
  core::AirConditions air = core::DefaultAir();
  std::array<SystemSlot, 4> slots{};

  // Runs again for each test on a new fixture, so a test may change a slot without affecting the
  // others.
  void SetUp() override {
    slots[0] = PlotLoaded(DefaultSystem(), air);  // PR rear, pipe front, order 3
    SystemSlot b = DefaultSystem();
    b.RearType = 1;  // vented rear, PR front, no equalizer, 8 ohm, 50 W
    b.FrontType = 0;
    // Without an equalizer the magnitude graph of B alone has the single curve " B  " in place of
    // Box, Eq and Both.
    b.eq.EqOrder = 0;
    b.driver.RE = 8.0;
    b.driver.PE = 50.0;
    slots[1] = PlotLoaded(b, air);
    SystemSlot c = DefaultSystem();
    c.RearType = 2;  // closed rear, no front
    c.FrontType = 4;
    slots[2] = PlotLoaded(c, air);
    SystemSlot d = DefaultSystem();
    d.FrontType = 2;  // PR rear, lumped front
    d.Connection = 1;
    slots[3] = PlotLoaded(d, air);
  }
};

TEST_F(PlotGraphs, EveryKeyForOneToFourSystems) {
  struct Case {
    const char* name;
    // One bit for each slot, the lowest for A: 9 = 1 + 8 plots A and D, 14 = 2 + 4 + 8 plots B, C
    // and D.
    uint8_t set;
    char key;
    std::string title;
    std::string unit;
    // The index of the vertical scale. Excursion in mm and air speed in percent share scale 3,
    // while SPL has its own dB scale, 4, apart from the magnitude's 0.
    int scale;
    // One label for each curve, in drawing order. The reference lines RE, Sns and xmax appear only
    // for a system plotted alone; several systems get one letter each.
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"A alone, magnitude",
       1,
       'M',
       "System A: MAGNITUDE RESPONSE",
       "dB  ",
       0,
       {"Box ", "Eq  ", "Both"}},
      {"A alone, phase", 1, 'P', "System A: PHASE RESPONSE", "deg ", 2, {"Box ", "Eq  ", "Both"}},
      {"B alone, magnitude without equalizer",
       2,
       'M',
       "System B: MAGNITUDE RESPONSE",
       "dB  ",
       0,
       {" B  "}},
      {"A alone, impedance",
       1,
       'A',
       "System A: VC IMPEDANCE MAGNITUDE",
       "ohms",
       1,
       {" A  ", "RE  "}},
      {"A alone, impedance phase", 1, 'H', "System A: VC IMPEDANCE PHASE", "deg ", 2, {" A  "}},
      {"C alone, SPL", 4, 'S', "System C: SPL @ 1m and 50.0 W", "dB  ", 4, {" C  ", "Sns "}},
      {"D alone, excursion",
       8,
       'D',
       "System D: DRIVER EXCURSION @ 50.0 W",
       "mm  ",
       3,
       {" D  ", "xmax"}},
      {"A alone, rear PR", 1, 'R', "System A: REAR PR EXCURSION @ 50.0 W", "mm", 3, {" A  "}},
      {"B alone, rear vent by V",
       2,
       'V',
       "System B: REAR VENT AIR SPEED @ 50.0 W",
       "%c  ",
       3,
       {" B  "}},
      {"B alone, front PR", 2, 'F', "System B: FRONT PR EXCURSION @ 50.0 W", "mm", 3, {" B  "}},
      {"A alone, front vent",
       1,
       'F',
       "System A: FRONT VENT AIR SPEED @ 50.0 W",
       "%c  ",
       3,
       {" A  "}},
      {"C alone, rear of a closed chamber",
       4,
       'R',
       "System C: REAR PR EXCURSION @ 50.0 W",
       "mm",
       3,
       {" C  "}},
      {"A and B, magnitude", 3, 'M', "MAGNITUDE RESPONSE", "dB  ", 0, {" A  ", " B  "}},
      {"A and B, impedance", 3, 'A', "VC IMPEDANCE MAGNITUDE", "ohms", 1, {" A  ", " B  "}},
      {"A and B, rear of mixed types",
       3,
       'R',
       "PR EXCURSION @ 50.0 W",
       "mm  ",
       3,
       {" A  ", " B  "}},
      {"A and B, front of mixed types",
       3,
       'F',
       "FRONT VENT AIR SPEED @ 50.0 W",
       "%c  ",
       3,
       {" A  ", " B  "}},
      {"A and D, rear PRs", 9, 'V', "PR EXCURSION @ 50.0 W", "mm  ", 3, {" A  ", " D  "}},
      {"B, C, D, SPL", 14, 'S', "SPL @ 1m and 50.0 W", "dB  ", 4, {" B  ", " C  ", " D  "}},
      {"all four, excursion",
       15,
       'D',
       "DRIVER EXCURSION @ 50.0 W",
       "mm  ",
       3,
       {" A  ", " B  ", " C  ", " D  "}},
      {"all four, phase",
       15,
       'H',
       "VC IMPEDANCE PHASE",
       "deg ",
       2,
       {" A  ", " B  ", " C  ", " D  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotData data = box::EvaluatePlot<Program>(c.set, slots, air);
    // The voltage and the watts text come from the caller and are not worked out from the ratings.
    // That is why A alone, rated 80 W, is titled "50.0 W" here.
    const auto plan = box::BuildGraph<Program>(g, data, c.key, 20.0, "50.0");
    // Must stop the test on failure, since the lines below dereference the optional. The check of
    // curveCount is fatal too, so that no label past the curves is read.
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->title, c.title);
    EXPECT_EQ(plan->unit, c.unit);
    EXPECT_EQ(plan->scale, c.scale);
    ASSERT_EQ(plan->curveCount, static_cast<int>(c.labels.size()));
    for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(plan->labels[i], c.labels[i]) << i;
  }
  const PlotData one = box::EvaluatePlot<Program>(1, slots, air);
  // No plan for the quit letter, an unknown letter or a lower-case one. BuildGraph expects a key
  // already folded to upper case.
  for (char key : {'Q', 'X', 'm'})
    EXPECT_FALSE(box::BuildGraph<Program>(g, one, key, 20.0, "50.0")) << key;
}

TEST_F(PlotGraphs, CurvesAreTheSystemsValuesOnTheirScales) {
  const double V = 20.0;
  const PlotData data = box::EvaluatePlot<Program>(15, slots, air);
  ASSERT_EQ(data.curves.size(), 4u);
  struct Case {
    char key;
    int scale;
    // Exactly one of the two member pointers is set in a case; the other is null, and that decides
    // which one the loop reads.
    core::GridArray box::CommonCurves::*common;
    core::GridArray SystemCurves::*own;
    // Takes a per-volt curve to the drive voltage. Excursion and air speed grow in proportion, so
    // they are multiplied by V; SPL is in decibels, so 20 V adds 20 · log10(20), about 26 dB.
    // Response and impedance do not depend on the voltage.
    double factor, offset;
  };
  const Case cases[] = {
      {'M', 0, &box::CommonCurves::systemMag, nullptr, 1.0, 0.0},
      {'P', 2, &box::CommonCurves::systemPhase, nullptr, 1.0, 0.0},
      {'A', 1, &box::CommonCurves::impedanceMag, nullptr, 1.0, 0.0},
      {'H', 2, &box::CommonCurves::impedancePhase, nullptr, 1.0, 0.0},
      {'S', 4, &box::CommonCurves::splPerVolt, nullptr, 1.0, 20.0 * std::log10(V)},
      {'D', 3, &box::CommonCurves::excursionPerVolt, nullptr, V, 0.0},
      {'R', 3, nullptr, &SystemCurves::rearPerVolt, V, 0.0},
      {'F', 3, nullptr, &SystemCurves::frontPerVolt, V, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key));
    const auto plan = box::BuildGraph<Program>(g, data, c.key, V, "50.0");
    ASSERT_TRUE(plan.has_value());
    for (size_t i = 0; i < 4; ++i) {
      const core::GridArray& values = c.own ? data.curves[i].*c.own : data.curves[i].*c.common;
      for (size_t k = 0; k < core::kGridPoints; k += 7) {
        // Exact equality works because the test applies the same mapping to pixel rows to the same
        // values.
        EXPECT_EQ(plan->curves[i][k], g.ValueToPixelY(c.scale, values[k] * c.factor + c.offset))
            << "system " << i << ", point " << k;
      }
    }
  }
  // The closed chamber's rear and the missing front are flat at zero.
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    // Zero means that there is no such outlet. An outlet that exists but has no area gives
    // not-a-number instead and is clipped.
    EXPECT_EQ(data.curves[2].rearPerVolt[k], 0.0);
    EXPECT_EQ(data.curves[2].frontPerVolt[k], 0.0);
  }
}

TEST_F(PlotGraphs, OneSystemHasItsReferenceLinesAndEqualizerCurves) {
  const PlotData data = box::EvaluatePlot<Program>(1, slots, air);
  const SystemSlot& a = slots[0];
  struct Case {
    char key;
    int scale;
    // Compared as stored, with no scaling by the 20 V drive: xmax is a limit in mm and Sns a fixed
    // level, so these lines do not move with the power.
    double level;
  };
  const Case lines[] = {{'A', 1, a.driver.RE}, {'S', 4, a.Sns}, {'D', 3, a.driver.xmax}};
  for (const Case& c : lines) {
    SCOPED_TRACE(std::string(1, c.key));
    const auto plan = box::BuildGraph<Program>(g, data, c.key, 20.0, "50.0");
    ASSERT_TRUE(plan.has_value());
    for (size_t k = 0; k < core::kGridPoints; ++k) {
      // The reference line is the second curve, after the system's own, and has the same height at
      // each grid point.
      EXPECT_EQ(plan->curves[1][k], g.ValueToPixelY(c.scale, c.level));
    }
  }
  const auto m = box::BuildGraph<Program>(g, data, 'M', 20.0, "50.0");
  ASSERT_TRUE(m.has_value());
  for (size_t k = 0; k < core::kGridPoints; k += 8) {
    // The curves come in the order of their labels: Box, Eq, Both.
    EXPECT_EQ(m->curves[0][k], g.ValueToPixelY(0, data.curves[0].boxMag[k]));
    EXPECT_EQ(m->curves[1][k], g.ValueToPixelY(0, data.curves[0].eqMag[k]));
    EXPECT_EQ(m->curves[2][k], g.ValueToPixelY(0, data.curves[0].systemMag[k]));
  }
}

TEST_F(PlotGraphs, DrivePowerAndVoltageOfSeveralSystems) {
  // PE 80 W and 50 W, RE 6 and 8 ohms: 50 W offered, V = √(50 · 8) = 20 V.
  const PlotData two = box::EvaluatePlot<Program>(3, slots, air);
  EXPECT_EQ(two.basis.power, 50.0);
  // The resistance belongs to B, the system with the lowest rating. It is not the lowest
  // resistance, which is A's 6 ohms.
  EXPECT_EQ(two.basis.resistance, 8.0);
  EXPECT_DOUBLE_EQ(std::sqrt(two.basis.power * two.basis.resistance), 20.0);
  const PlotData one = box::EvaluatePlot<Program>(1, slots, air);
  EXPECT_EQ(one.basis.power, 80.0);
  EXPECT_EQ(one.basis.resistance, 6.0);
  // A rating that is not a number loses against a number.
  slots[0].driver.PE = std::nan("");
  // A comes first in the set, so a minimum started from its rating and lowered by comparison would
  // keep the NaN, as comparisons with NaN are false.
  EXPECT_EQ(box::EvaluatePlot<Program>(3, slots, air).basis.power, 50.0);
  // An empty set is accepted and gives no systems.
  EXPECT_EQ(box::EvaluatePlot<Program>(0, slots, air).systems.size(), 0u);
}

TEST_F(PlotGraphs, CurvesUseTheStoredValuesOfTheSlot) {
  // A slot not on display keeps the elements it was last computed with.
  SystemSlot stale = slots[1];
  stale.VB = 5.0;  // changed, elements not recomputed
  std::array<SystemSlot, 4> with = slots;
  with[1] = stale;
  // Set 2 plots B alone, so its curves are at index 0: the curves are packed in order of the
  // chosen systems and not indexed by slot.
  const PlotData data = box::EvaluatePlot<Program>(2, with, air);
  const PlotData before = box::EvaluatePlot<Program>(2, slots, air);
  // Whole arrays are compared without tolerance. Recomputing the elements while plotting would let
  // the new VB into the impedance and break this.
  EXPECT_EQ(data.curves[0].impedanceMag, before.curves[0].impedanceMag);
}

}  // namespace
}  // namespace selvaran
