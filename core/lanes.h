// Two frequencies at a time: the models' complex arithmetic on packs of two
// doubles, one instruction per operation on machines that have it. Each lane
// takes exactly the real operations of the scalar functions in
// core/complex.h and core/poly.h, in their order, so every lane has the bits
// the scalar function gives for its point. Selections are made with bit
// masks, never by reordering an operation.
#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/complex.h"
#include "core/complex_lanes.h"
#include "core/grid.h"
#include "core/maths.h"

namespace core {

using Pack = double __attribute__((vector_size(16)));
// All bits set in a lane where a comparison holds, none where it does not.
using PackMask = int64_t __attribute__((vector_size(16)));
inline constexpr size_t kPackWidth = 2;
// The grid's points in whole packs; the last pack repeats the last point.
inline constexpr size_t kPackedPoints = (kGridPoints + kPackWidth - 1) / kPackWidth * kPackWidth;

inline Pack Splat(double x) {
  return Pack{x, x};
}
inline Pack LoadPack(const double* p) {
  Pack v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StorePack(double* p, Pack v) {
  std::memcpy(p, &v, sizeof v);
}
inline PackMask MaskOf(Pack v) {
  return std::bit_cast<PackMask>(v);
}
inline Pack PackOf(PackMask m) {
  return std::bit_cast<Pack>(m);
}
// m ? a : b in each lane, by bits.
inline Pack Select(PackMask m, Pack a, Pack b) {
  return PackOf((MaskOf(a) & m) | (MaskOf(b) & ~m));
}
// The value in lanes where m holds, +0 elsewhere.
inline Pack KeepWhere(PackMask m, Pack a) {
  return PackOf(MaskOf(a) & m);
}
// std::fabs of each lane: the sign bit cleared.
inline Pack AbsOfLanes(Pack v) {
  return PackOf(MaskOf(v) & ~MaskOf(Splat(-0.0)));
}
inline Pack SqrtOfLanes(Pack v) {
#if defined(__SSE2__)
  return _mm_sqrt_pd(v);
#else
  return Pack{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

using ComplexPack = Complex<Pack>;

// The operations of core/complex.h that are not the same template for one
// point and two, so one template can be written for points one at a time
// and two at a time.
inline ComplexPack MakeComplex(Pack re, Pack im) {
  return {re, im};
}
inline ComplexPack MakeComplex(double re, Pack im) {
  return {Splat(re), im};
}
inline ComplexPack MakeComplex(Pack re, double im) {
  return {re, Splat(im)};
}
// The value in every lane (core::Broadcast).
template <>
inline Pack Broadcast<Pack>(double x) {
  return Splat(x);
}
template <>
inline ComplexPack Broadcast<ComplexPack>(ComplexValue z) {
  return {Splat(z.re), Splat(z.im)};
}
// ComplexAbs. Its clamp of a negative sum to zero never acts: a sum of two
// squares is +0 or more, or NaN, so it is left out.
inline Pack ComplexAbs(ComplexPack z) {
  return SqrtOfLanes(z.re * z.re + z.im * z.im);
}

// a / b without branches, the ratio and divisor of b shared by
// several numerators. The larger part of b is the pivot p and the other q, so
// both cases of the scalar division take the same steps r = q/p, d = p + q·r (the
// sums and products commute exactly). Both cases' numerators are sums of
// a.re, a.im, a.re·r and a.im·r: (a.re + a.im·r, a.im − a.re·r) in the
// first and (a.re·r + a.im, a.im·r − a.re) in the second, each difference in
// its own order, which keeps the sign of a zero; the products are shared and
// the case chooses the numerators. A zero divisor gives +0 + 0j.
class PackDivisor {
 public:
  explicit PackDivisor(ComplexPack b) {
    reLarger_ = AbsOfLanes(b.re) >= AbsOfLanes(b.im);
    nonZero_ = b.re * b.re + b.im * b.im != Splat(0.0);
    // The parts exchanged where the imaginary one is larger.
    const PackMask exchange = (MaskOf(b.re) ^ MaskOf(b.im)) & ~reLarger_;
    const Pack p = PackOf(MaskOf(b.re) ^ exchange);
    const Pack q = PackOf(MaskOf(b.im) ^ exchange);
    r_ = q / p;
    d_ = p + q * r_;
  }

  ComplexPack Divide(ComplexPack a) const {
    const Pack reR = a.re * r_;
    const Pack imR = a.im * r_;
    const Pack re = Select(reLarger_, a.re + imR, reR + a.im);
    const Pack im = Select(reLarger_, a.im - reR, imR - a.re);
    return {KeepWhere(nonZero_, re / d_), KeepWhere(nonZero_, im / d_)};
  }

 private:
  PackMask reLarger_, nonZero_;
  Pack r_, d_;
};

inline ComplexPack operator/(ComplexPack a, ComplexPack b) {
  return PackDivisor(b).Divide(a);
}

// Angles in radians to degrees, arg·180/π, at every point of a curve.
inline void DegreesOfRadians(GridArray& a) {
  size_t k = 0;
  for (; k + kPackWidth <= kGridPoints; k += kPackWidth)
    StorePack(&a[k], LoadPack(&a[k]) * Splat(180.0) / Splat(std::numbers::pi));
  for (; k < kGridPoints; ++k) a[k] = a[k] * 180.0 / std::numbers::pi;
}

// 20·log10 of every magnitude of the grid.
inline void DecibelsOfMagnitudes(const Lanes& magnitude, GridArray& out) {
  for (size_t k = 0; k < kGridPoints; ++k) out[k] = 20.0 * Log10(magnitude[k]);
}

// A choice between two complex values of a point (a condition) or of a pack
// (a mask), for templates written for both: whether the condition holds
// anywhere, and a where it holds, b elsewhere.
inline bool AnyLane(bool c) {
  return c;
}
inline bool AnyLane(PackMask m) {
  return (m[0] | m[1]) != 0;
}
inline ComplexValue Select(bool c, ComplexValue a, ComplexValue b) {
  return c ? a : b;
}
inline ComplexPack Select(PackMask m, ComplexPack a, ComplexPack b) {
  return {Select(m, a.re, b.re), Select(m, a.im, b.im)};
}

// ComplexSqrt of every pack of an array: the angles, their cosines and their
// sines from the library lane by lane in a loop of their own, so the calls of
// different points overlap, and the rest two lanes at a time.
template <size_t n>
std::array<ComplexPack, n> ComplexSqrtOf(const std::array<ComplexPack, n>& z) {
  std::array<Pack, n> cosine, sine;
  for (size_t j = 0; j < n; ++j) {
    for (size_t i = 0; i < kPackWidth; ++i) {
      const double theta = ComplexArg({z[j].re[i], z[j].im[i]}) / 2.0;
      cosine[j][i] = std::cos(theta);
      sine[j][i] = std::sin(theta);
    }
  }
  std::array<ComplexPack, n> out;
  for (size_t j = 0; j < n; ++j) {
    const Pack m = SqrtOfLanes(ComplexAbs(z[j]));
    out[j] = {m * cosine[j], m * sine[j]};
  }
  return out;
}

// ComplexSinhCosh of every pack of an array, the library's exponentials,
// cosines and sines in a loop of their own. The two exponents are −z and z
// but for the signs of zeros: where their imaginary parts are exact
// negatives, the cosine and sine of one give those of the other (the
// library's cosine is even and its sine odd, to the last bit), so one
// sincos serves both.
template <size_t n>
std::array<SinhCoshOf<ComplexPack>, n> ComplexSinhCoshOf(const std::array<ComplexPack, n>& z) {
  std::array<SinhCoshExponents<ComplexPack>, n> e;
  for (size_t j = 0; j < n; ++j) e[j] = SinhCoshExponentsOf(z[j]);
  std::array<Pack, n> expU, expV, cosU, sinU, cosV, sinV;
  for (size_t j = 0; j < n; ++j) {
    for (size_t i = 0; i < kPackWidth; ++i) {
      expU[j][i] = Exp(e[j].u.re[i]);
      expV[j][i] = Exp(e[j].v.re[i]);
      const double y = e[j].v.im[i];
      cosV[j][i] = std::cos(y);
      sinV[j][i] = std::sin(y);
      if (std::bit_cast<uint64_t>(e[j].u.im[i]) == std::bit_cast<uint64_t>(-y)) {
        cosU[j][i] = cosV[j][i];
        sinU[j][i] = -sinV[j][i];
      } else {
        cosU[j][i] = std::cos(e[j].u.im[i]);
        sinU[j][i] = std::sin(e[j].u.im[i]);
      }
    }
  }
  // ComplexExp: FromPolar of (e^re, im).
  std::array<SinhCoshOf<ComplexPack>, n> out;
  for (size_t j = 0; j < n; ++j) {
    out[j] = SinhCoshOfExponentials(ComplexPack{expU[j] * cosU[j], expU[j] * sinU[j]},
                                    ComplexPack{expV[j] * cosV[j], expV[j] * sinV[j]});
  }
  return out;
}

}  // namespace core
