// Points one at a time and several at a time: the one set of types and
// helpers over which the models, the cut-off searches and the design sweep
// are written as templates. R is a real type: double (one point), a pack of
// two doubles (core::Pack: the models' frequencies two at a time) or of four
// (core::Pack4: the sweep's designs four at a time), one instruction per
// operation on machines that have it. Each lane of a pack takes exactly the
// real operations a double takes, in their order, so every lane has the bits
// its point has alone; a choice between lanes is made by masks, never by
// reordering an operation.
#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/complex.h"
#include "core/grid.h"
#include "core/maths.h"

namespace core {

// W doubles, and the comparisons' results of W lanes: all bits set in a lane
// where the comparison holds, none where it does not. For one double the
// result of a comparison is a bool.
template <size_t W>
struct PackTypes;
template <>
struct PackTypes<2> {
  using Values = double __attribute__((vector_size(16)));
  using Mask = int64_t __attribute__((vector_size(16)));
};
template <>
struct PackTypes<4> {
  using Values = double __attribute__((vector_size(32)));
  using Mask = int64_t __attribute__((vector_size(32)));
};
using Pack = PackTypes<2>::Values;
using PackMask = PackTypes<2>::Mask;
using Pack4 = PackTypes<4>::Values;
using PackMask4 = PackTypes<4>::Mask;
inline constexpr size_t kPackWidth = 2;

// The type of R's comparisons.
template <class R>
using MaskFor = decltype(R{} < R{});

inline Pack Splat(double x) {
  return Pack{x, x};
}

// Whether m holds in any lane, and in every lane.
template <class M>
[[gnu::always_inline]] inline bool AnyLane(M m) {
  if constexpr (std::is_same_v<M, bool>) {
    return m;
  } else {
    int64_t any = 0;
    for (size_t i = 0; i < sizeof(M) / sizeof(int64_t); ++i) any |= m[i];
    return any != 0;
  }
}
template <class M>
[[gnu::always_inline]] inline bool AllLanes(M m) {
  if constexpr (std::is_same_v<M, bool>) {
    return m;
  } else {
    int64_t all = -1;
    for (size_t i = 0; i < sizeof(M) / sizeof(int64_t); ++i) all &= m[i];
    return all != 0;
  }
}
// a and b, a or b, a and not b, in each lane.
template <class M>
[[gnu::always_inline]] inline M And(M a, M b) {
  if constexpr (std::is_same_v<M, bool>) {
    return a && b;
  } else {
    return a & b;
  }
}
template <class M>
[[gnu::always_inline]] inline M Or(M a, M b) {
  if constexpr (std::is_same_v<M, bool>) {
    return a || b;
  } else {
    return a | b;
  }
}
template <class M>
[[gnu::always_inline]] inline M AndNot(M a, M b) {
  if constexpr (std::is_same_v<M, bool>) {
    return a && !b;
  } else {
    return a & ~b;
  }
}
// A mask that holds in every lane (true for one point).
template <class M>
[[gnu::always_inline]] inline M EveryLane() {
  if constexpr (std::is_same_v<M, bool>) {
    return true;
  } else {
    return M{} - 1;
  }
}
// An index in every lane: the index for one point (MaskFor<double> is
// bool), the index in each int64 lane of a pack's mask type.
template <class R>
using IndexFor = std::conditional_t<std::is_same_v<R, double>, size_t, MaskFor<R>>;
template <class R>
[[gnu::always_inline]] inline IndexFor<R> LaneIndex(size_t k) {
  if constexpr (std::is_same_v<R, double>) {
    return k;
  } else {
    return IndexFor<R>{} + static_cast<int64_t>(k);
  }
}
// m ? a : b in each lane: by the mask's bits in a pack.
template <class M, class R>
[[gnu::always_inline]] inline R Select(M m, R a, R b) {
  if constexpr (std::is_same_v<M, bool>) {
    return m ? a : b;
  } else {
    // A cast between vector types of one size keeps the bits (and, unlike a
    // call to std::bit_cast, passes no vector of four).
    return (R)(((M)a & m) | ((M)b & ~m));
  }
}
template <class M, class R>
[[gnu::always_inline]] inline Complex<R> Select(M m, Complex<R> a, Complex<R> b) {
  return {Select(m, a.re, b.re), Select(m, a.im, b.im)};
}
// std::fabs in each lane: the sign bit cleared.
template <class R>
[[gnu::always_inline]] inline R Abs(R v) {
  if constexpr (std::is_same_v<R, double>) {
    return std::fabs(v);
  } else {
    using M = MaskFor<R>;
    return (R)((M)v & ~(M)Broadcast<R>(-0.0));
  }
}
// The value in lanes where m holds, +0 elsewhere.
inline Pack KeepWhere(PackMask m, Pack a) {
  return std::bit_cast<Pack>(std::bit_cast<PackMask>(a) & m);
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
// point and two.
inline ComplexPack MakeComplex(Pack re, Pack im) {
  return {re, im};
}
inline ComplexPack MakeComplex(double re, Pack im) {
  return {Splat(re), im};
}
inline ComplexPack MakeComplex(Pack re, double im) {
  return {re, Splat(im)};
}
// ComplexAbs. Its clamp of a negative sum to zero never acts: a sum of two
// squares is +0 or more, or NaN, so it is left out.
inline Pack ComplexAbs(ComplexPack z) {
  return SqrtOfLanes(z.re * z.re + z.im * z.im);
}

// a / b without branches, the ratio and divisor of b shared by several
// numerators. The larger part of b is the pivot p and the other q, so both
// cases of the scalar division take the same steps r = q/p, d = p + q·r (the
// sums and products commute exactly). Both cases' numerators are sums of
// a.re, a.im, a.re·r and a.im·r: (a.re + a.im·r, a.im − a.re·r) in the
// first and (a.re·r + a.im, a.im·r − a.re) in the second, each difference in
// its own order, which keeps the sign of a zero; the products are shared and
// the case chooses the numerators. A zero divisor gives +0 + 0j.
class PackDivisor {
 public:
  explicit PackDivisor(ComplexPack b) {
    reLarger_ = Abs(b.re) >= Abs(b.im);
    nonZero_ = b.re * b.re + b.im * b.im != Splat(0.0);
    // The parts exchanged where the imaginary one is larger.
    const PackMask exchange =
        (std::bit_cast<PackMask>(b.re) ^ std::bit_cast<PackMask>(b.im)) & ~reLarger_;
    const Pack p = std::bit_cast<Pack>(std::bit_cast<PackMask>(b.re) ^ exchange);
    const Pack q = std::bit_cast<Pack>(std::bit_cast<PackMask>(b.im) ^ exchange);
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

// One value for each point of the grid, two points a pack: point i is lane
// i % 2 of pack i / 2, and the last pack's second lane repeats the last
// point (its value is thrown away).
inline constexpr size_t kGridPacks = (kGridPoints + kPackWidth - 1) / kPackWidth;
template <class T>
using GridPacks = std::array<T, kGridPacks>;

inline double PointOf(const GridPacks<Pack>& a, size_t i) {
  return a[i / kPackWidth][i % kPackWidth];
}
inline ComplexValue PointOf(const GridPacks<ComplexPack>& a, size_t i) {
  return {a[i / kPackWidth].re[i % kPackWidth], a[i / kPackWidth].im[i % kPackWidth]};
}
// f(i, lane j of pack i / 2) for every point i of the grid, pack by pack, so
// each lane is read at a fixed place.
template <class T, class F>
inline void ForEachPoint(const GridPacks<T>& a, F f) {
  const auto point = [&](size_t j, size_t lane) {
    if constexpr (std::is_same_v<T, Pack>) {
      f(kPackWidth * j + lane, a[j][lane]);
    } else {
      f(kPackWidth * j + lane, ComplexValue{a[j].re[lane], a[j].im[lane]});
    }
  };
  for (size_t j = 0; j < kGridPoints / kPackWidth; ++j) {
    point(j, 0);
    point(j, 1);
  }
  if constexpr (kGridPoints % kPackWidth != 0) point(kGridPacks - 1, 0);
}
// Up to kGridPoints frequencies (at least one), the last repeated into the
// lanes past it, so every lane takes the steps of a frequency of the
// caller's.
inline GridPacks<Pack> PackedFrequencies(std::span<const double> f) {
  GridPacks<Pack> packs;
  const size_t last = (f.size() < kGridPoints ? f.size() : kGridPoints) - 1;
  for (size_t j = 0; j < kGridPacks; ++j) {
    const size_t k = kPackWidth * j;
    packs[j] = Pack{f[k < last ? k : last], f[k + 1 < last ? k + 1 : last]};
  }
  return packs;
}
// Every point of the grid's packs.
inline void Unpack(const GridPacks<Pack>& a, GridArray& out) {
  ForEachPoint(a, [&](size_t i, double v) { out[i] = v; });
}
// 20·log10 of every magnitude: the library's logarithms in a loop of their
// own.
inline void DecibelsOf(const GridPacks<Pack>& magnitude, GridArray& out) {
  ForEachPoint(magnitude, [&](size_t i, double m) { out[i] = 20.0 * Log10(m); });
}
// The angle of every value in degrees, arg·180/π: the library's angles in a
// loop of their own, then their conversion two at a time.
inline void PhasesOf(const GridPacks<ComplexPack>& z, GridArray& out) {
  ForEachPoint(z, [&](size_t i, ComplexValue v) { out[i] = ComplexArg(v); });
  size_t k = 0;
  for (; k + kPackWidth <= kGridPoints; k += kPackWidth) {
    const Pack degrees = Pack{out[k], out[k + 1]} * 180.0 / std::numbers::pi;
    out[k] = degrees[0];
    out[k + 1] = degrees[1];
  }
  for (; k < kGridPoints; ++k) out[k] = out[k] * 180.0 / std::numbers::pi;
}
// Whether a and b have the same bits at every point.
inline bool SameBits(const GridPacks<ComplexPack>& a, const GridPacks<ComplexPack>& b) {
  bool same = true;
  ForEachPoint(a, [&](size_t i, ComplexValue x) {
    const ComplexValue y = PointOf(b, i);
    same = same && std::bit_cast<uint64_t>(x.re) == std::bit_cast<uint64_t>(y.re) &&
           std::bit_cast<uint64_t>(x.im) == std::bit_cast<uint64_t>(y.im);
  });
  return same;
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
