/*
 * Checks a high-pass equalizer of order 0 to 3 in its three stages. NormaliseEq divides the corner
 * frequencies by the driver's fS, EqPolynomial multiplies the first- and second-order sections out
 * into four coefficients, and EqResponse evaluates the response at a frequency that is also
 * divided by fS. Both divisions must use the same fS, or the corners shift.
 */
#include "core/equalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace core {
namespace {

double Db(ComplexValue h) {
  return 20.0 * std::log10(ComplexAbs(h));
}
double Degrees(ComplexValue h) {
  return ComplexArg(h) * 180.0 / std::numbers::pi;
}

ComplexValue Response(const EqualizerData& eq, double fS, double f) {
  return EqResponse(EqPolynomial(NormaliseEq(eq, fS)), f / fS);
}

TEST(Equalizer, NormaliseKeepsOnlyTheTermsOfTheOrder) {
  struct Case {
    uint16_t order;
    double w1, w2, D;
  };
  // Cr1 = 30, Cr2 = 50, Dmp = 0.8 with fS = 40.
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 0.75, 0, 0}, {2, 0, 1.25, 0.8}, {3, 0.75, 1.25, 0.8}, {7, 0.75, 1.25, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // With fS = 40 the corners become 30 / 40 = 0.75 and 50 / 40 = 1.25. Order 1 uses only the
    // first section, order 2 only the second, and unused terms are 0. Order 7 is kept as it is but
    // yields the terms of order 3.
    const NormalisedEq n = NormaliseEq(EqualizerData{c.order, 30.0, 50.0, 0.8}, 40.0);
    EXPECT_EQ(n.EqOrder, c.order);
    EXPECT_EQ(n.w1, c.w1);
    EXPECT_EQ(n.w2, c.w2);
    EXPECT_EQ(n.D, c.D);
  }
}

TEST(Equalizer, PolynomialIsTheProductOfTheSections) {
  // The damping is multiplied by w2, so the middle term of the second section is 0.5 * 3 = 1.5.
  const EqCoefficients a = EqPolynomial(NormalisedEq{3, 2.0, 3.0, 0.5});
  // (s + 2)(s^2 + 1.5 s + 9) = s^3 + 3.5 s^2 + 12 s + 18
  EXPECT_EQ(a, (EqCoefficients{1.0, 3.5, 12.0, 18.0}));
  EXPECT_EQ(EqPolynomial(NormalisedEq{}), (EqCoefficients{1.0, 0.0, 0.0, 0.0}));
  // The last coefficient is w1 times the square of w2: (0.7·0.45)·0.45
  // would round to a different last bit.
  const double w1 = 0.7, w2 = 0.45;
  EXPECT_EQ(EqPolynomial(NormalisedEq{3, w1, w2, 1.0})[3], w1 * (w2 * w2));
  EXPECT_NE(w1 * (w2 * w2), (w1 * w2) * w2);
}

TEST(Equalizer, ResponsesAtTheCorner) {
  struct Case {
    const char* what;
    EqualizerData eq;
    double f;
    double dB, degrees;
  };
  const double fS = 40.0;
  // At its corner the first-order section is j / (j + 1) = 0.5 + 0.5j: magnitude 0.7071, or
  // -3.0103 dB, at 45 degrees.
  const Case cases[] = {
      {"order 1 at Cr1", {1, fS, 99.0, 99.0}, fS, -3.0103, 45.0},
      {"order 2 Dmp 1.4142 at Cr2", {2, 99.0, fS, 1.4142}, fS, -3.0103, 90.0},
      {"order 3 Butterworth at fc", {3, 25.0, 25.0, 1.0}, 25.0, -3.0103, 135.0},
      {"order 1 with Cr1 0", {1, 0.0, 20.0, 1.0}, 15.0, 0.0, 0.0},
      {"order 1 far above", {1, 20.0, 0, 0}, 400.0 * 1000.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ComplexValue h = Response(c.eq, fS, c.f);
    EXPECT_NEAR(Db(h), c.dB, 0.002);
    EXPECT_NEAR(Degrees(h), c.degrees, 0.01);
  }
  // At the corner s = j, so s^2 + 1 cancels and -1 / 1.4142j = 0.7071j remains, which is purely
  // imaginary.
  const ComplexValue second = Response({2, 0, fS, 1.4142}, fS, fS);
  EXPECT_NEAR(second.re, 0.0, 1e-12);
  EXPECT_NEAR(second.im, 0.7071, 0.0001);
}

TEST(Equalizer, OrderZeroIsExactlyOne) {
  const EqualizerData eq{0, 20.0, 30.0, 1.0};
  for (const double f : {10.0, 17.3, 40.0, 123.4, 400.0}) {
    const ComplexValue h = Response(eq, 40.0, f);
    EXPECT_EQ(h.re, 1.0);
    EXPECT_EQ(h.im, 0.0);
  }
}

TEST(Equalizer, ThirdOrderButterworthMagnitude) {
  const double fc = 30.0;
  for (const double f : {10.0, 20.0, 30.0, 45.0, 90.0, 400.0}) {
    const double x = f / fc;
    const double h = ComplexAbs(Response({3, fc, fc, 1.0}, 40.0, f));
    // Equal corners with a damping of 1 make the third-order Butterworth filter. At f = fc, x = 1
    // and the squared magnitude is 1/2.
    EXPECT_NEAR(h * h, std::pow(x, 6) / (std::pow(x, 6) + 1.0), 1e-12) << f;
  }
}

TEST(Equalizer, ZeroDampingAtTheCornerAndNoResonanceGiveFiniteOrZero) {
  // E(jx) vanishes at the corner with Dmp = 0: the division yields zero.
  const ComplexValue h = Response({2, 20.0, 10.0, 0.0}, 40.0, 10.0);
  EXPECT_EQ(h.re, 0.0);
  EXPECT_EQ(h.im, 0.0);
  // A driver without a resonance frequency cannot normalise the corners.
  const NormalisedEq n = NormaliseEq({3, 20.0, 20.0, 1.0}, 0.0);
  EXPECT_TRUE(std::isnan(n.w1));
  EXPECT_TRUE(std::isnan(n.w2));
  const ComplexValue bad = EqResponse(EqPolynomial(n), 1.0);
  EXPECT_TRUE(std::isnan(bad.re) || std::isnan(bad.im));
  // Order 0 does not need fS at all.
  const ComplexValue none = EqResponse(EqPolynomial(NormaliseEq({0, 20, 20, 1}, 0.0)), 1.0);
  EXPECT_EQ(none.re, 1.0);
}

}  // namespace
}  // namespace core
