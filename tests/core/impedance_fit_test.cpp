// The impedance fit on curves that are no driver's: values that are not
// numbers, zeros, negatives, frequencies out of order or repeated, spans of
// different lengths, and random curves. It never crashes or hangs; it gives
// a fit whose values are all finite with its resonance inside the band
// fitted, or a refusal with its reason.
#include "core/impedance_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The columns handed to FitImpedance: frequency, |Z| and phase in degrees. Nothing keeps them
// equal in length or in order.
struct Curve {
  std::string name;
  std::vector<double> f, m, p;
};

// A refusal passes once it gives a reason, and the early return keeps out.fit from being read
// while empty. The checks are EXPECTs, so one bad curve reports all its failures and the loop goes
// on.
void ExpectSoundOutcome(const core::FitOutcome& out) {
  if (!out.fit) {
    EXPECT_FALSE(out.reason.empty());
    return;
  }
  const core::ImpedanceFit& fit = *out.fit;
  for (double v :
       {fit.RE, fit.fS, fit.QMS, fit.QES, fit.K, fit.n, fit.magnitudeResidual, fit.phaseResidual})
    EXPECT_TRUE(std::isfinite(v));
  // The band is the one the fit itself reports, so this holds without knowing which points of a
  // damaged curve were used.
  EXPECT_GE(fit.fS, fit.from);
  EXPECT_LE(fit.fS, fit.to);
  EXPECT_LE(fit.magnitudeResidual, core::kFitLargestResidual);
  EXPECT_GE(fit.points, core::kFitMinimumPoints);
}

// A driver's curve (RE 6, fS 40, QMS 9.35, QES 0.399) on 100 points.
Curve Driver(std::string name) {
  Curve c{std::move(name), {}, {}, {}};
  core::ImpedanceFit z;
  z.RE = 6.0, z.fS = 40.0, z.QMS = 9.35, z.QES = 0.399, z.K = 5e-4;
  for (int k = 0; k < 100; ++k) {
    // Evenly spaced in the logarithm: k = 0 gives 10 Hz, k = 99 gives 1000 Hz, and fS = 40 falls
    // between points 29 and 30.
    const double f = 10.0 * std::pow(100.0, k / 99.0);
    const std::complex<double> v = core::FittedImpedance(z, f);
    c.f.push_back(f);
    c.m.push_back(std::abs(v));
    c.p.push_back(std::arg(v) * 180.0 / 3.141592653589793);
  }
  return c;
}

TEST(ImpedanceFitRobustness, AnyCurveGivesASoundFitOrAReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<Curve> curves;
  curves.push_back({"empty", {}, {}, {}});
  {
    Curve c = Driver("NaN and infinities in every column");
    for (size_t k = 0; k < c.f.size(); k += 7) c.m[k] = nan, c.p[k + 1] = inf, c.f[k + 2] = -inf;
    curves.push_back(c);
  }
  {
    Curve c = Driver("zeros and negative magnitudes");
    // Every third point is spoilt: 0 and 6 turn negative, 3 and 9 become zero.
    for (size_t k = 0; k < c.f.size(); k += 3) c.m[k] = k % 2 ? 0.0 : -c.m[k];
    curves.push_back(c);
  }
  {
    Curve c = Driver("frequencies backwards and repeated");
    // Only the frequencies are reversed, so the peak near 40 Hz moves to about 250 Hz (10 · 1000 /
    // 40).
    std::reverse(c.f.begin(), c.f.end());
    for (size_t k = 0; k + 1 < c.f.size(); k += 5) c.f[k + 1] = c.f[k];
    curves.push_back(c);
  }
  {
    Curve c = Driver("a phase column shorter than the others");
    c.p.resize(20);
    curves.push_back(c);
  }
  {
    Curve c = Driver("huge and tiny values");
    // A magnitude of 6 becomes 6e300: still finite, but its square is past the largest double,
    // about 1.8e308.
    for (double& v : c.m) v *= 1e300;
    curves.push_back(c);
    for (double& v : c.m) v *= 1e-300 * 1e-300;
    c.name = "tiny values";
    curves.push_back(c);
  }
  {
    Curve c = Driver("one point far above");
    c.m[50] = 1e12;
    curves.push_back(c);
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < 16; ++i) {
    Curve c{"random " + std::to_string(i), {}, {}, {}};
    const int n = 5 + static_cast<int>(u(rng) * 300);
    double f = 1.0 + u(rng) * 50.0;
    for (int k = 0; k < n; ++k) {
      f *= 1.0 + u(rng) * 0.1;
      c.f.push_back(f);
      c.m.push_back(std::pow(10.0, u(rng) * 4.0 - 1.0));
      c.p.push_back(u(rng) * 360.0 - 180.0);
    }
    curves.push_back(c);
  }
  // Eight shaped curves and 16 random ones, each with and without phase and with both coil models,
  // make 96 fits.
  for (const Curve& c : curves) {
    for (const bool phase : {true, false}) {
      for (const core::CoilModel coil :
           {core::CoilModel::Inductance, core::CoilModel::SemiInductance}) {
        SCOPED_TRACE(c.name + (phase ? ", with phase" : ", |Z| only") +
                     (coil == core::CoilModel::Inductance ? ", Le" : ", semi"));
        ExpectSoundOutcome(core::FitImpedance({c.f, c.m, c.p, phase}, coil));
      }
    }
  }
}

}  // namespace
