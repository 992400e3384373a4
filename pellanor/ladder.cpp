#include "pellanor/ladder.h"

namespace pellanor {

using core::ComplexAdd;
using core::ComplexDiv;
using core::ComplexMul;
using core::ComplexRecip;
using core::ComplexScale;
using core::ComplexValue;

namespace {

// The impedance of a branch's element(s) as it sits in the ladder.
ComplexValue BranchImpedance(const Branch& b, ComplexValue s) {
  const ComplexValue zl = ComplexScale(b.L, s);
  const ComplexValue zc = ComplexRecip(ComplexScale(b.C, s));
  switch (b.form) {
    case Branch::Form::Inductor:
      return zl;
    case Branch::Form::Capacitor:
      return zc;
    case Branch::Form::SeriesLC:
      return ComplexAdd(zl, zc);
    case Branch::Form::ParallelLC:
      return ComplexRecip(ComplexAdd(ComplexScale(b.C, s), ComplexRecip(zl)));
  }
  return zl;
}

ComplexValue BranchAdmittance(const Branch& b, ComplexValue s) {
  if (b.form == Branch::Form::ParallelLC) {
    return ComplexAdd(ComplexScale(b.C, s), ComplexRecip(ComplexScale(b.L, s)));
  }
  if (b.form == Branch::Form::Capacitor) return ComplexScale(b.C, s);
  return ComplexRecip(BranchImpedance(b, s));
}

}  // namespace

LadderResponse AnalyseLadder(const Ladder& ladder, double load, ComplexValue s) {
  // Walk from the load (1 V across it) back to the source.
  ComplexValue v = core::kComplexOne;
  ComplexValue i = ComplexDiv(core::kComplexOne, core::MakeComplex(load, 0.0));
  for (auto it = ladder.rbegin(); it != ladder.rend(); ++it) {
    if (it->shunt) {
      i = ComplexAdd(i, ComplexMul(v, BranchAdmittance(*it, s)));
    } else {
      v = ComplexAdd(v, ComplexMul(i, BranchImpedance(*it, s)));
    }
  }
  return {ComplexRecip(v), ComplexDiv(v, i)};
}

}  // namespace pellanor
