// Ambient air: temperature and barometric pressure, and the air density and
// speed of sound that follow from them.
#pragma once

namespace core {

struct AirConditions {
  double T = 21.0;          // deg C
  double P = 0.75;          // metres of mercury (entered and shown in mm Hg)
  double AirDensity = 0.0;  // kg/m^3, set by UpdateAir
  double SoundSpeed = 0.0;  // m/s, set by UpdateAir
};

// c = 331.4 sqrt(1 + T/273) m/s; NaN below absolute zero (T < -273).
double SoundSpeed(double T);
// rho = 352.17 (P / 0.76) / (T + 273) kg/m^3 with P in metres of mercury.
// NaN when the absolute temperature or the pressure is not positive: no
// density can be computed from them.
double AirDensity(double T, double P);
// Sets AirDensity and SoundSpeed from T and P.
void UpdateAir(AirConditions& air);

// The start-up air of vortamen and selvaran (21 deg C, 750 mm Hg) and of
// morvelin (20 deg C, 760 mm Hg), with the derived values set.
AirConditions DefaultAir();
AirConditions MorvelinDefaultAir();

}  // namespace core
