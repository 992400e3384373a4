// The Newton passes of the cut-off searches, at one point or in every lane
// of a pack (core/lanes.h): at most 15, each slope a central difference over
// ±0.0005, a lane settled when |g| or its step is below 1e-5 (x then the
// value after that step). A lane that has settled keeps its x while the
// others go on, so each lane has the bits of its point searched alone.
#pragma once

#include "core/lanes.h"

namespace core {

inline constexpr int kNewtonPasses = 15;
inline constexpr double kNewtonSlopeStep = 0.0005;
inline constexpr double kNewtonTolerance = 1e-5;

template <class R>
struct NewtonResult {
  R x;
  MaskFor<R> converged;
};

// The passes of g from x in the lanes of `running` (the other lanes keep
// their x and are not converged).
template <class R, class G>
[[gnu::always_inline]] inline NewtonResult<R> NewtonPasses(const G& g, R x, MaskFor<R> running) {
  using M = MaskFor<R>;
  M converged{};
  for (int pass = 0; pass < kNewtonPasses && AnyLane(running); ++pass) {
    const R y = g(x);
    const M small = And(running, Abs(y) < kNewtonTolerance);
    converged = Or(converged, small);
    running = AndNot(running, small);
    if (!AnyLane(running)) break;
    const R slope = (g(x + kNewtonSlopeStep) - g(x - kNewtonSlopeStep)) / 0.001;
    const R delta = -y / slope;
    x = Select(running, x + delta, x);
    const M settled = And(running, Abs(delta) < kNewtonTolerance);
    converged = Or(converged, settled);
    running = AndNot(running, settled);
  }
  return {x, converged};
}

}  // namespace core
