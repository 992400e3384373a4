/*
 * Computes air density and sound speed from temperature and pressure. The two start-up airs are
 * built through UpdateAir, so their derived fields match T and P; code that changes T or P must
 * call it again.
 */
#include "core/air.h"

#include <cmath>
#include <limits>

namespace core {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

AirConditions MakeAir(double T, double P) {
  AirConditions air;
  air.T = T;
  air.P = P;
  UpdateAir(air);
  return air;
}
}  // namespace

double SoundSpeed(double T) {
  const double c = 331.4 * std::sqrt(1.0 + T / 273.0);
  return std::isfinite(c) ? c : kNaN;
}

double AirDensity(double T, double P) {
  const double absolute = T + 273.0;
  // Negated comparisons are also true for NaN, so a NaN input returns here too.
  if (!(absolute > 0.0) || !(P > 0.0)) return kNaN;
  const double rho = 352.17 * (P / 0.76) / absolute;
  return std::isfinite(rho) ? rho : kNaN;
}

void UpdateAir(AirConditions& air) {
  air.AirDensity = AirDensity(air.T, air.P);
  air.SoundSpeed = SoundSpeed(air.T);
}

AirConditions DefaultAir() {
  return MakeAir(21.0, 0.75);
}

AirConditions MorvelinDefaultAir() {
  return MakeAir(20.0, 0.76);
}

}  // namespace core
