// The REAR BOX and FRONT BOX values of the miscellaneous window, QBS and
// QBF with their " ∞" rules, and the front vent's tuning and length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/air.h"
#include "selvaran/misc_calc.h"

namespace selvaran {
namespace {

// The value as the window writes it: rounded to its decimals.
std::string Shown(const MiscLine& l) {
  // A lossless Q has no number to print, so the text ends right after the label: the value,
  // decimals and unit are all skipped, giving "QBS = ∞".
  if (l.infinite) return std::string(l.label) + "∞";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", l.decimals, l.value);
  return std::string(l.label) + text + std::string(l.unit);
}

TEST(SelvaranMisc, DefaultSystemLines) {
  const core::AirConditions air = core::DefaultAir();
  const SystemSlot s = DefaultSystem();
  EXPECT_EQ(Shown(RearQBSLine(s)), "QBS = 7.0");
  const RearBoxLine rear = RearBoxValue(s, air);
  EXPECT_EQ(Shown(rear.line), "fB  = 39.99 Hz");
  EXPECT_FALSE(rear.ventTooShort);
  const FrontBoxLines front = FrontBoxValues(s);
  ASSERT_TRUE(front.shown);
  EXPECT_EQ(Shown(front.qbf), "QBF = 14.0");
  EXPECT_EQ(Shown(front.second), "VL  = 20.00 cm");
  char fBF[16];
  // The tuning comes back as a bare number in hertz, not as a line with its own decimals, so it is
  // rounded here.
  std::snprintf(fBF, sizeof fBF, "%.2f", FrontVentTuning(s, air.SoundSpeed));
  EXPECT_STREQ(fBF, "42.84");
}

TEST(SelvaranMisc, LinesByChamberType) {
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    uint8_t rear, front;
    double QAS, QLS, QPS, QAF, QPF;
    const char *qbs, *rear2, *qbf, *front2;
  };
  // The Qs combine like parallel resistors, over the losses the chamber type has. In the first row
  // the closed rear skips QPS: 1 / (1/28 + 1/14) = 9.33, shown as 9.3, while the PR front counts
  // both: 1 / (1/14 + 1/14) = 7.0. Fronts 1 and 2 leave out QPF, so QAF 50 stays 50.0. Three Qs of
  // 99999 combine to 33333 and two to 49999.5; both read ∞, yet a single 99998 among them brings
  // the number back.
  const Case cases[] = {
      {"closed rear leaves QPS out", 2, 0, 28.0, 14.0, 1.0, 14.0, 14.0, "QBS = 9.3",
       "fC  = 62.15 Hz", "QBF = 7.0", "fB  = 28.28 Hz"},
      {"three lossless rear Qs", 0, 1, 99999.0, 99999.0, 99999.0, 99999.0, 14.0, "QBS = ∞",
       "fB  = 39.99 Hz", "QBF = ∞", "VL  = 20.00 cm"},
      {"closed rear, two lossless Qs are above 33333", 2, 2, 99999.0, 99999.0, 28.0, 50.0, 14.0,
       "QBS = ∞", "fC  = 62.15 Hz", "QBF = 50.0", "VL  = 20.00 cm"},
      {"one lossy Q is not lossless", 1, 0, 99999.0, 99998.0, 99999.0, 99999.0, 99998.0,
       "QBS = 33332.9", "VL  = 37.10 cm", "QBF = 49999.2", "fB  = 28.28 Hz"},
      {"PR front with both Qs lossless", 0, 0, 28.0, 14.0, 28.0, 99999.0, 99999.0, "QBS = 7.0",
       "fB  = 39.99 Hz", "QBF = ∞", "fB  = 28.28 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s.QAS = c.QAS;
    s.QLS = c.QLS;
    s.QPS = c.QPS;
    s.QAF = c.QAF;
    s.QPF = c.QPF;
    // The vented row needs these two for its vent length. The PR rear rows still expect 39.99 Hz
    // and not 40.00, so their tuning is not simply fB.
    s.fB = 40.0;
    s.VD = 7.62;
    EXPECT_EQ(Shown(RearQBSLine(s)), c.qbs);
    EXPECT_EQ(Shown(RearBoxValue(s, air).line), c.rear2);
    const FrontBoxLines front = FrontBoxValues(s);
    ASSERT_TRUE(front.shown);
    EXPECT_EQ(Shown(front.qbf), c.qbf);
    EXPECT_EQ(Shown(front.second), c.front2);
  }
}

TEST(SelvaranMisc, NoFrontChamberShowsNothing) {
  for (uint8_t code : {uint8_t{3}, uint8_t{4}, uint8_t{99}}) {
    SystemSlot s = DefaultSystem();
    s.FrontType = code;
    // The cast prints the code as a number; a uint8_t would be streamed as a character.
    EXPECT_FALSE(FrontBoxValues(s).shown) << int(code);
  }
}

TEST(SelvaranMisc, NarrowRearVentAsksForTheWarning) {
  // At 40 Hz in 28.3 l: 1.0 cm gives −0.21 cm, 1.4212 cm just 0.01 cm.
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    double VD;
    const char* shown;
    bool warn;
  };
  // The warning starts above zero: its limit lies between the lengths shown as 0.01 and 0.07 cm,
  // so a positive length can still be too short. The value is filled in either way, and a negative
  // length is returned together with the warning.
  const Case cases[] = {
      {1.0, "VL  = -0.21 cm", true},
      {1.4212, "VL  = 0.01 cm", true},
      {1.5, "VL  = 0.07 cm", false},
      {7.62, "VL  = 24.60 cm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.VD);
    SystemSlot s = DefaultSystem();
    s.RearType = 1;
    s.fB = 40.0;
    s.VB = 28.3;
    s.VD = c.VD;
    const RearBoxLine r = RearBoxValue(s, air);
    EXPECT_EQ(Shown(r.line), c.shown);
    EXPECT_EQ(r.ventTooShort, c.warn);
  }
}

TEST(SelvaranMisc, FrontVentLengthGivesBackTheEnteredTuning) {
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    double fBF, VBF, VDF;
    bool tooShort;
  };
  // Volumes are in cubic metres and diameters in metres, so 0.0283 and 0.075 mean 28.3 l and 7.5
  // cm.
  const Case cases[] = {
      {40.0, 0.0283, 0.075, false},
      {42.84, 0.0283, 0.075, false},
      {63.5, 0.01, 0.05, false},
      {40.0, 0.0283, 0.005, true},  // so narrow that the length goes negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fBF);
    const FrontVentLength v = FrontVentLengthFor(c.fBF, c.VBF, c.VDF, air.SoundSpeed);
    EXPECT_EQ(v.tooShort, c.tooShort);
    if (c.tooShort) {
      EXPECT_LT(v.VLF, 0.0);
      // A negative length cannot be fed back into the tuning formula, so the round trip ends here
      // for this row.
      continue;
    }
    SystemSlot s = DefaultSystem();
    s.VBF = c.VBF;
    s.VDF = c.VDF;
    // The length goes back unrounded; cutting it to the window's decimals would miss the 1e-9
    // tolerance below.
    s.VLF = v.VLF;
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", FrontVentTuning(s, air.SoundSpeed));
    char want[16];
    std::snprintf(want, sizeof want, "%.2f", c.fBF);
    EXPECT_STREQ(text, want);
    EXPECT_NEAR(FrontVentTuning(s, air.SoundSpeed), c.fBF, 1e-9);
  }
}

TEST(SelvaranMisc, ZeroDivisorsGiveValuesTheWriterBlanks) {
  // Each of these leaves the formula's domain; the value must not be a
  // finite number that would be shown as if it were valid.
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    uint8_t rear, front;
    // Pointer to the member to clear, so that one loop can zero a different field in each row.
    double SystemSlot::*field;
    bool rearLine;  // which line it affects
  };
  const Case cases[] = {
      {"PR rear, VB 0", 0, 1, &SystemSlot::VB, true},
      {"vented rear, VB 0", 1, 1, &SystemSlot::VB, true},
      {"vented rear, fB 0", 1, 1, &SystemSlot::fB, true},
      {"closed rear, VB 0", 2, 1, &SystemSlot::VB, true},
      {"PR front, VBF 0", 0, 0, &SystemSlot::VBF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s.*c.field = 0.0;
    const double v = c.rearLine ? RearBoxValue(s, air).line.value : FrontBoxValues(s).second.value;
    // Infinity and NaN both pass, whichever of them the zero leads to in that formula.
    EXPECT_FALSE(std::isfinite(v)) << v;
  }
  SystemSlot s = DefaultSystem();
  s.VBF = 0.0;
  EXPECT_FALSE(std::isfinite(FrontVentTuning(s, air.SoundSpeed)));
}

}  // namespace
}  // namespace selvaran
