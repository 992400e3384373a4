#include "vortamen/misc_calc.h"

#include <cmath>

#include "box/derived.h"
#include "vortamen/model.h"

namespace vortamen {

HalfPowerFunction::HalfPowerFunction(const ResponsePolynomials& p, bool withEqualizer)
    : D2_(SquaredMagnitudeInX2(p.D)),
      E2_(SquaredMagnitudeInX2(p.E)),
      N2_(SquaredMagnitudeInX2(std::array<double, 3>{p.N[0], p.N[1], p.N[2]})),
      withEq_(withEqualizer) {}

double ClosedBoxResonance(const SystemSlot& slot) {
  return slot.driver.fS * std::sqrt(slot.driver.VAS / slot.VB + 1.0);
}

double ComputeQBS(const SystemSlot& slot) {
  return core::ComputeQBS(slot.QAS, slot.QLS, slot.QPS, KindOf(slot) != BoxKind::Closed);
}

void ApplyTuningRule(SystemSlot& slot) {
  const double k = std::sqrt(1.0 + slot.VP / slot.VB);
  // A box volume of 0 (or a VP that makes the root imaginary) gives no
  // ratio: both tunings keep their last values, so correcting the volume
  // brings them back.
  if (!std::isfinite(k) || k <= 0.0) return;
  if (KindOf(slot) == BoxKind::PassiveRadiator) {
    box::StoreIfFinite(slot.fB, k * slot.fP);
  } else {
    box::StoreIfFinite(slot.fP, slot.fB / k);
  }
}

F3Result FindF3(const SystemSlot& slot, bool withEqualizer) {
  return FindF3(BuildPolynomials(slot), withEqualizer);
}

F3Result FindF3(const ResponsePolynomials& p, bool withEqualizer) {
  const HalfPowerFunction g(p, withEqualizer);

  // Step up from x = 0.3 until g changes sign; the steps end at x = 8
  // whatever g does (NaN included), so the search is always bounded.
  double x = 0.3;
  const double g0 = g(x);
  do {
    x += 0.1;
  } while (!(g(x) * g0 < 0.0) && !(x > 8.0));

  // A search that has not settled after its 15 passes (most often one that
  // found no sign change and started from the end of the range) has found
  // no cut-off: its x is not reported as one.
  bool converged = false;
  for (int pass = 0; pass < 15 && !converged; ++pass) {
    const double y = g(x);
    if (std::fabs(y) < 1e-5) {
      converged = true;
      break;
    }
    const double slope = (g(x + 0.0005) - g(x - 0.0005)) / 0.001;
    const double delta = -y / slope;
    x += delta;
    converged = std::fabs(delta) < 1e-5;
  }
  return {x, converged && std::isfinite(x) && x > 0.0};
}

CutOffs ComputeCutOffs(const SystemSlot& slot) {
  return ComputeCutOffs(slot, BuildPolynomials(slot));
}

CutOffs ComputeCutOffs(const SystemSlot& slot, const ResponsePolynomials& p) {
  const double fS = slot.driver.fS;
  const F3Result box = FindF3(p, false);
  CutOffs c;
  c.f3B = box.x * fS;
  if (EqOrderOf(slot) != 0) {
    const F3Result sys = FindF3(p, true);
    c.f3S = sys.x * fS;
    c.valid = box.valid && sys.valid;
  } else {
    c.f3S = c.f3B;
    c.valid = box.valid;
  }
  // A negative fS would turn a valid x into a negative frequency.
  c.valid = c.valid && std::isfinite(c.f3B) && std::isfinite(c.f3S) && c.f3B > 0.0 && c.f3S > 0.0;
  return c;
}

}  // namespace vortamen
