// The active high-pass equalizer: a first-order section (corner Cr1) and a
// second-order section (corner Cr2, damping Dmp = 1/Q) ahead of the amplifier.
// Order 0 is no filter, 1 the first section, 2 the second, 3 both.
#pragma once
#include <array>
#include <cstdint>

#include "core/complex.h"

namespace core {

inline constexpr uint16_t kMaxEqOrder = 3;

struct EqualizerData {
  uint16_t EqOrder = 0;
  double Cr1 = 20.0;  // Hz
  double Cr2 = 20.0;  // Hz
  double Dmp = 1.0;
};

// The corners divided by the driver's fS, with the terms the order does not
// use set to zero.
struct NormalisedEq {
  uint16_t EqOrder = 0;
  double w1 = 0.0;
  double w2 = 0.0;
  double D = 0.0;
};

// Denominator E(s) = (s + w1)(s^2 + D w2 s + w2^2), highest power first.
using EqCoefficients = std::array<double, 4>;

// An order above 3 uses both sections. Corners that cannot be normalised (fS
// zero or not finite) become NaN.
NormalisedEq NormaliseEq(const EqualizerData& eq, double fS);
EqCoefficients EqPolynomial(const NormalisedEq& n);
// H(jx) = (jx)^3 / E(jx) at the normalised frequency x = f / fS.
ComplexValue EqResponse(const EqCoefficients& a, double x);

}  // namespace core
