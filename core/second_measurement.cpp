/*
 * Turns resonance fits into a driver's mass, compliance and VAS by three routes. The added-mass
 * route finds the mass first; the box and known-VAS routes find the compliance first and share one
 * helper for the rest. Results computed by any route pass one final check, so a caller gets either
 * three positive finite values or a reason.
 */
#include "core/second_measurement.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace core {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::string Hz(double f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g Hz", f);
  return buf;
}

// ρ·c²·SD² in N/m⁵·m⁴ for SD in cm².
double Stiffness(double SD, const AirConditions& air) {
  const double sd = SD / 10000.0;
  return air.AirDensity * air.SoundSpeed * air.SoundSpeed * sd * sd;
}

MassOutcome Checked(const MassAndCompliance& v) {
  MassOutcome out;
  // Zero or negative grams, volume or SD have no test of their own; the bad values they lead to
  // are caught here.
  if (std::isfinite(v.MMS) && v.MMS > 0.0 && std::isfinite(v.CMS) && v.CMS > 0.0 &&
      std::isfinite(v.VAS) && v.VAS > 0.0)
    out.values = v;
  else
    out.reason = "the measurements give no positive mass and compliance";
  return out;
}

MassOutcome FromCompliance(const ImpedanceFit& freeAir, double CMS, double SD,
                           const AirConditions& air) {
  const double w = kTwoPi * freeAir.fS;
  return Checked({1.0 / (CMS * w * w), CMS, CMS * Stiffness(SD, air) * 1000.0});
}

}  // namespace

MassOutcome FromAddedMass(const ImpedanceFit& freeAir, const ImpedanceFit& loaded, double grams,
                          double SD, const AirConditions& air) {
  // Written negated so that a NaN resonance is refused too.
  if (!(loaded.fS < freeAir.fS))
    return {std::nullopt, "the added mass did not lower the resonance (" + Hz(loaded.fS) +
                              ", free air " + Hz(freeAir.fS) + ")"};
  const double ratio = freeAir.fS / loaded.fS;
  // With 40 Hz free, 32 Hz loaded and 10 g, the ratio is 1.25 and MMS is 0.01 / 0.5625, about
  // 0.0178 kg.
  const double MMS = grams / 1000.0 / (ratio * ratio - 1.0);
  const double w = kTwoPi * freeAir.fS;
  const double CMS = 1.0 / (MMS * w * w);
  return Checked({MMS, CMS, CMS * Stiffness(SD, air) * 1000.0});
}

MassOutcome FromClosedBox(const ImpedanceFit& freeAir, const ImpedanceFit& boxed, double VB,
                          double SD, const AirConditions& air) {
  const double ratio = (boxed.fS * boxed.QES) / (freeAir.fS * freeAir.QES);
  // A ratio of 1 or less would make VAS zero or negative, even with the resonance raised.
  if (!(boxed.fS > freeAir.fS) || !(ratio > 1.0))
    return {std::nullopt, "the box did not raise the resonance (" + Hz(boxed.fS) + ", free air " +
                              Hz(freeAir.fS) + ")"};
  const double VAS = VB * (ratio - 1.0);
  return FromCompliance(freeAir, VAS / 1000.0 / Stiffness(SD, air), SD, air);
}

MassOutcome FromKnownVas(const ImpedanceFit& freeAir, double VAS, double SD,
                         const AirConditions& air) {
  return FromCompliance(freeAir, VAS / 1000.0 / Stiffness(SD, air), SD, air);
}

}  // namespace core
