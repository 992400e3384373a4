// What a sweep's row of a band-pass or transmission-line design must hold,
// worked out from a single export of the design (its ExportSource, the
// function the export writes its columns from, at the grid's frequencies
// and at any other): the levels on the grid, their highest and lowest, the
// outlets' and the cone's largest values at the drive, the maximum SPL at one
// frequency, and the cut-offs refined on the export's level by the window's
// Newton passes (core/usable_cutoff.h), the upper band edge by the same
// passes on the level mirrored in frequency.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "box/export.h"
#include "box/max_spl.h"
#include "core/grid.h"
#include "core/usable_cutoff.h"

namespace testing_support {

// `got` is within `tolerance` of `want`, or not a number where `want` is
// none; `what` names the value.
inline void ExpectNear(double got, double want, double tolerance, const char* what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
    return;
  }
  EXPECT_NEAR(got, want, tolerance) << what;
}

struct ExpectedRow {
  double usableF3, dip, ripple, gain, f3Low, f3High, excursion, maxSpl;
  std::vector<double> outlets;
};

inline double ExportLevel(const box::ExportSource& s, double f) {
  const double v = s.on(std::vector<double>{f})[0].systemMag;
  return v <= std::numeric_limits<double>::lowest() ? NAN : v;
}

inline ExpectedRow FromExport(const box::ExportSource& s, double watts, double splAt) {
  constexpr double kHalf = -3.010299956639812;
  const core::GridArray& grid = core::FrequencyGrid();
  const size_t n = grid.size();
  const std::vector<box::ExportPoint> points = s.on(grid);
  std::vector<double> level(n);
  for (size_t k = 0; k < n; ++k)
    level[k] =
        points[k].systemMag <= std::numeric_limits<double>::lowest() ? NAN : points[k].systemMag;
  const double V = std::sqrt(watts * s.driver.RE);
  ExpectedRow e{};
  const bool any = std::none_of(level.begin(), level.end(), [](double v) { return std::isnan(v); });
  size_t peak = n;
  e.gain = NAN;
  if (any) {
    peak = static_cast<size_t>(std::max_element(level.begin(), level.end()) - level.begin());
    e.gain = level[peak];
  }
  e.ripple = any ? std::max(0.0, e.gain) : NAN;
  auto at = [&](size_t k, double threshold) {
    return !std::isnan(level[k]) && level[k] >= threshold;
  };
  size_t first = n;
  while (first > 0 && at(first - 1, kHalf)) --first;
  const auto below = [&](double f) { return kHalf - ExportLevel(s, f); };
  e.usableF3 = first == n   ? NAN
               : first == 0 ? grid[0]
                            : core::RefineUsableCutOff(grid[first - 1], grid[first], below);
  e.dip = NAN;
  if (first < n) {
    double lowest = 0.0;
    bool nan = false;
    for (size_t k = first; k < n; ++k) {
      nan = nan || std::isnan(level[k]);
      lowest = std::min(lowest, level[k]);
    }
    e.dip = nan ? NAN : 0.0 - lowest;
  }
  e.f3Low = e.f3High = NAN;
  if (peak < n) {
    const double threshold = e.gain + kHalf;
    size_t low = peak, high = peak;
    while (low > 0 && at(low - 1, threshold)) --low;
    while (high + 1 < n && at(high + 1, threshold)) ++high;
    const auto outside = [&](double f) { return threshold - ExportLevel(s, f); };
    e.f3Low = low == 0 ? grid[0] : core::RefineUsableCutOff(grid[low - 1], grid[low], outside);
    // The upper edge: the same passes on the level mirrored in frequency.
    const auto mirrored = [&](double y) { return outside(-y); };
    e.f3High = high == n - 1 ? grid[n - 1]
                             : -core::RefineUsableCutOff(-grid[high + 1], -grid[high], mirrored);
  }
  for (size_t o = 0; o < s.extras.size(); ++o) {
    double top = 0.0;
    bool nan = false;
    for (const box::ExportPoint& p : points) {
      nan = nan || std::isnan(p.extra[o]);
      top = std::max(top, p.extra[o]);
    }
    e.outlets.push_back(nan ? NAN : top * V);
  }
  double top = 0.0;
  bool nan = false;
  for (const box::ExportPoint& p : points) {
    nan = nan || std::isnan(p.excursionPerVolt);
    top = std::max(top, p.excursionPerVolt);
  }
  e.excursion = nan ? NAN : std::numbers::sqrt2 * top * V;
  const box::ExportPoint p = s.on(std::vector<double>{splAt})[0];
  e.maxSpl =
      box::MaximumSpl(p.splPerVolt, p.excursionPerVolt, box::RatedLevel(s.driver), s.driver.xmax);
  if (e.maxSpl <= std::numeric_limits<double>::lowest()) e.maxSpl = NAN;
  return e;
}

}  // namespace testing_support
