#include "selvaran/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "box/derived.h"
#include "core/complex.h"
#include "core/complex_lanes.h"
#include "core/driver.h"
#include "core/lanes.h"
#include "core/poly.h"
#include "selvaran/model.h"

namespace selvaran {

namespace {

using core::ComplexAbs;
using core::ComplexPack;
using core::MakeComplex;
using core::Pack;
using core::Splat;

constexpr double kPi = std::numbers::pi;
constexpr double kReferencePressure = 0.00002;  // 20 µPa
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The points are worked two at a time (core/lanes.h) into the grid's arrays
// (core/complex_lanes.h), each lane with the operations of one point; the
// library's atan2 then runs over all points in a loop of its own, where the
// arithmetic keeps nothing in registers across the calls, the levels in dB
// come from core::DecibelsOfMagnitudes, and the angles are converted to
// degrees over all points at the end. The lanes past the last frequency
// repeat it and are thrown away.
using core::ComplexLanes;
using core::Lanes;

void Store(ComplexLanes& to, size_t k, ComplexPack z) {
  core::StorePack(&to.re[k], z.re);
  core::StorePack(&to.im[k], z.im);
}

// Excursion in mm of a piston of area `area` m² carrying volume velocity u
// at w. A piston without area has no excursion to show (a division by zero
// would give a flat zero that looks like a result).
Pack PistonExcursion(ComplexPack u, Pack w, double area) {
  if (area == 0.0) return Splat(kNoValue);
  return Splat(1000.0) * ComplexAbs(u / MakeComplex(0.0, w * area));
}

// Air speed of volume velocity u through area `area` m², in percent of c;
// none through a vent without area.
Pack AirSpeedPercent(ComplexPack u, double area, double c) {
  if (area == 0.0) return Splat(kNoValue);
  return Splat(100.0) * ComplexAbs(u / core::Broadcast<ComplexPack>(MakeComplex(area, 0.0))) /
         Splat(c);
}

}  // namespace

SystemCurves ComputeSystemCurves(const SystemSlot& slot, const core::AirConditions& air) {
  return ComputeCurvesAt(slot, air, core::FrequencyGrid());
}

SystemCurves ComputeCurvesAt(const SystemSlot& slot, const core::AirConditions& air,
                             std::span<const double> frequencies) {
  const PreparedSystem p = PrepareSystem(slot, air);
  const SystemSlot& s = p.slot;
  const size_t n = std::min(frequencies.size(), core::kGridPoints);
  const double rearVentArea = kPi * (s.VD * s.VD) / 40000.0;

  // Every lane past the last frequency repeats it, so every point takes
  // the steps of a frequency of the caller's.
  SystemCurves c;
  if (n == 0) return c;
  Lanes frequency;
  for (size_t k = 0; k < frequency.size(); ++k) frequency[k] = frequencies[std::min(k, n - 1)];
  ComplexLanes P, E, PE, Zin;
  Lanes absP, absE, absPE, spl, impedance, excursion, rear, front;
  for (size_t k = 0; k < core::kPackedPoints; k += core::kPackWidth) {
    const Pack f = core::LoadPack(&frequency[k]);
    const Pack w = 2.0 * kPi * f;
    const Pack x = f / s.driver.fS;
    const BasicNetworkResult<ComplexPack> r = SolveNetwork(p, w);
    const ComplexPack e = MakeComplex(0.0, -(x * x * x)) / core::PolyAtJwFixed<3>(p.eqPoly, x);
    const ComplexPack pressure = MakeComplex(0.0, p.motor.REMMSPerBlSd * w) * r.Uout;
    const ComplexPack pe = pressure * e;
    Store(P, k, pressure);
    Store(E, k, e);
    Store(PE, k, pe);
    Store(Zin, k, r.Zin);
    core::StorePack(&absP[k], ComplexAbs(pressure));
    core::StorePack(&absE[k], ComplexAbs(e));
    core::StorePack(&absPE[k], ComplexAbs(pe));
    core::StorePack(&spl[k], ComplexAbs((p.pressureScale / kReferencePressure * pressure) * e));
    core::StorePack(&impedance[k], ComplexAbs(r.Zin));
    core::StorePack(&excursion[k], PistonExcursion(e * r.Ud, w, p.Sd));
    switch (p.rear) {
      case RearKind::Pr:
        core::StorePack(&rear[k], PistonExcursion(e * r.Urear, w, s.SP / 10000.0));
        break;
      case RearKind::Vented:
        core::StorePack(&rear[k], AirSpeedPercent(e * r.Urear, rearVentArea, p.c));
        break;
      case RearKind::Closed:
        core::StorePack(&rear[k], Splat(0.0));
        break;
    }
    switch (p.front) {
      case FrontKind::Pr:
        core::StorePack(&front[k], PistonExcursion(e * r.Ufront, w, s.SPF));
        break;
      case FrontKind::pVent:
      case FrontKind::Mvent:
        core::StorePack(&front[k], AirSpeedPercent(e * r.Ufront, p.SVF, p.c));
        break;
      case FrontKind::None:
        core::StorePack(&front[k], Splat(0.0));
        break;
    }
  }
  for (size_t i = 0; i < core::kGridPoints; ++i) {
    c.boxPhase[i] = core::ComplexArg(P[i]);
    c.eqPhase[i] = core::ComplexArg(E[i]);
    c.systemPhase[i] = core::ComplexArg(PE[i]);
    c.impedancePhase[i] = core::ComplexArg(Zin[i]);
  }
  core::DecibelsOfMagnitudes(absP, c.boxMag);
  core::DecibelsOfMagnitudes(absE, c.eqMag);
  core::DecibelsOfMagnitudes(absPE, c.systemMag);
  core::DecibelsOfMagnitudes(spl, c.splPerVolt);
  for (core::GridArray* a : {&c.boxPhase, &c.eqPhase, &c.systemPhase, &c.impedancePhase})
    core::DegreesOfRadians(*a);
  std::copy_n(impedance.begin(), core::kGridPoints, c.impedanceMag.begin());
  std::copy_n(excursion.begin(), core::kGridPoints, c.excursionPerVolt.begin());
  std::copy_n(rear.begin(), core::kGridPoints, c.rearPerVolt.begin());
  std::copy_n(front.begin(), core::kGridPoints, c.frontPerVolt.begin());
  // Entries that leave the driver's derived values undefined: the values
  // stored from before do not make the system computable. The equalizer's
  // own curves stay.
  if (!box::StoredDerivedDefined(core::ComputeDriverDerived(slot.driver, air))) {
    for (core::GridArray* a :
         {&c.boxMag, &c.boxPhase, &c.systemMag, &c.systemPhase, &c.impedanceMag, &c.impedancePhase,
          &c.splPerVolt, &c.excursionPerVolt, &c.rearPerVolt, &c.frontPerVolt})
      a->fill(kNoValue);
  }
  return c;
}

}  // namespace selvaran
