// Complex arithmetic for every frequency response of the suite. Each
// operation follows one fixed sequence of real operations, so results agree
// to the last bit wherever the same operation is used.
#pragma once

namespace core {

struct ComplexValue {
  double re = 0.0;
  double im = 0.0;
};

inline constexpr ComplexValue kComplexZero{0.0, 0.0};
inline constexpr ComplexValue kComplexOne{1.0, 0.0};
inline constexpr ComplexValue kComplexJ{0.0, 1.0};
inline constexpr ComplexValue kComplexTwoJ{0.0, 2.0};
inline constexpr ComplexValue kComplexTwo{2.0, 0.0};

ComplexValue MakeComplex(double re, double im);
ComplexValue ComplexAdd(ComplexValue a, ComplexValue b);
ComplexValue ComplexSub(ComplexValue a, ComplexValue b);
ComplexValue ComplexMul(ComplexValue a, ComplexValue b);
// x * z, component-wise.
ComplexValue ComplexScale(double x, ComplexValue z);
// a / b by Smith's method; a zero divisor gives zero (no error).
ComplexValue ComplexDiv(ComplexValue a, ComplexValue b);
ComplexValue ComplexRecip(ComplexValue z);
// sqrt(re^2 + im^2), without scaling.
double ComplexAbs(ComplexValue z);
// The angle of ToPolar(z), -pi to +pi; 0 for 0 + 0j.
double ComplexArg(ComplexValue z);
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
// 0 for 0, else x / |x|.
double RealSign(double x);

}  // namespace core
