// The values a sweep reports for one design of a band-pass or
// transmission-line system, from its curves on the plot's grid and its
// system level at any frequency:
//
// - the usable cut-off: the lowest grid frequency from which the system
//   level stays at or above half power (-3.01 dB) up to the top of the grid,
//   refined between that point and the one below by core::
//   RefineUsableCutOff on g(f) = -3.01 dB - level(f) (f in Hz), the grid's
//   lowest frequency when the level never falls below, none when it ends
//   below; the dip, how far the level falls below 0 dB from that point up;
// - the gain, the highest level on the grid, and the peak above 0 dB;
// - the passband: the grid points around the gain's at or above the gain's
//   half power, its lower and upper -3 dB points refined the same way
//   between the band's ends and the points beyond them (the grid's ends
//   when the band reaches them);
// - the largest air speeds or PR excursions of the outlets and the largest
//   cone excursion (peak, √2 times the RMS) on the grid at the drive, and
//   the maximum SPL at one frequency.
//
// The grid's levels may come from a faster evaluation than the exact one,
// as close to it as `tolerance`: every decision whose outcome they could
// change (which point is the highest, which points are at or above a
// threshold) is made on the exact level of the points concerned, so the
// cut-offs and the gain are the exact evaluation's to the last bit.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "box/max_spl.h"
#include "core/driver.h"
#include "core/grid.h"
#include "core/newton_passes.h"
#include "core/usable_cutoff.h"

namespace box {

inline constexpr double kHalfPowerDb = -3.010299956639812;  // 10·log10(0.5)

// A level of the model's curves as the export writes it: none for no
// signal at all (the most negative finite real the models give for 0).
inline double ExportedLevel(double dB) {
  return dB <= std::numeric_limits<double>::lowest() ? std::numeric_limits<double>::quiet_NaN()
                                                     : dB;
}

struct DesignCurves {
  // The system level in dB on the grid; NaN where it has none.
  core::GridArray level{};
  // How far `level` may be from the exact level, dB (0: it is the exact).
  double tolerance = 0.0;
  // Per volt on the grid: the outlets' air speed or excursion, the cone
  // excursion (RMS).
  std::array<core::GridArray, 2> outlet{};
  size_t outlets = 0;
  core::GridArray excursion{};
  // At the frequency of the maximum SPL, per volt: SPL (dB), cone excursion.
  double splAt = 0.0, excursionAt = 0.0;
};

struct DesignValues {
  double usableF3, dip, ripple, gain, f3Low, f3High;
  std::array<double, 2> outlet;
  double excursion, maxSpl;
};

namespace values_detail {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The crossing between `inside` (at or above the threshold) and `outside`
// (below) above it: the Newton passes of core::RefineUsableCutOff from the
// inside point, kept when they settle inside the bracket, else the bracket
// halved, and its inside end.
template <class G>
double RefineUpperEdge(double inside, double outside, const G& g) {
  const core::NewtonResult<double> n = core::NewtonPasses(g, inside, true);
  if (n.converged && n.x >= inside && n.x <= outside) return n.x;
  double in = inside, out = outside;
  for (int i = 0; i < core::kUsableHalvings && out - in >= core::kNewtonTolerance; ++i) {
    const double middle = 0.5 * (in + out);
    if (g(middle) <= 0.0) {
      in = middle;
    } else {
      out = middle;
    }
  }
  return in;
}

// The largest of the values, none when any has none.
inline double Highest(const core::GridArray& values) {
  double top = -std::numeric_limits<double>::infinity();
  for (double v : values) {
    if (std::isnan(v)) return kNaN;
    top = std::max(top, v);
  }
  return top;
}

}  // namespace values_detail

// `levelAt(f)` is the exact system level at f Hz (NaN where none), the same
// bits as the exact curves at the grid's frequencies; `exactAt(k)` the
// exact level of grid point k.
template <class LevelAt, class ExactAt>
DesignValues ComputeDesignValues(const DesignCurves& c, const LevelAt& levelAt,
                                 const ExactAt& exactAt, const core::DriverData& d, double V) {
  using values_detail::kNaN;
  const core::GridArray& grid = core::FrequencyGrid();
  constexpr size_t n = core::kGridPoints;
  DesignValues v{};
  // A grid point's level as far as a threshold decides: the exact level
  // where the faster one is within its tolerance of the threshold.
  auto atOrAbove = [&](size_t k, double threshold) {
    const double l = c.level[k];
    if (std::isnan(l)) return false;
    if (std::fabs(l - threshold) <= c.tolerance) return exactAt(k) >= threshold;
    return l >= threshold;
  };

  // The gain: the highest exact level among the points that may be it.
  double top = -std::numeric_limits<double>::infinity();
  bool any = true;
  for (double l : c.level) {
    any = any && !std::isnan(l);
    top = std::max(top, l);
  }
  size_t peak = n;
  v.gain = kNaN;
  if (any) {
    v.gain = -std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < n; ++k) {
      if (c.level[k] < top - 2.0 * c.tolerance) continue;
      const double exact = c.tolerance == 0.0 ? c.level[k] : exactAt(k);
      if (exact > v.gain || peak == n) {
        v.gain = exact;
        peak = k;
      }
    }
  }
  v.ripple = std::isnan(v.gain) ? kNaN : std::max(0.0, v.gain);

  // The usable cut-off and the dip.
  size_t first = n;
  while (first > 0 && atOrAbove(first - 1, kHalfPowerDb)) --first;
  auto belowHalf = [&](double f) { return kHalfPowerDb - levelAt(f); };
  v.usableF3 = first == n   ? kNaN
               : first == 0 ? grid[0]
                            : core::RefineUsableCutOff(grid[first - 1], grid[first], belowHalf);
  v.dip = core::DipBelow0(c.level, first);

  // The passband around the gain.
  v.f3Low = v.f3High = kNaN;
  if (peak < n && std::isfinite(v.gain)) {
    const double threshold = v.gain + kHalfPowerDb;
    auto belowBand = [&](double f) { return threshold - levelAt(f); };
    size_t low = peak, high = peak;
    while (low > 0 && atOrAbove(low - 1, threshold)) --low;
    while (high + 1 < n && atOrAbove(high + 1, threshold)) ++high;
    v.f3Low = low == 0 ? grid[0] : core::RefineUsableCutOff(grid[low - 1], grid[low], belowBand);
    v.f3High = high == n - 1
                   ? grid[n - 1]
                   : values_detail::RefineUpperEdge(grid[high], grid[high + 1], belowBand);
  }

  for (size_t o = 0; o < 2; ++o)
    v.outlet[o] = o < c.outlets ? values_detail::Highest(c.outlet[o]) * V : kNaN;
  v.excursion = std::numbers::sqrt2 * values_detail::Highest(c.excursion) * V;
  v.maxSpl = MaximumSpl(c.splAt, c.excursionAt, RatedLevel(d), d.xmax);
  if (v.maxSpl <= std::numeric_limits<double>::lowest()) v.maxSpl = kNaN;
  return v;
}

}  // namespace box
