/*
 * Checks the complex arithmetic on ComplexValue against hand-worked results, the standard
 * library's complex functions and the edge cases of floating point. Exact inputs are compared with
 * zero tolerance, the rest with one that grows with the size of the result. The polar forms use
 * the same type, with the magnitude in re and the angle in im. Division by zero gives zero by
 * rule, while NaN and infinity are carried through.
 */
#include "core/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>

#include "tests/support/ieee.h"

namespace core {
namespace {

constexpr double kPi = std::numbers::pi;
using testing_support::kInf;
using testing_support::kNaN;

// A tolerance of 0.0 demands equal values, though 0.0 and -0.0 still match. A NaN in either part
// fails at any tolerance.
void ExpectNear(ComplexValue got, ComplexValue want, double tol) {
  EXPECT_NEAR(got.re, want.re, tol);
  EXPECT_NEAR(got.im, want.im, tol);
}

// The inputs are short binary fractions, so the sums and products are exact and need no tolerance.
TEST(ComplexArithmetic, AddSubMulScale) {
  const ComplexValue a{1.5, -2.0};
  const ComplexValue b{-3.0, 0.25};
  ExpectNear(a + b, {-1.5, -1.75}, 0.0);
  ExpectNear(a - b, {4.5, -2.25}, 0.0);
  // (1.5 - 2j)(-3 + 0.25j) = -4.5 + 0.375j + 6j + 0.5
  ExpectNear(a * b, {-4.0, 6.375}, 0.0);
  ExpectNear(-2.0 * a, {-3.0, 4.0}, 0.0);
  ExpectNear(MakeComplex(7.0, -8.0), {7.0, -8.0}, 0.0);
}

TEST(ComplexArithmetic, Division) {
  struct Case {
    ComplexValue a, b, want;
  };
  // The division scales by the larger part of the divisor, so both branches and the tie need a
  // case. For the second one, (1 + 2j)(3 - 4j) = 11 + 2j, and over 25 that is 0.44 + 0.08j.
  const Case cases[] = {
      {{1, 1}, {0, 0}, {0, 0}},         // zero divisor gives zero
      {{1, 2}, {3, 4}, {0.44, 0.08}},   // |re| < |im| branch
      {{1, 2}, {4, 3}, {0.4, 0.2}},     // |re| >= |im| branch
      {{3, -1}, {0, 2}, {-0.5, -1.5}},  // pure imaginary divisor
      {{-6, 4}, {-2, 0}, {3, -2}},      // pure real divisor
      {{5, 5}, {1, 1}, {5, 0}},         // |re| == |im|
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.a.re << "+" << c.a.im << "j / " << c.b.re << "+" << c.b.im << "j");
    ExpectNear(c.a / c.b, c.want, 1e-15);
  }
  ExpectNear(ComplexRecip(ComplexValue{0, 0}), {0, 0}, 0.0);
  ExpectNear(ComplexRecip(ComplexValue{0, 2}), {0, -0.5}, 0.0);
}

TEST(ComplexArithmetic, PolarForms) {
  struct Case {
    ComplexValue z;
    double magnitude, angle;
  };
  const Case cases[] = {
      {{3, 4}, 5, 0.927295218001612},
      {{-1, 0}, 1, kPi},
      {{0, -2}, 2, -kPi / 2},
      {{0, 3}, 3, kPi / 2},
      {{0, 0}, 0, 0},
      {{-4, -3}, 5, std::atan2(-3.0, -4.0)},
      {{1e200, 1e200}, 1e200 * std::sqrt(2.0), kPi / 4},  // no overflow in the magnitude
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z.re << "+" << c.z.im << "j");
    const ComplexValue p = ToPolar(c.z);
    // Relative to the magnitude above 1 and absolute below it: 1e-12 alone could not be met near
    // 1e200, and a purely relative bound would be zero at the origin.
    EXPECT_NEAR(p.re, c.magnitude, 1e-12 * std::max(1.0, c.magnitude));
    EXPECT_NEAR(p.im, c.angle, 1e-12);
    EXPECT_EQ(ComplexArg(c.z), p.im);
    const ComplexValue back = FromPolar(p);
    EXPECT_NEAR(back.re, c.z.re, 1e-12 * std::max(1.0, c.magnitude));
    EXPECT_NEAR(back.im, c.z.im, 1e-12 * std::max(1.0, c.magnitude));
  }
  EXPECT_EQ(ComplexAbs({3, 4}), 5.0);
  EXPECT_EQ(ComplexAbs({0, 0}), 0.0);
}

