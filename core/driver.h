// The woofer's Thiele-Small record and the mechanical quantities, sensitivity
// and per-volt constants derived from it and the air.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/air.h"

namespace core {

inline constexpr size_t kDriverIdBytes = 15;    // stored, NUL-padded
inline constexpr size_t kDriverIdMaxText = 12;  // what the driver window lets a user type

struct DriverData {
  // Code page 437 bytes, NUL-padded.
  std::array<char, kDriverIdBytes> ID{};
  double RE = 0.0;   // ohm
  double fS = 0.0;   // Hz
  double VAS = 0.0;  // litre
  double QES = 0.0;
  double QMS = 0.0;
  double SD = 0.0;    // cm^2
  double PE = 0.0;    // W
  double xmax = 0.0;  // mm
};

// The ID's text: its bytes up to the first NUL.
std::string DriverIdText(const DriverData& d);
// Stores `bytes` as the ID, cut to 15 bytes and NUL-padded.
void SetDriverId(DriverData& d, std::string_view bytes);

// Built-in drivers used when no session file exists. selvaran's ID is
// "Default" padded with spaces to 12 characters.
DriverData VortamenDefaultDriver();
DriverData SelvaranDefaultDriver();
DriverData MorvelinDefaultDriver();

// Derived driver quantities in SI units (CMS m/N, MMS kg, RMS kg/s, Bl T m,
// Sns dB re 20 uPa at 1 m for 1 W, per-volt constants m/V, m^3/V, Pa/V).
// A quantity that cannot be computed from the data (a zero, negative or
// non-finite entry that leaves a formula's domain) is NaN, and so is every
// quantity computed from it; valid data always gives finite values.
struct DriverDerived {
  double CMS = 0.0;
  double MMS = 0.0;
  double RMS = 0.0;
  double Bl = 0.0;
  double Sns = 0.0;
  double QTS = 0.0;
  double ExcursionPerVolt = 0.0;
  double DisplacementPerVolt = 0.0;
  double PressurePerVolt = 0.0;
};

// All derived quantities of `d` in `air`, QTS included.
DriverDerived ComputeDriverDerived(const DriverData& d, const AirConditions& air);
// The motor's constants between the voice coil's voltage and current and
// the cone's pressure and volume velocity: quotients of the voice-coil
// resistance RE (ohm), the force factor Bl (T m), the piston area Sd (m^2)
// and the moving mass MMS (kg). Named by their formulas, as the band-pass and
// transmission-line models number them differently.
struct MotorConstants {
  double SdPerBl = 0.0;       // Sd / Bl
  double BlPerSd = 0.0;       // Bl / Sd
  double PerBlSd = 0.0;       // 1 / (Bl Sd)
  double RESdPerBl = 0.0;     // RE Sd / Bl
  double REPerBlSd = 0.0;     // RE / (Bl Sd)
  double REMMSPerBlSd = 0.0;  // RE MMS / (Bl Sd)
};
MotorConstants ComputeMotorConstants(double RE, double Bl, double Sd, double MMS);

// 1 / (1/QES + 1/QMS); NaN when either Q is zero or the sum of the
// reciprocals is zero.
double ComputeQTS(double QES, double QMS);

}  // namespace core
