// The computations behind the miscellaneous-parameters window and the
// storage rules of the box, losses and vent/PR windows. Pure functions; the
// windows themselves draw the results.
#pragma once
#include <array>
#include <cstddef>

#include "core/losses.h"
#include "core/vent.h"
#include "vortamen/half_power.h"
#include "vortamen/system.h"

namespace vortamen {

// Closed-box resonance fC = fS·√(VAS/VB + 1), Hz.
double ClosedBoxResonance(const SystemSlot& slot);

// Combined box loss QBS of the slot's Qs (core::ComputeQBS); the QPS term is
// left out for a closed box.
double ComputeQBS(const SystemSlot& slot);

using core::LossIsInfinite;
using core::QBSIsInfinite;
using core::StoreLossQ;
using core::VentLength;
using core::VentTooShort;

// The tuning rule kept by the box window, with k = √(1 + VP/VB): a PR box
// derives fB = k·fP from its entered fP; vented and closed boxes derive
// fP = fB/k from their entered fB. Applied after every accepted change and
// on every redraw of the box window.
void ApplyTuningRule(SystemSlot& slot);

// The normalised −3 dB frequency x = f3/fS of the box alone or of box and
// equalizer, by a bracketing step search from x = 0.3 up to 8.0 followed by
// at most 15 Newton passes; always bounded. `valid` is false when the
// Newton passes did not settle or the result is not a positive finite number
// (the window then shows "Bad value").
struct F3Result {
  double x = 0.0;
  bool valid = false;
};
F3Result FindF3(const SystemSlot& slot, bool withEqualizer);
// The same search on the slot's polynomials (BuildPolynomials), for a
// caller that has them already.
F3Result FindF3(const ResponsePolynomials& p, bool withEqualizer);

// The two cut-off lines of the window: f3B and f3S in Hz with one validity
// flag for both. With equalizer order 0, f3S equals f3B. Valid only when
// both searches succeed and both frequencies are positive and finite.
struct CutOffs {
  double f3B = 0.0;
  double f3S = 0.0;
  bool valid = false;
};
CutOffs ComputeCutOffs(const SystemSlot& slot);
// The same with the slot's polynomials given.
CutOffs ComputeCutOffs(const SystemSlot& slot, const ResponsePolynomials& p);

}  // namespace vortamen
