// Complex arithmetic for every frequency response of the suite, on one point
// (Complex<double>, ComplexValue) or on several points at once
// (Complex<core::Pack>, core/lanes.h). Each operation follows one fixed
// sequence of real operations, so results agree to the last bit wherever the
// same operation is used, and every lane of a pack has the bits of its point
// alone. The build keeps every multiply and add separately rounded, so the
// operators give exactly the steps written in them.
#pragma once
#include <cmath>
#include <cstddef>
#include <numbers>
#include <type_traits>

#include "core/maths.h"

namespace core {

// A pack's parts are left uninitialised, as the arrays of them that the
// models fill write every point before reading it; one point starts at 0.
template <class R>
struct Complex {
  R re;
  R im;
};
template <>
struct Complex<double> {
  double re = 0.0;
  double im = 0.0;
};
using ComplexValue = Complex<double>;

inline constexpr ComplexValue kComplexZero{0.0, 0.0};
inline constexpr ComplexValue kComplexOne{1.0, 0.0};
inline constexpr ComplexValue kComplexJ{0.0, 1.0};
inline constexpr ComplexValue kComplexTwoJ{0.0, 2.0};
inline constexpr ComplexValue kComplexTwo{2.0, 0.0};

inline ComplexValue MakeComplex(double re, double im) {
  return ComplexValue{re, im};
}

// The operations are inline: the models take dozens of them per frequency,
// and a call per operation costs more than the arithmetic.
template <class R>
inline Complex<R> operator+(Complex<R> a, Complex<R> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class R>
inline Complex<R> operator-(Complex<R> a, Complex<R> b) {
  return {a.re - b.re, a.im - b.im};
}
template <class R>
inline Complex<R> operator*(Complex<R> a, Complex<R> b) {
  return {b.re * a.re - b.im * a.im, b.re * a.im + a.re * b.im};
}
// x·z, part by part.
template <class R>
inline Complex<R> operator*(R x, Complex<R> z) {
  return {x * z.re, x * z.im};
}
// The same with one real number for every lane of a pack.
template <class R>
requires(!std::is_same_v<R, double>) inline Complex<R> operator*(double x, Complex<R> z) {
  return {x * z.re, x * z.im};
}

// sqrt(re^2 + im^2), without scaling.
inline double ComplexAbs(ComplexValue z) {
  double s = z.re * z.re + z.im * z.im;
  if (s < 0.0) s = 0.0;
  return std::sqrt(s);
}
// a / b by Smith's method; a zero divisor gives zero (no error).
inline ComplexValue operator/(ComplexValue a, ComplexValue b) {
  // The same test as ComplexAbs(b) == 0.0: the root of a sum of squares is
  // zero exactly when the sum is.
  if (b.re * b.re + b.im * b.im == 0.0) return kComplexZero;
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re;
    const double d = b.re + b.im * r;
    return ComplexValue{(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const double r = b.re / b.im;
  const double d = b.re * r + b.im;
  return ComplexValue{(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}

// A constant as a value of R (real) or C (complex): the value itself, or the
// value in every lane of a pack (core/lanes.h), so one template can be
// written for points one at a time and several at a time.
template <class R>
[[gnu::always_inline]] inline R Broadcast(double x) {
  if constexpr (std::is_same_v<R, double>) {
    return x;
  } else if constexpr (sizeof(R) == 2 * sizeof(double)) {
    return R{x, x};
  } else {
    static_assert(sizeof(R) == 4 * sizeof(double));
    return R{x, x, x, x};
  }
}
template <class C>
[[gnu::always_inline]] inline C Broadcast(ComplexValue z) {
  using R = decltype(C::re);
  return C{Broadcast<R>(z.re), Broadcast<R>(z.im)};
}

template <class R>
inline Complex<R> ComplexRecip(Complex<R> z) {
  return Broadcast<Complex<R>>(kComplexOne) / z;
}

// 0 for 0, else x / |x|.
double RealSign(double x);
// The angle of ToPolar(z), -pi to +pi; 0 for 0 + 0j. A zero real part takes
// its angle from the sign of the imaginary part, so atan2 never sees two
// zeros. Inline: the models take several angles per frequency.
inline double ComplexArg(ComplexValue z) {
  return z.re == 0.0 ? RealSign(z.im) * std::numbers::pi / 2.0 : Atan2(z.im, z.re);
}
// (magnitude, angle in radians), the magnitude guarded against overflow.
ComplexValue ToPolar(ComplexValue z);
// p read as (r, theta): r cos(theta) + j r sin(theta).
ComplexValue FromPolar(ComplexValue p);
// Principal root: branch cut on the negative real axis, re >= 0.
ComplexValue ComplexSqrt(ComplexValue z);
ComplexValue ComplexExp(ComplexValue z);
ComplexValue ComplexSin(ComplexValue z);
ComplexValue ComplexCos(ComplexValue z);
ComplexValue ComplexSinh(ComplexValue z);
ComplexValue ComplexCosh(ComplexValue z);

// Both of one argument, equal to the last bit to ComplexSinh(z) and
// ComplexCosh(z) and about half the work of the two.
template <class C>
struct SinhCoshOf {
  C sinh;
  C cosh;
};
using SinhCosh = SinhCoshOf<ComplexValue>;
SinhCosh ComplexSinhCosh(ComplexValue z);

// The steps of ComplexSinhCosh around its two exponentials, for callers that
// take the exponentials in their own way: the exponents u = jz·j and v = jz/j
// with jz = j·z (−z and z but for the signs of zeros), and sinh and cosh from
// e^u and e^v.
template <class C>
struct SinhCoshExponents {
  C u;
  C v;
};
template <class C>
inline SinhCoshExponents<C> SinhCoshExponentsOf(C z) {
  const C j = Broadcast<C>(kComplexJ);
  const C jz = j * z;
  return {jz * j, jz / j};
}
template <class C>
inline SinhCoshOf<C> SinhCoshOfExponentials(C expU, C expV) {
  const C j = Broadcast<C>(kComplexJ);
  return {(expU - expV) / Broadcast<C>(kComplexTwoJ) / j,
          (expU + expV) / Broadcast<C>(kComplexTwo)};
}

}  // namespace core
