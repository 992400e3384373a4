#include "vortamen/misc_calc.h"

#include <cmath>

#include "box/derived.h"
#include "vortamen/model.h"

namespace vortamen {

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
  const F3Of<double> r = FindF3Of(HalfPowerOf(p, withEqualizer));
  return {r.x, r.valid};
}

CutOffs ComputeCutOffs(const SystemSlot& slot) {
  return ComputeCutOffs(slot, BuildPolynomials(slot));
}

CutOffs ComputeCutOffs(const SystemSlot& slot, const ResponsePolynomials& p) {
  const CutOffsOf<double> c =
      ComputeCutOffsOf(HalfPowerOf(p, false), slot.driver.fS, EqOrderOf(slot) != 0);
  return {c.f3B, c.f3S, c.valid};
}

}  // namespace vortamen
