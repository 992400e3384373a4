#include "pellanor/ladder.h"

namespace pellanor {

using core::ComplexValue;

namespace {

// 1/x, with 0 for 0 (an element of value 0 then takes no part).
double Recip(double x) {
  return x == 0.0 ? 0.0 : 1.0 / x;
}

// On the imaginary axis every branch is a pure reactance: Z = jX for a
// series branch, Y = jB for a shunt branch.
double SeriesReactance(const Branch& b, double w) {
  switch (b.form) {
    case Branch::Form::Inductor:
      return w * b.L;
    case Branch::Form::Capacitor:
      return -Recip(w * b.C);
    case Branch::Form::SeriesLC:
      return w * b.L - Recip(w * b.C);
    case Branch::Form::ParallelLC:
      return -Recip(w * b.C - Recip(w * b.L));
  }
  return 0.0;
}

double ShuntSusceptance(const Branch& b, double w) {
  switch (b.form) {
    case Branch::Form::Inductor:
      return -Recip(w * b.L);
    case Branch::Form::Capacitor:
      return w * b.C;
    case Branch::Form::SeriesLC:
      return -Recip(w * b.L - Recip(w * b.C));
    case Branch::Form::ParallelLC:
      return w * b.C - Recip(w * b.L);
  }
  return 0.0;
}

}  // namespace

LadderResponse AnalyseLadder(const Ladder& ladder, double load, double omega) {
  return AnalyseLadderInto(ladder, ComplexValue{Recip(load), 0.0}, omega);
}

LadderResponse AnalyseLadderInto(const Ladder& ladder, ComplexValue loadAdmittance, double omega) {
  // Walk from the load (1 V across it) back to the source: a series branch
  // adds I·jX to the voltage, a shunt branch V·jB to the current.
  double vr = 1.0, vi = 0.0;
  double ir = loadAdmittance.re, ii = loadAdmittance.im;
  for (auto it = ladder.rbegin(); it != ladder.rend(); ++it) {
    if (it->shunt) {
      const double b = ShuntSusceptance(*it, omega);
      const double nr = ir - vi * b, ni = ii + vr * b;
      ir = nr, ii = ni;
    } else {
      const double x = SeriesReactance(*it, omega);
      const double nr = vr - ii * x, ni = vi + ir * x;
      vr = nr, vi = ni;
    }
  }
  const ComplexValue v{vr, vi}, i{ir, ii};
  return {core::ComplexRecip(v), v / i};
}

}  // namespace pellanor
