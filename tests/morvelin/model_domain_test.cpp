#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "box/derived.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "morvelin/plots.h"
#include "tests/morvelin/model_support.h"
#include "tui/data_window.h"

namespace morvelin {
namespace {

using testing::Air;
using testing::Displayed;
using testing::DisplayedDefault;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Infinity counts as a number here. A curve that mixes NaN with numbers fails both this check and
// AllFinite, so the two are not opposites.
bool AllNaN(const CurveValues& v) {
  for (double x : v)
    if (!std::isnan(x)) return false;
  return true;
}

bool AllFinite(const CurveValues& v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// Entries the windows accept but the arithmetic cannot use: rhoL and lambda
// as the screen shows them, and the curves of the system.
TEST(MorvelinModelDomain, EntriesOutsideTheArithmeticGiveNoCurves) {
  struct Case {
    const char* name;
    std::function<void(SystemSlot&)> change;
    bool rhoLShown;
    bool lambdaShown;
  };
  // The in-line density comes from cL and Porosity, so only the first two rows lose rhoL. Lambda
  // divides by rhof and by the squared fibre diameter, so only the two fibre rows lose it. With
  // DragA 0 lambda is a finite 0, but the time constant PackingDensity / lambda then divides by
  // zero, and the model is invalid all the same.
  const Case cases[] = {
      {"cL 0", [](SystemSlot& s) { s.cL = 0.0; }, false, true},
      {"porosity 0", [](SystemSlot& s) { s.Porosity = 0.0; }, false, true},
      {"S0 0", [](SystemSlot& s) { s.S0 = 0.0; }, true, true},
      {"line length 0", [](SystemSlot& s) { s.LineLength = 0.0; }, true, true},
      {"line length 0, flared", [](SystemSlot& s) { s.LineLength = 0.0, s.Flare = 2.0; }, true,
       true},
      {"fibre diameter 0", [](SystemSlot& s) { s.FiberDiameter = 0.0; }, true, false},
      {"fibre density 0", [](SystemSlot& s) { s.rhof = 0.0; }, true, false},
      {"flare 0", [](SystemSlot& s) { s.Flare = 0.0; }, true, true},
      {"flare negative", [](SystemSlot& s) { s.Flare = -2.0; }, true, true},
      {"drag constant 0 with filling", [](SystemSlot& s) { s.DragA = 0.0; }, true, true},
      {"NaN line length", [](SystemSlot& s) { s.LineLength = kNaN; }, true, true},
      {"infinite S0", [](SystemSlot& s) { s.S0 = kInf; }, true, true},
      {"NaN packing density", [](SystemSlot& s) { s.PackingDensity = kNaN; }, true, true},
      {"infinite coupling volume", [](SystemSlot& s) { s.CouplingVolume = kInf; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = kDefaultSystem;
    c.change(s);
    // Displaying has to follow the change; before it, rhoL would still be the value derived from
    // the default entries.
    s = Displayed(s);
    // Four blanks are what the field shows for a density that is not a usable number.
    EXPECT_EQ(tui::RealFieldText(s.rhoL, kRhoLDecimals, kRhoLWidth) != "    ", c.rhoLShown);
    const LineModel m = SetupLineModel(s, Air());
    EXPECT_EQ(std::isfinite(m.lambda), c.lambdaShown);
    EXPECT_FALSE(m.valid);
    // Evaluating an invalid model is allowed: it fills the curves with NaN, and callers need not
    // test m.valid first.
    const SystemCurves curves = ComputeSystemCurves(m);
    for (size_t i = 0; i < curves.values.size(); ++i) {
      // The equalizer alone does not depend on the line.
      const bool equalizer = i == kEqMag || i == kEqPhase;
      // Both checks are needed: a curve with a few stray numbers would be neither all NaN nor all
      // finite, and one check alone could miss it.
      EXPECT_EQ(AllNaN(curves.values[i]), !equalizer) << i;
      EXPECT_EQ(AllFinite(curves.values[i]), equalizer) << i;
    }
    EXPECT_TRUE(AllNaN(curves.splPerVolt));
    EXPECT_TRUE(AllNaN(curves.excursionPerVolt));
    EXPECT_TRUE(AllNaN(curves.exitSpeedPerVolt));
  }
}

// Driver entries that leave the derived values undefined (a QES, QMS or fS
// of 0): the slot keeps its last good CMS, MMS, RMS and Bl, and the graph
// with them would be that of the last good entry; but the system cannot be
// computed, so none of its curves but the equalizer's (where it is defined,
// on fS alone) has a value; the Sns line goes where Sns is undefined; and
// the corrected entry gives every curve back, bit for bit.
TEST(MorvelinModelDomain, UndefinedDriverGivesNoCurves) {
  struct Case {
    const char* name;
    double core::DriverData::*field;
    bool equalizer;  // its curves have values
    bool snsLine;    // Sns is defined
  };
  const Case cases[] = {
      {"QES 0", &core::DriverData::QES, true, false},
      {"QMS 0", &core::DriverData::QMS, true, true},
      {"fS 0", &core::DriverData::fS, false, false},
  };
  SystemSlot withEq = kDefaultSystem;
  withEq.eq = {2, 20.0, 25.0, 0.7};
  const SystemSlot good = Displayed(withEq);
  const SystemCurves want = ComputeSystemCurves(SetupLineModel(good, Air()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = good;
    s.driver.*c.field = 0.0;
    // As the driver window stores them: an undefined value keeps the last.
    box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, Air()));
    EXPECT_EQ(s.Bl, good.Bl);
    EXPECT_EQ(s.MMS, good.MMS);
    const LineModel m = SetupLineModel(s, Air());
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.lambda, SetupLineModel(good, Air()).lambda);  // the fibre's own
    const SystemCurves curves = ComputeSystemCurves(m);
    for (size_t i = 0; i < curves.values.size(); ++i) {
      const bool equalizer = i == kEqMag || i == kEqPhase;
      EXPECT_EQ(AllNaN(curves.values[i]), !(equalizer && c.equalizer)) << i;
    }
    EXPECT_TRUE(AllNaN(curves.splPerVolt));
    EXPECT_TRUE(AllNaN(curves.excursionPerVolt));
    EXPECT_TRUE(AllNaN(curves.exitSpeedPerVolt));
    const std::array<SystemSlot, 1> one{s};
    const std::vector<box::PlottedSystem> plotted =
        box::PlottedSystems<Program>(box::EvaluatePlot<Program>(1, one, Air()));
    ASSERT_EQ(plotted.size(), 1u);
    EXPECT_EQ(std::isfinite(plotted[0].Sns), c.snsLine);

    s.driver.*c.field = good.driver.*c.field;
    const SystemCurves back = ComputeSystemCurves(SetupLineModel(Displayed(s), Air()));
    for (size_t i = 0; i < back.values.size(); ++i) EXPECT_EQ(back.values[i], want.values[i]) << i;
    EXPECT_EQ(back.splPerVolt, want.splPerVolt);
  }
}

// Unusual entries that the arithmetic can still use give curves.
TEST(MorvelinModelDomain, UnusualButUsableEntriesGiveCurves) {
  struct Case {
    const char* name;
    std::function<void(SystemSlot&)> change;
  };
  // A packing density of zero or below means an empty line, so the fibre entries are never divided
  // by. A capacitance of zero or below adds no capacitive term instead of 1/C. Type 200 and order
  // 40000 act as code 3, the highest valid one.
  const Case cases[] = {
      {"no filling, fibre entries zero",
       [](SystemSlot& s) { s.PackingDensity = 0.0, s.FiberDiameter = 0.0, s.rhof = 0.0; }},
      {"negative packing density", [](SystemSlot& s) { s.PackingDensity = -3.0; }},
      {"Hips with capacitance 0",
       [](SystemSlot& s) { s.passive.PassiveType = core::kPassiveHips, s.passive.C = 0.0; }},
      {"Both with a negative capacitance",
       [](SystemSlot& s) { s.passive.PassiveType = core::kPassiveBoth, s.passive.C = -1.0; }},
      {"damaged passive type", [](SystemSlot& s) { s.passive.PassiveType = 200; }},
      {"damaged equalizer order", [](SystemSlot& s) { s.eq.EqOrder = 40000; }},
      {"very long line", [](SystemSlot& s) { s.LineLength = 99.99; }},
      {"extreme flare", [](SystemSlot& s) { s.Flare = 999.99; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = kDefaultSystem;
    c.change(s);
    const LineModel m = SetupLineModel(Displayed(s), Air());
    EXPECT_TRUE(m.valid);
    const SystemCurves curves = ComputeSystemCurves(m);
    for (const CurveValues& v : curves.values) EXPECT_TRUE(AllFinite(v));
    EXPECT_TRUE(AllFinite(curves.splPerVolt));
    EXPECT_TRUE(AllFinite(curves.excursionPerVolt));
    EXPECT_TRUE(AllFinite(curves.exitSpeedPerVolt));
  }
}

TEST(MorvelinModelDomain, DamagedCodesActAsTheNearestValid) {
  struct Case {
    const char* name;
    uint16_t order;
    uint8_t type;
    uint16_t validOrder;
    uint8_t validType;
  };
  const Case cases[] = {
      {"order 4", 4, core::kPassiveLops, 3, core::kPassiveLops},
      {"type 4", 2, 4, 2, core::kPassiveBoth},
      {"both far out", 65535, 255, 3, core::kPassiveBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot damaged = DisplayedDefault();
    damaged.eq.EqOrder = c.order;
    damaged.passive.PassiveType = c.type;
    // Copied from the damaged slot, so the two differ in the codes alone and any difference in the
    // curves comes from them.
    SystemSlot valid = damaged;
    valid.eq.EqOrder = c.validOrder;
    valid.passive.PassiveType = c.validType;
    const SystemCurves a = ComputeSystemCurves(SetupLineModel(damaged, Air()));
    const SystemCurves b = ComputeSystemCurves(SetupLineModel(valid, Air()));
    // Exact equality, with no tolerance. As NaN equals nothing, not even itself, this also fails
    // if either side has lost its numbers.
    for (size_t i = 0; i < a.values.size(); ++i) EXPECT_EQ(a.values[i], b.values[i]) << i;
    EXPECT_EQ(a.splPerVolt, b.splPerVolt);
  }
}

// Stored values that leave the arithmetic: a slot loaded from a damaged file
// keeps its derived values until it is displayed, and the line window keeps
// the stored density when the entries give none.
TEST(MorvelinModelDomain, StoredValuesOutsideTheArithmeticGiveNoCurves) {
  struct Case {
    const char* name;
    std::function<void(SystemSlot&)> change;
  };
  // In the two porosity rows rhoL is still the good density from the display step, so the model
  // has to look at Porosity itself and cannot rely on rhoL alone.
  const Case cases[] = {
      {"Bl 0", [](SystemSlot& s) { s.Bl = 0.0; }},
      {"piston area 0", [](SystemSlot& s) { s.driver.SD = 0.0; }},
      {"NaN compliance", [](SystemSlot& s) { s.CMS = kNaN; }},
      {"infinite rhoL", [](SystemSlot& s) { s.rhoL = kInf; }},
      {"porosity 0 with a density kept from before", [](SystemSlot& s) { s.Porosity = 0.0; }},
      {"NaN porosity with a density kept from before", [](SystemSlot& s) { s.Porosity = kNaN; }},
      {"rhoL 0", [](SystemSlot& s) { s.rhoL = 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DisplayedDefault();
    // The change comes after the display step here, the reverse of the first test; displaying
    // again would derive rhoL anew and hide the stored value.
    c.change(s);
    const SystemCurves curves = ComputeSystemCurves(SetupLineModel(s, Air()));
    EXPECT_TRUE(AllNaN(curves.values[kLineMag]));
    EXPECT_TRUE(AllNaN(curves.splPerVolt));
  }
}

// Pseudo-random records as a damaged file may hold them: every real drawn
// from zeros, negatives, tiny and huge values, NaN and infinities, the codes
// from their whole range. Nothing may trap (the sanitizer build checks for
// undefined behaviour), and a valid model gives numbers.
TEST(MorvelinModelDomain, DamagedRecordsNeverTrap) {
  // The seed fixes the generator's sequence, but the standard leaves open how
  // uniform_real_distribution uses it, so another library may draw other records. The counts at
  // the end therefore only have low bounds.
  std::mt19937 random(20261223);
  const double specials[] = {0.0, -0.0, -1.0, 1e-300, -1e-300, 1e300, -1e300, kInf, -kInf, kNaN};
  // One draw in four is a special value; the others are the typical value times a factor from -2
  // up to 4. A typical 50 thus gives -100 to 200, negative in about a third of those draws.
  const auto real = [&](double typical) {
    const uint32_t pick = random() % 4;
    if (pick == 0) return specials[random() % std::size(specials)];
    std::uniform_real_distribution<double> spread(-2.0, 4.0);
    return typical * spread(random);
  };
  const core::AirConditions air = Air();
  int valid = 0, invalid = 0;
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    SystemSlot s = kDefaultSystem;
    // Each field's default serves as its typical size. A default of 0 is replaced by 1, since 0
    // times the factor would stay 0.
    for (double* v : {&s.driver.RE,
                      &s.driver.fS,
                      &s.driver.SD,
                      &s.driver.xmax,
                      &s.CMS,
                      &s.MMS,
                      &s.RMS,
                      &s.Bl,
                      &s.Sns,
                      &s.eq.Cr1,
                      &s.eq.Cr2,
                      &s.eq.Dmp,
                      &s.passive.L,
                      &s.passive.C,
                      &s.FiberDiameter,
                      &s.rhof,
                      &s.DragA,
                      &s.DragExp,
                      &s.LineLength,
                      &s.PackingDensity,
                      &s.Flare,
                      &s.CouplingVolume,
                      &s.S0,
                      &s.cL,
                      &s.Porosity,
                      &s.rhoL}) {
      *v = real(*v == 0.0 ? 1.0 : *v);
    }
    // The casts keep the low 16 and 8 bits, so codes far above the valid 0 to 3 are the usual
    // case.
    s.eq.EqOrder = static_cast<uint16_t>(random());
    s.passive.PassiveType = static_cast<uint8_t>(random());
    // About half the records get the density that belongs to their cL and Porosity; the rest keep
    // a drawn rhoL that need not fit them.
    if (random() % 2) s.rhoL = InLineAirDensity(s.cL, s.Porosity);
    const LineModel m = SetupLineModel(s, air);
    const SystemCurves c = ComputeSystemCurves(m);
    if (!m.valid) {
      ++invalid;
      EXPECT_TRUE(AllNaN(c.values[kLineMag]));
      EXPECT_TRUE(AllNaN(c.exitSpeedPerVolt));
      continue;
    }
    ++valid;
    for (size_t curve : {kLinePhase, kEqPhase, kTotalPhase, kImpedancePhase}) {
      // A valid model can still overflow at some frequency with values such as 1e300, so NaN is
      // accepted point by point. A phase that is a number must lie within half a turn.
      for (double deg : c.values[curve]) EXPECT_TRUE(std::isnan(deg) || std::fabs(deg) <= 180.0);
    }
  }
  // Both kinds of record were drawn.
  EXPECT_GT(valid, 10);
  // Without these bounds the loop could pass while exercising only one of its two branches.
  EXPECT_GT(invalid, 10);
}

}  // namespace
}  // namespace morvelin
