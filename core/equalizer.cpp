/*
 * Scales the equalizer's corners to the driver's resonance, expands its sections into one cubic
 * denominator and evaluates the response from that.
 */
#include "core/equalizer.h"

#include <cmath>
#include <limits>

#include "core/poly.h"

namespace core {

namespace {
double Normalised(double corner, double fS) {
  const double w = corner / fS;
  return std::isfinite(w) ? w : std::numeric_limits<double>::quiet_NaN();
}
}  // namespace

NormalisedEq NormaliseEq(const EqualizerData& eq, double fS) {
  NormalisedEq n;
  n.EqOrder = eq.EqOrder;
  n.w1 = Normalised(eq.Cr1, fS);
  n.w2 = Normalised(eq.Cr2, fS);
  n.D = eq.Dmp;
  // A zeroed term leaves a factor s in E(s) that cancels one of the numerator: order 1 becomes s /
  // (s + w1), and order 0 becomes s³ / s³ = 1. Zeroing also drops a NaN from a corner that is not
  // used.
  switch (eq.EqOrder) {
    case 0:
      n.w1 = n.w2 = n.D = 0.0;
      break;
    case 1:
      n.w2 = 0.0;
      n.D = 0.0;
      break;
    case 2:
      n.w1 = 0.0;
      break;
    default:
      break;
  }
  return n;
}

// Each coefficient as written: a[2] = w1·D·w2 + w2², a[3] = w1·w2², the
// square taken first.
EqCoefficients EqPolynomial(const NormalisedEq& n) {
  const double w1 = n.w1;
  const double w2 = n.w2;
  const double D = n.D;
  return EqCoefficients{1.0, w2 * D + w1, w1 * D * w2 + w2 * w2, w1 * (w2 * w2)};
}

ComplexValue EqResponse(const EqCoefficients& a, double x) {
  // (jx)³ is -j·x³, so x = 2 gives -8j.
  const ComplexValue numerator = MakeComplex(0.0, -(x * x * x));
  const ComplexValue denominator = PolyAtJw(a, 3, x);
  return numerator / denominator;
}

}  // namespace core
