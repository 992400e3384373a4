// The usable cut-off on half-power functions with known crossings: a plain
// high-pass, a response that sags below half power inside its passband, one
// that never falls below and one that ends below, a point without a value,
// a crossing the Newton passes overshoot; and the dip below 0 dB.
#include "core/usable_cutoff.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "tests/support/ieee.h"

namespace {

using testing_support::kNaN;

// 65 points from 0.1 to 10, evenly spaced on a logarithmic scale.
std::vector<double> Grid() {
  std::vector<double> xs(65);
  for (size_t k = 0; k < xs.size(); ++k)
    xs[k] = 0.1 * std::pow(100.0, static_cast<double>(k) / 64.0);
  return xs;
}

// The index of the first grid point at or above `x`.
size_t FirstAtOrAbove(const std::vector<double>& xs, double x) {
  size_t k = 0;
  while (k < xs.size() && xs[k] < x) ++k;
  return k;
}

TEST(UsableCutOff, KnownCrossings) {
  const std::vector<double> xs = Grid();
  struct Case {
    const char* name;
    std::function<double(double)> g;
    double cutOff;  // NaN: no usable band
  };
  const Case cases[] = {
      // A second-order Butterworth high-pass, |D|² − 2·|N|² with half power at 1.
      {"high-pass", [](double x) { return 1.0 - x * x * x * x; }, 1.0},
      // Above half power from 1 to 2, below again from 2 to 3 (a sag), above
      // from 3: the window's search would report 1.
      {"sag", [](double x) { return -(x - 1.0) * (x - 2.0) * (x - 3.0); }, 3.0},
      // A crossing in a flat tanh: the Newton passes from the band's first
      // point jump far out of the bracket, which is then halved.
      {"overshooting Newton", [](double x) { return std::tanh(50.0 * (1.3 - x)); }, 1.3},
      // No value at the grid point just above 1.5: the band starts above it.
      {"point without a value",
       [&xs](double x) { return x == xs[FirstAtOrAbove(xs, 1.5)] ? kNaN : -(x - 1.0) * (x + 1.0); },
       std::nan("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::UsableCutOff u = core::FindUsableCutOff(xs, c.g);
    if (std::isnan(c.cutOff)) {
      // The point without a value ends the band from below.
      const size_t missing = FirstAtOrAbove(xs, 1.5);
      EXPECT_EQ(u.first, missing + 1);
      EXPECT_GE(u.x, xs[missing]);
      EXPECT_LE(u.x, xs[missing + 1]);
      continue;
    }
    EXPECT_EQ(u.first, FirstAtOrAbove(xs, c.cutOff));
    EXPECT_NEAR(u.x, c.cutOff, 1e-5);
    EXPECT_GE(u.x, xs[u.first - 1]);
    EXPECT_LE(u.x, xs[u.first]);
  }
}

TEST(UsableCutOff, WholeGridAboveOrEndingBelow) {
  const std::vector<double> xs = Grid();
  const core::UsableCutOff above = core::FindUsableCutOff(xs, [](double) { return -1.0; });
  EXPECT_EQ(above.first, 0u);
  EXPECT_EQ(above.x, xs[0]);
  // Above half power only below 5: the top of the grid is below.
  const core::UsableCutOff below = core::FindUsableCutOff(xs, [](double x) { return x - 5.0; });
  EXPECT_EQ(below.first, xs.size());
  EXPECT_TRUE(std::isnan(below.x));
  const core::UsableCutOff none = core::FindUsableCutOff(xs, [](double) { return kNaN; });
  EXPECT_EQ(none.first, xs.size());
  EXPECT_TRUE(std::isnan(none.x));
  const core::UsableCutOff empty = core::FindUsableCutOff({}, [](double) { return -1.0; });
  EXPECT_EQ(empty.first, 0u);
  EXPECT_TRUE(std::isnan(empty.x));
}

// The band start and the Newton passes in two lanes of a pack, each lane a
// different function: every lane has the scalar search's result to the last
// bit, however soon or late the other lane settles (or never does).
TEST(UsableCutOff, EachLaneOfAPackSearchesAlone) {
  const std::vector<double> xs = Grid();
  const std::vector<std::function<double(double)>> gs = {
      [](double x) { return 1.0 - x * x * x * x; },
      [](double x) { return -(x - 1.0) * (x - 2.0) * (x - 3.0); },
      [](double x) { return std::tanh(50.0 * (1.3 - x)); },
      [](double) { return kNaN; },
      [](double x) { return x - 5.0; },
      [](double) { return -1.0; },
  };
  for (size_t a = 0; a < gs.size(); ++a) {
    for (size_t b = 0; b < gs.size(); ++b) {
      SCOPED_TRACE(testing::Message() << "functions " << a << " and " << b);
      const auto g = [&](core::Pack x) { return core::Pack{gs[a](x[0]), gs[b](x[1])}; };
      const core::PackMask first = core::UsableBandStartOf(xs, core::Splat(1.0), g);
      EXPECT_EQ(static_cast<size_t>(first[0]), core::UsableBandStart(xs, gs[a]));
      EXPECT_EQ(static_cast<size_t>(first[1]), core::UsableBandStart(xs, gs[b]));
      for (const double start : {0.5, 1.05, 2.9, 8.0}) {
        const core::NewtonResult<core::Pack> lanes =
            core::NewtonPasses(g, core::Pack{start, start + 0.25}, core::PackMask{-1, -1});
        const core::NewtonResult<double> alone0 = core::NewtonPasses(gs[a], start, true);
        const core::NewtonResult<double> alone1 = core::NewtonPasses(gs[b], start + 0.25, true);
        EXPECT_EQ(std::bit_cast<uint64_t>(lanes.x[0]), std::bit_cast<uint64_t>(alone0.x)) << start;
        EXPECT_EQ(std::bit_cast<uint64_t>(lanes.x[1]), std::bit_cast<uint64_t>(alone1.x)) << start;
        EXPECT_EQ(lanes.converged[0] != 0, alone0.converged) << start;
        EXPECT_EQ(lanes.converged[1] != 0, alone1.converged) << start;
      }
    }
  }
}

TEST(UsableCutOff, DipBelowZeroDecibels) {
  const std::vector<double> levels{-5.0, 1.0, -2.0, 0.5};
  struct Case {
    size_t first;
    double dip;
  };
  const Case cases[] = {{0, 5.0}, {1, 2.0}, {3, 0.0}, {4, kNaN}, {9, kNaN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const double dip = core::DipBelow0(levels, c.first);
    if (std::isnan(c.dip)) {
      EXPECT_TRUE(std::isnan(dip));
    } else {
      EXPECT_EQ(dip, c.dip);
      EXPECT_FALSE(std::signbit(dip));  // never "-0"
    }
  }
  EXPECT_TRUE(std::isnan(core::DipBelow0(std::vector<double>{-1.0, kNaN, 2.0}, 0)));
}

}  // namespace
