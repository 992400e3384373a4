// A solution of the transmission-line system written independently of the
// closed-form line terms, used as the reference the model is checked
// against.
//
// The line is a chain of many short uniform segments, each with the area of
// the taper at its middle (S(x) = S0·F^(−x/L), S0 at the driver end, S0/F at
// the exit). In each segment the air and the fibres move under the pressure
// gradient: the air carries its own mass and drags the fibres along through
// the drag coefficient lambda, so the fibre velocity is the air velocity
// times 1/(1 + jωρp/lambda) and the mixture's effective density is
// ρL + ρp/(1 + jωρp/lambda). The air's compressibility is that of the
// in-line density and sound speed, 1/(ρL·cL²). Each segment is a uniform
// tube of that wave number and characteristic impedance.
//
// The driver is solved as two equations in the coil current and the exit
// volume velocity: the voltage across the series equalizer, the coil
// resistance and the back EMF, and the force balance on the cone between
// the coil force, the mechanical impedance and the pressure in the coupling
// volume (the line's entrance pressure) on the piston area.
#pragma once
#include <cmath>
#include <complex>

#include "core/air.h"
#include "morvelin/system.h"

namespace morvelin::reference {

using C = std::complex<double>;

struct LineEnd {
  C p;  // pressure at the driver end per unit exit volume velocity
  C u;  // volume velocity into the line at the driver end, the same
};

inline C EffectiveDensity(const SystemSlot& s, double w) {
  if (s.PackingDensity <= 0.0) return C(s.rhoL, 0.0);
  const double lambda = s.DragA * 1.81e-5 * std::pow(s.PackingDensity / s.rhof, s.DragExp) /
                        (s.FiberDiameter * s.FiberDiameter);
  const C fibreFollows = 1.0 / C(1.0, w * s.PackingDensity / lambda);
  return s.rhoL + s.PackingDensity * fibreFollows;
}

inline LineEnd SolveLine(const SystemSlot& s, double w, int segments) {
  const C rho = EffectiveDensity(s, w);
  const double bulk = s.rhoL * s.cL * s.cL;
  const C k = std::sqrt(w * w * rho / bulk);
  const double dx = s.LineLength / segments;
  const C j(0.0, 1.0);
  const C cs = std::cos(k * dx);
  const C sn = std::sin(k * dx);
  C p = 0.0;  // the exit is open
  C u = 1.0;
  for (int i = segments - 1; i >= 0; --i) {
    const double x = (i + 0.5) * dx;
    const double area = s.S0 * std::pow(s.Flare, -x / s.LineLength);
    const C z = w * rho / (k * area);
    const C pIn = cs * p + j * z * sn * u;
    const C uIn = j * sn / z * p + cs * u;
    p = pIn;
    u = uIn;
  }
  return {p, u};
}

// The stepped taper converges as 1/N²: two chains extrapolated to the limit.
inline LineEnd SolveLineExtrapolated(const SystemSlot& s, double w, int segments) {
  const LineEnd a = SolveLine(s, w, segments);
  const LineEnd b = SolveLine(s, w, 2 * segments);
  return {(4.0 * b.p - a.p) / 3.0, (4.0 * b.u - a.u) / 3.0};
}

struct Response {
  C U;    // net volume velocity per volt (cone minus exit)
  C Zin;  // impedance the 1 V source sees
  C Uc;   // cone volume velocity per volt
  C Ue;   // exit volume velocity per volt
};

inline Response SolveSystem(const SystemSlot& s, const core::AirConditions& air, double w,
                            int segments) {
  const LineEnd line = SolveLineExtrapolated(s, w, segments);
  const C j(0.0, 1.0);
  // The coupling volume takes part of the cone's volume velocity to
  // compress its air at the entrance pressure.
  const C coneFlow = line.u + j * w * s.CouplingVolume * line.p /
                                  (air.AirDensity * air.SoundSpeed * air.SoundSpeed);
  const uint8_t type = s.passive.PassiveType > 3 ? 3 : s.passive.PassiveType;
  const bool inductor = type == 1 || type == 3;
  const bool capacitor = (type == 2 || type == 3) && s.passive.C > 0.0;
  const C Zeq =
      j * ((inductor ? w * s.passive.L : 0.0) - (capacitor ? 1.0 / (w * s.passive.C) : 0.0));
  const double Sd = s.driver.SD / 10000.0;
  const C Zm = s.RMS + j * (w * s.MMS - 1.0 / (w * s.CMS));
  // Unknowns: current i and exit volume velocity q; cone velocity coneFlow·q/Sd.
  //   (RE + Zeq)·i + Bl·coneFlow/Sd·q = 1
  //   Bl·i − (Zm·coneFlow/Sd + Sd·p)·q = 0
  const C a = s.driver.RE + Zeq;
  const C b = s.Bl * coneFlow / Sd;
  const C c = s.Bl;
  const C d = -(Zm * coneFlow / Sd + Sd * line.p);
  const C det = a * d - b * c;
  const C i = d / det;
  const C q = -c / det;
  return {coneFlow * q - q, 1.0 / i, coneFlow * q, q};
}

}  // namespace morvelin::reference
