/*
 * Gives the polar form, square root, exponential and the circular and hyperbolic functions of one
 * complex point. Sine and cosine combine two results of ComplexExp, which itself goes through
 * FromPolar, and the hyperbolic functions turn their argument by j to reuse them. Nothing is kept
 * between calls.
 */
#include "core/complex.h"

#include <cmath>
#include <numbers>

namespace core {

// x / |x| for finite x; written as comparisons so infinities give -1 or +1
// as well. NaN stays NaN.
double RealSign(double x) {
  if (x > 0.0) return 1.0;
  if (x < 0.0) return -1.0;
  return x == 0.0 ? 0.0 : x;
}

ComplexValue ToPolar(ComplexValue z) {
  const double x = z.re;
  const double y = z.im;
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  double magnitude;
  // The larger part is factored out so that no square overflows: 3e200 + 4e200j gives q = 0.75 and
  // 4e200·1.25 = 5e200. The zero tests come first, as 0 + 0j would otherwise divide 0 by 0.
  if (x == 0.0) {
    magnitude = ay;
  } else if (y == 0.0) {
    magnitude = ax;
  } else if (ax <= ay) {
    const double q = ax / ay;
    magnitude = ay * std::sqrt(1.0 + q * q);
  } else {
    const double q = ay / ax;
    magnitude = ax * std::sqrt(1.0 + q * q);
  }
  return ComplexValue{magnitude, ComplexArg(z)};
}

ComplexValue FromPolar(ComplexValue p) {
  return ComplexValue{p.re * std::cos(p.im), p.re * std::sin(p.im)};
}

ComplexValue ComplexSqrt(ComplexValue z) {
  const double m = std::sqrt(ComplexAbs(z));
  // Half an angle within ±pi has a cosine that is not negative, which selects the principal root.
  const double theta = ComplexArg(z) / 2.0;
  return ComplexValue{m * std::cos(theta), m * std::sin(theta)};
}

ComplexValue ComplexExp(ComplexValue z) {
  return FromPolar(ComplexValue{std::exp(z.re), z.im});
}

ComplexValue ComplexSin(ComplexValue z) {
  const ComplexValue u = ComplexExp(z * kComplexJ);
  const ComplexValue v = ComplexExp(z / kComplexJ);
  return (u - v) / kComplexTwoJ;
}

ComplexValue ComplexCos(ComplexValue z) {
  const ComplexValue u = ComplexExp(z * kComplexJ);
  const ComplexValue v = ComplexExp(z / kComplexJ);
  return (u + v) / kComplexTwo;
}

ComplexValue ComplexSinh(ComplexValue z) {
  return ComplexSin(kComplexJ * z) / kComplexJ;
}

ComplexValue ComplexCosh(ComplexValue z) {
  return ComplexCos(kComplexJ * z);
}

// ComplexSinh and ComplexCosh step by step, the two exponentials of jz
// computed once for both.
SinhCosh ComplexSinhCosh(ComplexValue z) {
  const SinhCoshExponents<ComplexValue> e = SinhCoshExponentsOf(z);
  return SinhCoshOfExponentials(ComplexExp(e.u), ComplexExp(e.v));
}

}  // namespace core
