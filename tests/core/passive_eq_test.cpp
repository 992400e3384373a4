/*
 * Feeds small elements through PrepareSeries and then SeriesImpedance and compares both parts with
 * hand-worked values, such as w·L = 1000 · 0.001 = 1 and -1/(w·C) = -1 / (1000 · 0.0001) = -10.
 */
#include "core/passive_eq.h"

#include <gtest/gtest.h>

#include <cmath>

namespace core {
namespace {

struct ZeCase {
  const char* name;
  PassiveEqData eq;
  double w;
  double re;
  double im;
};

TEST(PassiveEq, SeriesImpedanceByType) {
  const ZeCase cases[] = {
      {"None ignores L and C", {kPassiveNone, 0.5, 1e-6, 2.5}, 1000.0, 2.5, 0.0},
      {"Lops 1 mH at w 1000", {kPassiveLops, 0.001, 0.0001, 0.0}, 1000.0, 0.0, 1.0},
      {"Hips 100 uF at w 1000", {kPassiveHips, 0.001, 0.0001, 0.7}, 1000.0, 0.7, -10.0},
      {"Both at resonance is Rs",
       {kPassiveBoth, 0.001, 0.0001, 1.5},
       1.0 / std::sqrt(0.001 * 0.0001),
       1.5,
       0.0},
      {"Hips with C 0 is a short", {kPassiveHips, 0.001, 0.0, 0.0}, 10.0, 0.0, 0.0},
      {"damaged type 7 acts as Both", {7, 0.001, 0.0001, 0.0}, 1000.0, 0.0, 1.0 - 10.0},
  };
  for (const ZeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComplexValue z = SeriesImpedance(PrepareSeries(c.eq), c.w);
    EXPECT_DOUBLE_EQ(z.re, c.re);
    // At resonance w·L and 1/(w·C) cancel to zero or a rounding residue, which an absolute
    // tolerance accepts and a comparison relative to zero might not.
    EXPECT_NEAR(z.im, c.im, 1e-12);
  }
}

TEST(PassiveEq, NegativeCapacitanceRemovesTheCapacitor) {
  const SeriesElements e = PrepareSeries({kPassiveBoth, 0.002, -1.0, 0.0});
  EXPECT_EQ(e.Es, 0.0);
  EXPECT_EQ(e.Ls, 0.002);
}

}  // namespace
}  // namespace core
