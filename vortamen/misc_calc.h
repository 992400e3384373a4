// The computations behind the miscellaneous-parameters window and the
// storage rules of the box, losses and vent/PR windows. Pure functions; the
// windows themselves draw the results.
#pragma once
#include <array>
#include <cstddef>

#include "vortamen/system.h"

namespace vortamen {

// Closed-box resonance fC = fS·√(VAS/VB + 1), Hz.
double ClosedBoxResonance(const SystemSlot& slot);

// Combined box loss QBS = 1/(1/QAS + 1/QLS + 1/QPS) from the stored Qs (a
// lossless 99999 counts as 1/99999); the QPS term is left out for a closed
// box.
double ComputeQBS(const SystemSlot& slot);

// True when a QBS is to be shown as "∞": at or above 33333, with a small
// tolerance for the rounding of three lossless Qs.
bool QBSIsInfinite(double qbs);

// True when a loss Q is shown as "∞" (99999 or more).
bool LossIsInfinite(double q);

// Vent length in cm of a Helmholtz vent of radius `radius` cm tuning a box
// of `VB` litres to `fB` Hz with sound speed `soundSpeed` m/s:
// 5·c²·a²/(2π·fB²·VB) − 1.463·a (end corrections of one flanged and one
// unflanged end).
double VentLength(double fB, double radius, double VB, double soundSpeed);

// True when a vent length calls for the warning "Vent length <= 0!
// Increase vent diameter.": a length of 0.01 cm or less.
bool VentTooShort(double length);

// The value a losses window stores for an entered Q: 99999 or more is
// stored as 99999, 0 or less as 0.1, anything else as entered.
double StoreLossQ(double entered);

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

// The two cut-off lines of the window: f3B and f3S in Hz with one validity
// flag for both. With equalizer order 0, f3S equals f3B. Valid only when
// both searches succeed and both frequencies are positive and finite.
struct CutOffs {
  double f3B = 0.0;
  double f3S = 0.0;
  bool valid = false;
};
CutOffs ComputeCutOffs(const SystemSlot& slot);

// The squared magnitude |p(jx)|² of a real polynomial (highest power first)
// as coefficients of a polynomial in x² (highest power first): entry m is
// p[m]² + 2·Σk (−1)^k·p[m−k]·p[m+k]. Used by FindF3.
template <size_t N>
std::array<double, N> SquaredMagnitudeInX2(const std::array<double, N>& p) {
  std::array<double, N> q{};
  for (size_t m = 0; m < N; ++m) {
    double sum = 0.0;
    for (size_t k = 1; k <= m && m + k < N; ++k) {
      const double term = p[m - k] * p[m + k];
      sum += (k % 2 == 1) ? -term : term;
    }
    q[m] = p[m] * p[m] + 2.0 * sum;
  }
  return q;
}

}  // namespace vortamen
