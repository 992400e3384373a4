// Real polynomials evaluated at s = jx.
#pragma once
#include <span>

#include "core/complex.h"

namespace core {

inline constexpr unsigned kMaxPolyDegree = 10;

// p(jx) for p(s) = a[0] s^n + a[1] s^(n-1) + ... + a[n], by Horner's rule in
// real arithmetic. Reads a[0] to a[n]; coefficients missing from a short
// array count as zero. A degree above 10 is a programming error: it throws
// platform::FatalError, which ends the program at once with status 1 and
// "Degree must be <= 10.  Program terminating." on a line of its own, saving
// nothing.
ComplexValue PolyAtJw(std::span<const double> coefficients, unsigned n, double x);

}  // namespace core
