// Real polynomials evaluated at s = jx.
#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "core/complex.h"

namespace core {

inline constexpr unsigned kMaxPolyDegree = 10;

// p(jx) for p(s) = a[0] s^n + a[1] s^(n-1) + ... + a[n], by Horner's rule in
// real arithmetic. Reads a[0] to a[n]; coefficients missing from a short
// array count as zero. A degree above 10 is a programming error: it throws
// base::FatalError, which ends the program at once with status 1 and
// "Degree must be <= 10.  Program terminating." on a line of its own, saving
// nothing.
ComplexValue PolyAtJw(std::span<const double> coefficients, unsigned n, double x);

// PolyAtJw(a, n, x) for a degree fixed at compile time: the same steps,
// unrolled, without the checks of a run-time degree; at one point (R double)
// or in every lane of a pack (core/lanes.h).
template <unsigned n, size_t m, class R>
inline Complex<R> PolyAtJwFixed(const std::array<double, m>& a, R x) {
  static_assert(n < m && n <= kMaxPolyDegree);
  R r = Broadcast<R>(a[0]);
  R im = Broadcast<R>(0.0);
#pragma GCC unroll 10
  for (unsigned i = 1; i <= n; ++i) {
    const R nextR = Broadcast<R>(a[i]) - im * x;
    im = r * x;
    r = nextR;
  }
  return {r, im};
}

// q(u) = q[0]·u^(N−1) + … + q[N−1] by Horner's rule, for a real polynomial
// in a real variable: at one point, or with the variable (and the
// coefficients, one system in each lane) in every lane of a pack.
template <class C, size_t N, class R>
[[gnu::always_inline]] inline R Horner(const std::array<C, N>& q, R u) {
  R v{};
  for (const C& c : q) v = v * u + c;
  return v;
}

}  // namespace core