TEST(ComplexArithmetic, Transcendental) {
  ExpectNear(ComplexSqrt({-4, 0}), {0, 2}, 1e-15);
  ExpectNear(ComplexSqrt({0, 0}), {0, 0}, 0.0);
  // kPi is a rounded value, so the imaginary part comes out near 1.2e-16 instead of 0.
  ExpectNear(ComplexExp({0, kPi}), {-1, 0}, 1e-15);
  ExpectNear(ComplexCosh({0, 0}), {1, 0}, 0.0);
  ExpectNear(ComplexSinh({0, 0}), {0, 0}, 0.0);
  // The principal root keeps a non-negative real part on both sides of the cut.
  EXPECT_GE(ComplexSqrt({-4, -1e-300}).re, 0.0);
  // Just below the cut the root is near -2j, just above it near +2j. Even an imaginary part of
  // -1e-300 has to pick the side.
  EXPECT_LT(ComplexSqrt({-4, -1e-300}).im, 0.0);

  // Against the library's complex functions on points in all four quadrants.
  const ComplexValue points[] = {{0.3, 0.7}, {-1.2, 0.4}, {-0.5, -2.5}, {2.0, -0.1}, {0, 1.5}};
  for (const ComplexValue z : points) {
    SCOPED_TRACE(testing::Message() << z.re << "+" << z.im << "j");
    const std::complex<double> s(z.re, z.im);
    const auto check = [](ComplexValue got, std::complex<double> want) {
      ExpectNear(got, {want.real(), want.imag()}, 1e-12 * std::max(1.0, std::abs(want)));
    };
    check(ComplexSqrt(z), std::sqrt(s));
    check(ComplexExp(z), std::exp(s));
    check(ComplexSin(z), std::sin(s));
    check(ComplexCos(z), std::cos(s));
    check(ComplexSinh(z), std::sinh(s));
    check(ComplexCosh(z), std::cosh(s));
  }
}

// The fused form is the same sequence of real operations: equal to the last
// bit, NaN and infinities included.
TEST(ComplexArithmetic, SinhCoshTogetherEqualEachAlone) {
  // memcmp tells 0.0 from -0.0, which == would not. NaNs count as the same whatever their bits.
  const auto same = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
  };
  // Used for both parts, giving 11 x 11 = 121 points. 700 is close to the limit where the
  // exponential overflows, but still below it.
  const double parts[] = {0.0, -0.0, 1e-9, -3.7e-4, 0.25, -1.9, 7.3, -40.0, 700.0, kInf, kNaN};
  for (double re : parts) {
    for (double im : parts) {
      SCOPED_TRACE(testing::Message() << re << "+" << im << "j");
      const ComplexValue z{re, im};
      const SinhCosh both = ComplexSinhCosh(z);
      const ComplexValue sh = ComplexSinh(z);
      const ComplexValue ch = ComplexCosh(z);
      EXPECT_TRUE(same(both.sinh.re, sh.re) && same(both.sinh.im, sh.im));
      EXPECT_TRUE(same(both.cosh.re, ch.re) && same(both.cosh.im, ch.im));
    }
  }
}

// A divisor whose squares underflow has a zero magnitude: it divides like zero.
TEST(ComplexArithmetic, DivisorWithAnUnderflowingMagnitudeGivesZero) {
  // 1e-170 squared is 1e-340, below the smallest double of about 5e-324, so the sum of squares is
  // 0.
  ExpectNear(ComplexValue{1, 1} / ComplexValue{1e-170, -1e-170}, {0, 0}, 0.0);
  // 1e-150 squared is 1e-300, still a normal number, so this divisor works. The tolerance of 1e135
  // is 1e-15 of the result.
  ExpectNear(ComplexValue{1, 0} / ComplexValue{1e-150, 0}, {1e150, 0}, 1e135);
}

// Both zeros give 0, and NaN has to come through as NaN although it is neither above nor below
// zero.
TEST(ComplexArithmetic, RealSign) {
  EXPECT_EQ(RealSign(0.0), 0.0);
  EXPECT_EQ(RealSign(-0.0), 0.0);
  EXPECT_EQ(RealSign(-3.5), -1.0);
  EXPECT_EQ(RealSign(1e-300), 1.0);
  EXPECT_EQ(RealSign(kInf), 1.0);
  EXPECT_EQ(RealSign(-kInf), -1.0);
  EXPECT_TRUE(std::isnan(RealSign(kNaN)));
}

TEST(ComplexArithmetic, NonFiniteInputsPropagateWithoutTrapping) {
  const ComplexValue nan{kNaN, 0};
  EXPECT_TRUE(std::isnan((ComplexValue{1, 1} / nan).re));
  EXPECT_TRUE(std::isnan(ToPolar({0, kNaN}).re));
  EXPECT_TRUE(std::isnan(ComplexSqrt(nan).re));
  EXPECT_TRUE(std::isinf(ComplexExp({1000, 0}).re));  // overflow is carried as infinity
  // The cosine and sine of an infinite imaginary part are NaN, and that spoils the real part.
  EXPECT_TRUE(std::isnan(ComplexCosh({kInf, kInf}).re));
  EXPECT_NEAR(ToPolar({0, kInf}).im, kPi / 2, 1e-15);
}

}  // namespace
}  // namespace core
