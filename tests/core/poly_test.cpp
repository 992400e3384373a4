/*
 * Checks the value of a real polynomial at s = jx, with coefficients given from the highest power
 * down. Small cases have hand-worked real and imaginary parts, and degree ten is compared with a
 * sum of complex powers. The last tests fix what happens when the degree outruns the array or
 * passes ten.
 */
#include "core/poly.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "base/fatal.h"

namespace core {
namespace {

TEST(PolyAtJw, SmallPolynomials) {
  struct Case {
    std::vector<double> a;
    unsigned n;
    double x;
    ComplexValue want;
  };
  // In the cubic case s² = -0.25 and s³ = -0.125j, giving 7.75 + 2.25j.
  const Case cases[] = {
      {{1, 0, 1}, 2, 1.0, {0, 0}},  // s^2 + 1 has a root at j
      {{1, 0, 1}, 2, 2.0, {-3, 0}},
      {{1, 1}, 1, 3.0, {1, 3}},  // s + 1
      {{2, -3, 5, 7}, 3, 0.5, {7 + 3 * 0.25, 5 * 0.5 - 2 * 0.125}},
      {{4}, 0, 9.0, {4, 0}},        // degree 0: the constant
      {{1, 2, 3}, 2, 0.0, {3, 0}},  // x = 0 gives the constant term
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " x=" << c.x);
    const ComplexValue got = PolyAtJw(c.a, c.n, c.x);
    EXPECT_DOUBLE_EQ(got.re, c.want.re);
    EXPECT_DOUBLE_EQ(got.im, c.want.im);
  }
}

TEST(PolyAtJw, DegreeTenMatchesDirectEvaluation) {
  const std::array<double, 11> a{1.0, -0.5, 2.0, 0.25, -3.0, 1.5, 0.75, -2.0, 0.5, 4.0, -1.0};
  for (const double x : {0.3, 1.0, 1.7}) {
    std::complex<double> want = 0.0;
    const std::complex<double> s(0.0, x);
    for (size_t i = 0; i < a.size(); ++i) want += a[i] * std::pow(s, static_cast<int>(10 - i));
    const ComplexValue got = PolyAtJw(a, 10, x);
    // Both tolerances scale with |want|, since cancellation can leave one part much smaller than
    // the other.
    EXPECT_NEAR(got.re, want.real(), 1e-9 * std::abs(want));
    EXPECT_NEAR(got.im, want.imag(), 1e-9 * std::abs(want));
  }
}

TEST(PolyAtJw, ReadsOnlyTheCoefficientsItHas) {
  // A degree larger than the array counts the missing coefficients as zero.
  const std::array<double, 2> a{1.0, 1.0};
  // The first coefficient belongs to the power the degree names, so the missing ones are the
  // lowest.
  const ComplexValue got = PolyAtJw(a, 3, 2.0);  // s^3 + s^2 at 2j
  EXPECT_DOUBLE_EQ(got.re, -4.0);
  EXPECT_DOUBLE_EQ(got.im, -8.0);
}

TEST(PolyAtJw, DegreeAboveTenEndsTheProgram) {
  const std::array<double, 12> a{};
  EXPECT_NO_THROW(PolyAtJw(a, 10, 1.0));
  try {
    PolyAtJw(a, 11, 1.0);
    ADD_FAILURE() << "degree 11 was accepted";
  } catch (const base::FatalError& e) {
    EXPECT_EQ(e.Message(), "Degree must be <= 10.  Program terminating.");
  }
}

}  // namespace
}  // namespace core
