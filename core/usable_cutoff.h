// The usable cut-off of a response on a frequency grid: the lowest grid
// point from which the response stays at or above half power (−3 dB) up to
// the top of the grid, refined between that point and the one below it by
// the Newton passes of the miscellaneous window's cut-off search. Unlike the
// window's search, which reports the first crossing of half power from
// below, it never settles on a crossing below a sag of the passband: a
// response that rises above −3 dB, sags below it and rises again has its
// usable cut-off above the sag. And the dip: how far the response falls below
// 0 dB from the usable cut-off up.
//
// The response is given by a half-power function g of the grid's variable
// (x = f/fS in the box programs): g(x) > 0 below half power, g(x) ≤ 0 at or
// above it, NaN where it has no value (taken as below half power).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "core/lanes.h"
#include "core/newton_passes.h"

namespace core {

// Halvings of the bracket when the Newton passes leave it: far more than
// any bracket of a grid needs to narrow below the tolerance.
inline constexpr int kUsableHalvings = 64;

// The index of the first grid point of the usable band, at one point or in
// every lane of a pack: g(grid[k] / scale) ≤ 0 for every k from it to the
// last; the grid's size when the last point is below half power (no usable
// band). `scale` takes the grid to g's variable in each lane (1 where the
// grid is on it already: x / 1 is x).
template <class R, class G>
[[gnu::always_inline]] inline IndexFor<R> UsableBandStartOf(std::span<const double> grid, R scale,
                                                            const G& g) {
  using M = MaskFor<R>;
  IndexFor<R> first = LaneIndex<R>(grid.size());
  M open = EveryLane<M>();
  for (size_t k = grid.size(); k-- > 0 && AnyLane(open);) {
    const M atOrAbove = g(grid[k] / scale) <= 0.0;
    first = Select(And(open, atOrAbove), LaneIndex<R>(k), first);
    open = And(open, atOrAbove);
  }
  return first;
}
template <class G>
size_t UsableBandStart(std::span<const double> xs, const G& g) {
  return UsableBandStartOf(xs, 1.0, g);
}

// The half-power crossing between lo (below half power) and hi (at or
// above): the window's Newton passes from hi, kept when they settle inside
// [lo, hi]; otherwise the bracket halved until it is narrower than the
// tolerance, and its upper end.
template <class G>
double RefineUsableCutOff(double lo, double hi, const G& g) {
  const NewtonResult<double> n = NewtonPasses(g, hi, true);
  if (n.converged && n.x >= lo && n.x <= hi) return n.x;
  double below = lo, above = hi;
  for (int i = 0; i < kUsableHalvings && above - below >= kNewtonTolerance; ++i) {
    const double middle = 0.5 * (below + above);
    if (g(middle) <= 0.0) {
      above = middle;
    } else {
      below = middle;
    }
  }
  return above;
}

struct UsableCutOff {
  size_t first = 0;  // the band's first grid index; the grid's size when there is none
  // The cut-off on the grid's variable: refined below xs[first], xs[0] when
  // the whole grid is at or above half power, NaN without a band.
  double x = std::numeric_limits<double>::quiet_NaN();
};

// The usable cut-off of g over the grid xs (ascending).
template <class G>
UsableCutOff FindUsableCutOff(std::span<const double> xs, const G& g) {
  UsableCutOff u;
  u.first = UsableBandStart(xs, g);
  if (u.first == xs.size()) return u;
  u.x = u.first == 0 ? xs[0] : RefineUsableCutOff(xs[u.first - 1], xs[u.first], g);
  return u;
}

// How far `levels` (dB) from index `first` up fall below 0 dB, as a positive
// number of dB (0 when none is below); NaN when there are none from `first`
// or one of them is NaN.
inline double DipBelow0(std::span<const double> levels, size_t first) {
  if (first >= levels.size()) return std::numeric_limits<double>::quiet_NaN();
  double lowest = 0.0;
  for (size_t k = first; k < levels.size(); ++k) {
    if (std::isnan(levels[k])) return levels[k];
    lowest = std::min(lowest, levels[k]);
  }
  return 0.0 - lowest;  // +0 when nothing is below
}

}  // namespace core
