// The FFT against the transform's own sum, and the minimum phase of a
// magnitude against the phase of known minimum-phase responses.
#include "core/minimum_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/fft.h"

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The forward transform must match the plain, unscaled sum, and the inverse must then restore the
// input, so the factor 1/n belongs to the inverse.
TEST(Fft, AgreesWithTheSumAndComesBack) {
  for (size_t n : {1u, 2u, 8u, 64u, 1024u}) {
    SCOPED_TRACE(n);
    std::vector<core::ComplexValue> x(n);
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i);
      x[i] = {std::sin(0.37 * t) + 0.1 * static_cast<double>(i % 5), std::cos(1.3 * t * t)};
    }
    std::vector<core::ComplexValue> y = x;
    ASSERT_TRUE(core::Fft(y, false));
    // For n = 1024 only every 37th bin is compared, 28 in all, as each costs a sum over all n
    // points.
    for (size_t m = 0; m < n; m += (n > 64 ? 37 : 1)) {
      Complex sum = 0;
      // The product m * k is reduced modulo n because the factor repeats every n, and a small
      // angle loses less to rounding: for n = 8, m = 3, k = 5, 15 becomes 7.
      for (size_t k = 0; k < n; ++k)
        sum += Complex(x[k].re, x[k].im) *
               std::polar(1.0, -2 * kPi * static_cast<double>(m * k % n) / static_cast<double>(n));
      EXPECT_NEAR(y[m].re, sum.real(), 1e-9 * static_cast<double>(n));
      EXPECT_NEAR(y[m].im, sum.imag(), 1e-9 * static_cast<double>(n));
    }
    ASSERT_TRUE(core::Fft(y, true));
    for (size_t i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i].re, x[i].re, 1e-12);
      EXPECT_NEAR(y[i].im, x[i].im, 1e-12);
    }
  }
  std::vector<core::ComplexValue> odd(12, core::ComplexValue{1, 0});
  EXPECT_FALSE(core::Fft(odd, false));
  EXPECT_EQ(odd[3].re, 1.0);  // left as it was
}

// A second-order high-pass times a first-order low-pass: minimum phase.
struct Response {
  double fHigh, q, fLow;
  Complex At(double f) const {
    // At f = fHigh, s is j and the high-pass factor is jq: magnitude q, phase +90°.
    const Complex s(0, f / fHigh);
    return s * s / (s * s + s / q + 1.0) / (1.0 + Complex(0, f / fLow));
  }
};

TEST(MinimumPhase, WithinTwoDegreesFromADecadeInsideEachEnd) {
  struct Case {
    const char* name;
    Response response;
    double from, to;
    int points;
  };
  const Case cases[] = {
      {"a woofer's range, 200 points", {50, 0.707, 5000}, 20, 20000, 200},
      {"from 10 Hz, 200 points", {50, 0.707, 5000}, 10, 20000, 200},
      {"a peaked high-pass, 1000 points", {100, 5, 1000}, 20, 20000, 1000},
      {"a tweeter's range, 60 points", {300, 0.5, 8000}, 100, 20000, 60},
      {"corners half a decade inside the ends", {63, 1.0, 6300}, 20, 20000, 120},
      {"five decades, 500 points", {20, 0.6, 2000}, 1, 100000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> f, level;
    for (int i = 0; i < c.points; ++i) {
      f.push_back(c.from * std::pow(c.to / c.from, static_cast<double>(i) / (c.points - 1)));
      // A natural logarithm, not decibels: MinimumPhase turns a slope of one per e-fold into 90°,
      // as the 1/f case below shows.
      level.push_back(std::log(std::abs(c.response.At(f.back()))));
    }
    const std::vector<double> phase = core::MinimumPhase(f, level);
    ASSERT_EQ(phase.size(), f.size());
    int checked = 0;
    for (size_t i = 0; i < f.size(); ++i) {
      // The phase at a point depends on the level on both sides, which is unknown past the ends.
      // From 20 to 20000 Hz, 200 to 2000 Hz is judged.
      if (f[i] < 10 * c.from || f[i] > c.to / 10) continue;
      const double exact = std::arg(c.response.At(f[i]));
      // std::arg folds into ±180° while the computed phase may not, so whole turns are taken off:
      // 181° against -179° counts as no error.
      EXPECT_LE(std::fabs(std::remainder(phase[i] - exact, 2 * kPi)) * 180 / kPi, 2.0) << f[i];
      ++checked;
    }
    // Keeps a case from passing with hardly a point judged; the tweeter's range has 8, between
    // 1000 and 2000 Hz.
    EXPECT_GE(checked, 5);
  }
}

// The phase follows the magnitude's slopes: +180° under a second-order
// high-pass, −90° over a first-order low-pass, as a continuous curve.
TEST(MinimumPhase, SlopesAndLevels) {
  std::vector<double> f, flat, slope;
  for (int i = 0; i <= 100; ++i) {
    f.push_back(10 * std::pow(1000.0, i / 100.0));
    flat.push_back(std::log(8.0));
    slope.push_back(-std::log(f.back()));  // 1/f: -20 dB per decade
  }
  for (double p : core::MinimumPhase(f, flat)) EXPECT_NEAR(p, 0.0, 1e-12);
  // This includes the first and last points, so the level has to go on at its end slope beyond the
  // data.
  for (double p : core::MinimumPhase(f, slope)) EXPECT_NEAR(p, -kPi / 2, 1e-6);
  const std::vector<double> zeros(f.size(), 0.0);
  for (double p : core::MinimumPhase(f, zeros)) EXPECT_EQ(p, 0.0);

  const Response r{100, 0.707, 1e9};
  std::vector<double> level;
  for (double x : f) level.push_back(std::log(std::abs(r.At(x))));
  const std::vector<double> phase = core::MinimumPhase(f, level);
  // A decade below the corner, near +180° (not folded to -180°).
  EXPECT_NEAR(phase.front(), std::arg(r.At(f.front())), 0.05);
  // The exact phase here is about 171.9°, or 3.0 radians.
  EXPECT_GT(phase.front(), 2.9);
  for (size_t i = 1; i < phase.size(); ++i) EXPECT_LT(phase[i], phase[i - 1] + 1e-9);

  // Input that gives no usable slope still yields one zero per frequency: a single point, or two
  // levels for 101 frequencies.
  EXPECT_EQ(core::MinimumPhase(std::vector<double>{100}, std::vector<double>{1}),
            std::vector<double>{0.0});
  EXPECT_EQ(core::MinimumPhase(f, std::vector<double>{1, 2}), std::vector<double>(f.size(), 0.0));
}

}  // namespace
