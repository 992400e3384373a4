// The computations behind the miscellaneous-parameters window and the
// storage rules of the box, losses and vent/PR windows. Pure functions; the
// windows themselves draw the results.
#pragma once
#include <array>
#include <cstddef>

#include "core/losses.h"
#include "core/vent.h"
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
struct ResponsePolynomials;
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

// g(x) = |D(jx)|² − 2·x⁶·|N′(jx)|² for the box alone, and
// |D(jx)·E(jx)|² − 2·x¹²·|N′(jx)|² with the equalizer, each |p(jx)|² a
// polynomial in x² (SquaredMagnitudeInX2): zero where the power response is
// one half, positive below half power, negative above. The function FindF3
// solves, and the one the sweep's usable cut-off is found on.
class HalfPowerFunction {
 public:
  HalfPowerFunction(const ResponsePolynomials& p, bool withEqualizer);

  double operator()(double x) const {
    const double u = x * x;
    const double u3 = u * u * u;
    if (withEq_) return Horner(D2_, u) * Horner(E2_, u) - 2.0 * u3 * u3 * Horner(N2_, u);
    return Horner(D2_, u) - 2.0 * u3 * Horner(N2_, u);
  }

 private:
  template <size_t N>
  static double Horner(const std::array<double, N>& q, double u) {
    double v = 0.0;
    for (double c : q) v = v * u + c;
    return v;
  }

  std::array<double, 6> D2_;
  std::array<double, 4> E2_;
  std::array<double, 3> N2_;
  bool withEq_;
};

}  // namespace vortamen
