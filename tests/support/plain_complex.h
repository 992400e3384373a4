#pragma once
// Complex arithmetic written out plainly, for the tests that check a model's
// curves bit for bit against their formulas evaluated on their own: every
// operation in the order the formulas give it, nothing shared with core/.
#include <cmath>
#include <numbers>

namespace plain {

struct Cx {
  double re;
  double im;
};

inline Cx Add(Cx a, Cx b) {
  return {a.re + b.re, a.im + b.im};
}
inline Cx Sub(Cx a, Cx b) {
  return {a.re - b.re, a.im - b.im};
}
inline Cx Mul(Cx a, Cx b) {
  return {b.re * a.re - b.im * a.im, b.re * a.im + a.re * b.im};
}
inline Cx Scale(double x, Cx z) {
  return {x * z.re, x * z.im};
}
inline double Abs(Cx z) {
  double s = z.re * z.re + z.im * z.im;
  if (s < 0.0) s = 0.0;
  return std::sqrt(s);
}
// Smith's division; a zero divisor gives zero.
inline Cx Div(Cx a, Cx b) {
  if (Abs(b) == 0.0) return {0.0, 0.0};
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re;
    const double d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const double r = b.re / b.im;
  const double d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
// 0 for 0, else -1 or +1 (infinities included).
inline double Sign(double x) {
  if (x > 0.0) return 1.0;
  if (x < 0.0) return -1.0;
  return x == 0.0 ? 0.0 : x;
}
inline double Arg(Cx z) {
  if (z.re == 0.0) return Sign(z.im) * std::numbers::pi / 2.0;
  return std::atan2(z.im, z.re);
}

}  // namespace plain
