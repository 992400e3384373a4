/*
 * Checks the values derived from a driver's entries and the air: worked figures for the default
 * driver, which results depend on which entry, and what remains after a bad one.
 * ComputeDriverDerived takes its air results from AirConditions, so UpdateAir has to run after T
 * or P changes and before the driver is computed. A value whose formula fails becomes NaN, never
 * an infinity, and the others stay usable.
 */
#include "core/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/support/ieee.h"

namespace core {
namespace {

using testing_support::kInf;
using testing_support::kNaN;

TEST(Driver, WorkedCheckWithTheDefaultDriver) {
  const DriverDerived d = ComputeDriverDerived(VortamenDefaultDriver(), DefaultAir());
  // The results are in SI units; the factor 1000 turns m/N into mm/N here and kg into g on the
  // next line.
  EXPECT_NEAR(d.CMS * 1000.0, 0.42, 0.005);  // mm/N
  EXPECT_NEAR(d.MMS * 1000.0, 37.9, 0.05);   // g
  EXPECT_NEAR(d.RMS, 1.02, 0.005);
  EXPECT_NEAR(d.Bl, 11.961, 0.0005);
  EXPECT_NEAR(d.Sns, 88.53, 0.005);
  EXPECT_NEAR(d.QTS, 0.38267, 0.000005);
  // The per-volt constants against their definitions from the other results.
  const double sd = 0.022;
  // 0.022, 40 and the 6.0 below are the default driver's SD, fS and RE written out, so they must
  // change together with those defaults.
  const double omegaS = 2.0 * std::numbers::pi * 40.0;
  EXPECT_NEAR(d.ExcursionPerVolt, d.CMS * d.Bl / 6.0, 1e-15);
  EXPECT_NEAR(d.DisplacementPerVolt, d.ExcursionPerVolt * sd, 1e-18);
  EXPECT_NEAR(
      d.PressurePerVolt,
      DefaultAir().AirDensity * sd * d.Bl * d.CMS * omegaS * omegaS / (2 * std::numbers::pi * 6.0),
      1e-12);
  EXPECT_NEAR(d.PressurePerVolt, 0.21797, 0.000005);
}

TEST(Driver, EditingOnlyREMovesBlAndThePerVoltConstants) {
  const AirConditions air = DefaultAir();
  DriverData driver = VortamenDefaultDriver();
  const DriverDerived before = ComputeDriverDerived(driver, air);
  driver.RE = 8.0;
  const DriverDerived after = ComputeDriverDerived(driver, air);
  EXPECT_EQ(after.CMS, before.CMS);
  EXPECT_EQ(after.MMS, before.MMS);
  EXPECT_EQ(after.RMS, before.RMS);
  EXPECT_EQ(after.QTS, before.QTS);
  // Bl grows with the square root of RE: from 6 to 8 the factor is about 1.155, which takes 11.961
  // to about 13.81.
  EXPECT_NEAR(after.Bl, before.Bl * std::sqrt(8.0 / 6.0), 1e-12);
  // Bl / sqrt(RE) does not depend on RE, so neither does the sensitivity.
  EXPECT_NEAR(after.Sns, before.Sns, 1e-9);
  // The excursion per volt is CMS * Bl / RE. Bl grows only as the root of RE, so the quotient
  // falls by a factor of about 0.866, and the other two constants are proportional to it.
  EXPECT_NE(after.ExcursionPerVolt, before.ExcursionPerVolt);
  EXPECT_NE(after.DisplacementPerVolt, before.DisplacementPerVolt);
  EXPECT_NE(after.PressurePerVolt, before.PressurePerVolt);
}

TEST(Driver, QTS) {
  // QTS is the product over the sum: 0.399 * 9.35 / 9.749 = 0.38267.
  EXPECT_NEAR(ComputeQTS(0.399, 9.35), 0.38267, 0.000005);
  EXPECT_DOUBLE_EQ(ComputeQTS(1.0, 1.0), 0.5);
  EXPECT_TRUE(std::isnan(ComputeQTS(0.0, 9.35)));
  EXPECT_TRUE(std::isnan(ComputeQTS(0.4, 0.0)));
  EXPECT_TRUE(std::isnan(ComputeQTS(0.5, -0.5)));  // the reciprocals cancel
  EXPECT_TRUE(std::isnan(ComputeQTS(kNaN, 1.0)));
}

// Which derived values survive a bad entry. Every value is either a finite
// number or NaN, never an infinity.
TEST(Driver, BadEntriesGiveNaNOnlyWhereTheFormulaFails) {
  // One bit per derived value, with a single bit for the three per-volt constants, which succeed
  // or fail together.
  enum : unsigned { kCMS = 1, kMMS = 2, kRMS = 4, kBl = 8, kSns = 16, kQTS = 32, kPerVolt = 64 };
  constexpr unsigned kAll = kCMS | kMMS | kRMS | kBl | kSns | kQTS | kPerVolt;
  struct Case {
    const char* what;
    double DriverData::*field;
    double value;
    unsigned finite;
  };
  // The mask names what stays finite. RE of -6 puts a negative number under the root for Bl, which
  // takes the sensitivity and the per-volt constants with it, but CMS, MMS and RMS do not use RE.
  // QES of -0.4 still leaves a QTS, since its reciprocal does not cancel that of QMS. PE and xmax
  // enter none of these values, so nothing is lost.
  const Case cases[] = {
      {"fS 0", &DriverData::fS, 0.0, kCMS | kQTS},
      {"VAS 0", &DriverData::VAS, 0.0, kCMS | kQTS},
      {"SD 0", &DriverData::SD, 0.0, kQTS},
      {"RE 0", &DriverData::RE, 0.0, kCMS | kMMS | kRMS | kBl | kQTS},
      {"RE -6", &DriverData::RE, -6.0, kCMS | kMMS | kRMS | kQTS},
      {"QES 0", &DriverData::QES, 0.0, kCMS | kMMS | kRMS},
      {"QES -0.4", &DriverData::QES, -0.4, kCMS | kMMS | kRMS | kQTS},
      {"QMS 0", &DriverData::QMS, 0.0, kCMS | kMMS | kBl | kSns | kPerVolt},
      {"VAS -28", &DriverData::VAS, -28.0, kCMS | kMMS | kRMS | kQTS},
      {"fS NaN", &DriverData::fS, kNaN, kCMS | kQTS},
      {"SD inf", &DriverData::SD, kInf, kCMS | kQTS},  // CMS = 0
      {"PE 0", &DriverData::PE, 0.0, kAll},
      {"xmax -1", &DriverData::xmax, -1.0, kAll},
  };
  const AirConditions air = DefaultAir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh default driver, so exactly one entry is bad at a time.
    DriverData driver = VortamenDefaultDriver();
    driver.*c.field = c.value;
    const DriverDerived d = ComputeDriverDerived(driver, air);
    const auto check = [&](double v, unsigned bit) {
      EXPECT_FALSE(std::isinf(v));
      // Works both ways: a value missing from the mask must have failed, and one in the mask must
      // have survived.
      EXPECT_EQ(std::isfinite(v), (c.finite & bit) != 0);
    };
    check(d.CMS, kCMS);
    check(d.MMS, kMMS);
    check(d.RMS, kRMS);
    check(d.Bl, kBl);
    check(d.Sns, kSns);
    check(d.QTS, kQTS);
    check(d.ExcursionPerVolt, kPerVolt);
    check(d.DisplacementPerVolt, kPerVolt);
    check(d.PressurePerVolt, kPerVolt);
  }
}

// Zero pressure leaves no density, and CMS and the sensitivity need one. QTS comes from QES and
// QMS alone, so it remains.
TEST(Driver, AirThatCannotBeComputedBlanksTheAirDependentValues) {
  AirConditions air = DefaultAir();
  air.P = 0.0;
  UpdateAir(air);
  const DriverDerived bad = ComputeDriverDerived(VortamenDefaultDriver(), air);
  EXPECT_TRUE(std::isnan(bad.CMS));
  EXPECT_TRUE(std::isnan(bad.Sns));
  EXPECT_FALSE(std::isnan(bad.QTS));
  // Valid air brings every value back.
  air.P = 0.75;
  // Both steps are needed for the recovery: the air results first, then the driver from them. No
  // NaN is carried over from the earlier call.
  UpdateAir(air);
  const DriverDerived good = ComputeDriverDerived(VortamenDefaultDriver(), air);
  EXPECT_NEAR(good.Bl, 11.961, 0.0005);
}

TEST(Driver, IdTextIsCutToItsFifteenBytesAndNulPadded) {
  DriverData d;
  SetDriverId(d, "A very long make and model");
  EXPECT_EQ(DriverIdText(d), "A very long mak");  // cut to the 15 stored bytes
  // The shorter text must also clear what the longer one left: byte 5 held the 'y' of "very" and
  // byte 14 the 'k' of "mak".
  SetDriverId(d, "Short");
  EXPECT_EQ(DriverIdText(d), "Short");
  EXPECT_EQ(d.ID[5], '\0');
  EXPECT_EQ(d.ID[14], '\0');
}

// Any value a field or a file can hold, in any field, with any air: every
// derived value is a real number or NaN, never an infinity.
TEST(Driver, ExtremeEntriesNeverGiveInfinities) {
  // 5e-324 is the smallest positive double and its reciprocal overflows; 1e308 overflows as soon
  // as it is multiplied by 10. These reach an infinity from finite entries.
  const double values[] = {0.0,    -0.0,   1e-308, -1e-308, 5e-324, 1e308,
                           -1e308, 9999.9, kInf,   -kInf,   kNaN};
  double DriverData::*const fields[] = {&DriverData::RE,  &DriverData::fS,  &DriverData::VAS,
                                        &DriverData::QES, &DriverData::QMS, &DriverData::SD};
  const AirConditions airs[] = {DefaultAir(), AirConditions{1e308, 1e308, 0, 0},
                                AirConditions{-272.999, 1e-300, 0, 0}};
  // Taken by copy because UpdateAir fills in the two results, which the table leaves at 0.
  for (AirConditions air : airs) {
    UpdateAir(air);
    for (double DriverData::*field : fields) {
      for (const double v : values) {
        DriverData d = VortamenDefaultDriver();
        d.*field = v;
        const DriverDerived r = ComputeDriverDerived(d, air);
        for (const double q : {r.CMS, r.MMS, r.RMS, r.Bl, r.Sns, r.QTS, r.ExcursionPerVolt,
                               r.DisplacementPerVolt, r.PressurePerVolt}) {
          EXPECT_FALSE(std::isinf(q)) << "value " << v << " air T " << air.T;
        }
      }
    }
  }
}

}  // namespace
}  // namespace core
