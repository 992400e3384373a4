// Complex values at every point of the frequency grid, one array per part,
// for models that work each step of their formulas for all points before the
// next: the divisions and library calls of different points then overlap,
// and the compiler runs the arithmetic of several points in one instruction.
// Each point still takes exactly the operations of the scalar functions of
// core/complex.h, in their order, so the results have the same bits.
//
// The arrays are padded to a multiple of four points; the padding repeats a
// real point and its values are thrown away.
#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/complex.h"
#include "core/grid.h"
#include "core/poly.h"

namespace core {

inline constexpr size_t kLanes = (kGridPoints + 3) / 4 * 4;
using Lanes = std::array<double, kLanes>;

// Left uninitialised: every step writes all points before any reads them.
struct ComplexLanes {
  Lanes re;
  Lanes im;
  ComplexValue operator[](size_t k) const { return {re[k], im[k]}; }
  void Set(size_t k, ComplexValue z) {
    re[k] = z.re;
    im[k] = z.im;
  }
};

// The helpers return their results (rather than write through a reference)
// so the compiler knows no result overlaps an argument.
template <unsigned n, size_t m>
ComplexLanes PolyOnLanes(const std::array<double, m>& a, const Lanes& x) {
  ComplexLanes out;
  for (size_t k = 0; k < kLanes; ++k) out.Set(k, PolyAtJwFixed<n>(a, x[k]));
  return out;
}

// a / b for each point as ComplexDiv computes it, without branches: the
// larger part of b is chosen as the pivot p and the other as q, so both of
// ComplexDiv's cases take the same steps r = q/p, d = p + q·r (the sums and
// products commute exactly); the imaginary part's numerator is v − u·r in
// the first case and u·r − v in the second, each in its own order, which
// keeps the sign of a zero. Several numerators over one divisor share its r
// and d.
class DivisorLanes {
 public:
  explicit DivisorLanes(const ComplexLanes& b) : b_(b) {
    for (size_t k = 0; k < kLanes; ++k) {
      const bool reLarger = ReLarger(k);
      const double br = b.re[k], bi = b.im[k];
      const double p = reLarger ? br : bi;
      const double q = reLarger ? bi : br;
      r_[k] = q / p;
      d_[k] = p + q * r_[k];
    }
  }

  ComplexLanes Divide(const ComplexLanes& a) const {
    ComplexLanes out;
    for (size_t k = 0; k < kLanes; ++k) {
      const bool reLarger = ReLarger(k);
      const double ar = a.re[k], ai = a.im[k];
      const double u = reLarger ? ar : ai;
      const double v = reLarger ? ai : ar;
      const double ur = u * r_[k];
      const double minuend = reLarger ? v : ur;
      const double subtrahend = reLarger ? ur : v;
      const double re = (u + v * r_[k]) / d_[k];
      const double im = (minuend - subtrahend) / d_[k];
      const double br = b_.re[k], bi = b_.im[k];
      // A zero divisor gives +0 + 0j: the bits of both parts cleared.
      const uint64_t keep = br * br + bi * bi == 0.0 ? 0 : ~uint64_t{0};
      out.re[k] = std::bit_cast<double>(std::bit_cast<uint64_t>(re) & keep);
      out.im[k] = std::bit_cast<double>(std::bit_cast<uint64_t>(im) & keep);
    }
    return out;
  }

 private:
  bool ReLarger(size_t k) const { return std::fabs(b_.re[k]) >= std::fabs(b_.im[k]); }

  const ComplexLanes& b_;
  Lanes r_, d_;
};

inline ComplexLanes MulOnLanes(const ComplexLanes& a, const ComplexLanes& b) {
  ComplexLanes out;
  for (size_t k = 0; k < kLanes; ++k) out.Set(k, ComplexMul(a[k], b[k]));
  return out;
}

inline Lanes AbsOnLanes(const ComplexLanes& z) {
  Lanes out;
  for (size_t k = 0; k < kLanes; ++k) out[k] = ComplexAbs(z[k]);
  return out;
}

}  // namespace core
