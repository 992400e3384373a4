/*
 * Checks the speed of sound and the density computed from temperature and pressure against known
 * values, and the rule that a result which cannot be computed is NaN, never an infinity.
 * AirConditions carries both inputs and both results. Changing T or P leaves the results stale
 * until UpdateAir runs.
 */
#include "core/air.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ieee.h"

namespace core {
namespace {

using testing_support::kInf;
using testing_support::kNaN;

TEST(Air, ExamplesAtTheDisplayedPrecision) {
  struct Case {
    double T, P, c, rho;
  };
  const Case cases[] = {
      {21.0, 0.75, 343.910, 1.18210},  // vortamen's start-up air
      {20.0, 0.76, 343.32, 1.2019},    // morvelin's start-up air, one atmosphere
      {0.0, 0.76, 331.4, 1.28999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " C " << c.P << " m Hg");
    EXPECT_NEAR(SoundSpeed(c.T), c.c, 0.005);
    EXPECT_NEAR(AirDensity(c.T, c.P), c.rho, 0.00005);
  }
  // At 0 C the temperature factor is exactly 1, so the base speed must come back without rounding.
  EXPECT_EQ(SoundSpeed(0.0), 331.4);  // exactly
}

TEST(Air, DefaultsAreUpdated) {
  const AirConditions a = DefaultAir();
  EXPECT_EQ(a.T, 21.0);
  EXPECT_EQ(a.P, 0.75);
  EXPECT_EQ(a.SoundSpeed, SoundSpeed(21.0));
  EXPECT_EQ(a.AirDensity, AirDensity(21.0, 0.75));
  const AirConditions m = MorvelinDefaultAir();
  EXPECT_EQ(m.T, 20.0);
  EXPECT_EQ(m.P, 0.76);
  EXPECT_NEAR(m.AirDensity, 1.2019, 0.00005);

  AirConditions changed = a;
  // Colder air at the same pressure is denser, hence the greater density after the update.
  changed.T = 0.0;
  UpdateAir(changed);
  EXPECT_EQ(changed.SoundSpeed, 331.4);
  EXPECT_GT(changed.AirDensity, a.AirDensity);
}

TEST(Air, ValuesOutsideThePhysicalRangeGiveNaN) {
  struct Case {
    double T, P;
    bool cValid, rhoValid;
  };
  // The two results fail separately: zero pressure spoils only the density, because the speed
  // depends on T alone.
  const Case cases[] = {
      {-273.0, 0.75, true, false},  // c = 0, no density at absolute zero
      {-300.0, 0.75, false, false},
      {21.0, 0.0, true, false},
      {21.0, -0.75, true, false},
      {kNaN, 0.75, false, false},
      {21.0, kNaN, true, false},
      {kInf, 0.75, false, true},  // c overflows; the density tends to zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " C " << c.P << " m Hg");
    AirConditions air{c.T, c.P, 0.0, 0.0};
    UpdateAir(air);
    EXPECT_EQ(std::isfinite(air.SoundSpeed), c.cValid);
    EXPECT_EQ(std::isfinite(air.AirDensity), c.rhoValid);
    // isfinite alone would let an infinity pass as a failed value; these checks narrow it to NaN.
    EXPECT_FALSE(std::isinf(air.SoundSpeed));
    EXPECT_FALSE(std::isinf(air.AirDensity));
  }
}

}  // namespace
}  // namespace core
