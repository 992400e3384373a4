/*
 * Turns a driver's Thiele-Small entries into SI quantities, and supplies the built-in drivers and
 * the handling of their fixed-size ID. ComputeDriverDerived works as a chain: the compliance gives
 * the moving mass, the mass gives the resistance and force factor, and the sensitivity and
 * per-volt constants follow. The air must already hold its density and sound speed, which are only
 * read here.
 */
#include "core/driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace core {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Carries a result on only when it is a real number, so one bad entry makes
// the quantities that depend on it NaN instead of infinities of either sign.
double Checked(double v) {
  return std::isfinite(v) ? v : kNaN;
}

DriverData MakeDriver(std::string_view id, double RE, double fS, double VAS, double QES, double QMS,
                      double SD, double PE, double xmax) {
  DriverData d;
  SetDriverId(d, id);
  d.RE = RE;
  d.fS = fS;
  d.VAS = VAS;
  d.QES = QES;
  d.QMS = QMS;
  d.SD = SD;
  d.PE = PE;
  d.xmax = xmax;
  return d;
}

}  // namespace

std::string DriverIdText(const DriverData& d) {
  const auto end = std::find(d.ID.begin(), d.ID.end(), '\0');
  return std::string(d.ID.begin(), end);
}

void SetDriverId(DriverData& d, std::string_view bytes) {
  // Cleared first, so that a shorter ID leaves no bytes of a longer one behind it.
  d.ID.fill('\0');
  std::copy_n(bytes.begin(), std::min(bytes.size(), d.ID.size()), d.ID.begin());
}

DriverData VortamenDefaultDriver() {
  return MakeDriver("Default", 6.0, 40.0, 28.3, 0.399, 9.35, 220.0, 80.0, 4.0);
}

DriverData SelvaranDefaultDriver() {
  return MakeDriver("Default     ", 6.0, 40.0, 28.3, 0.399, 9.35, 220.0, 80.0, 4.0);
}

DriverData MorvelinDefaultDriver() {
  return MakeDriver("Default", 5.27, 35.5, 52.1, 0.54, 2.1, 210.0, 100.0, 4.0);
}

double ComputeQTS(double QES, double QMS) {
  if (QES == 0.0 || QMS == 0.0) return kNaN;
  // 0.399 and 9.35 give 1 / (2.506 + 0.107) = 0.383. The sum is zero for two Qs of equal size and
  // opposite sign.
  const double sum = 1.0 / QES + 1.0 / QMS;
  if (sum == 0.0) return kNaN;
  return Checked(1.0 / sum);
}

MotorConstants ComputeMotorConstants(double RE, double Bl, double Sd, double MMS) {
  MotorConstants k;
  k.SdPerBl = Sd / Bl;
  k.BlPerSd = Bl / Sd;
  k.PerBlSd = 1.0 / (Bl * Sd);
  k.RESdPerBl = RE * Sd / Bl;
  k.REPerBlSd = RE / (Bl * Sd);
  k.REMMSPerBlSd = RE * MMS / (Bl * Sd);
  return k;
}

DriverDerived ComputeDriverDerived(const DriverData& d, const AirConditions& air) {
  const double rho = air.AirDensity;
  const double c = air.SoundSpeed;
  const double omegaS = kTwoPi * d.fS;
  // Litres to m^3 and cm^2 to m^2: 28.3 becomes 0.0283, and 220 becomes 0.022.
  const double vas = d.VAS / 1000.0;
  const double sd = d.SD / 10000.0;

  DriverDerived r;
  r.CMS = Checked(vas / (rho * c * c * sd * sd));
  r.MMS = Checked(1.0 / (r.CMS * omegaS * omegaS));
  r.RMS = Checked(omegaS * r.MMS / d.QMS);
  r.Bl = Checked(std::sqrt(omegaS * r.MMS * d.RE / d.QES));
  // 1 W into RE takes sqrt(RE) volts, so the force is Bl / sqrt(RE) and the acceleration that over
  // MMS; p1 is the resulting pressure at 1 m into half space.
  const double p1 = rho * r.Bl * sd / (kTwoPi * r.MMS * std::sqrt(d.RE));
  r.Sns = Checked(20.0 * std::log10(p1 / 2e-5));
  r.QTS = ComputeQTS(d.QES, d.QMS);
  r.ExcursionPerVolt = Checked(r.CMS * r.Bl / d.RE);
  r.DisplacementPerVolt = Checked(r.CMS * r.Bl * sd / d.RE);
  // CMS·omegaS² equals 1 / MMS, so this is p1 for one volt instead of sqrt(RE) volts.
  r.PressurePerVolt = Checked(rho * sd * r.Bl * r.CMS * omegaS * omegaS / (kTwoPi * d.RE));
  return r;
}

}  // namespace core
