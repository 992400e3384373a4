#include "selvaran/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/complex.h"
#include "core/lanes.h"
#include "core/maths.h"
#include "selvaran/model.h"

namespace selvaran {

namespace {

using core::ComplexAbs;
using core::ComplexDiv;
using core::ComplexMul;
using core::ComplexPack;
using core::ComplexScale;
using core::MakeComplex;
using core::Pack;
using core::Splat;

constexpr double kPi = std::numbers::pi;
constexpr double kReferencePressure = 0.00002;  // 20 µPa
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The points are worked two at a time (core/lanes.h), each lane with the
// operations of one point; the library's atan2 and log10 follow for each
// pair, and the conversions to dB and degrees run over all points at the end.
// Point 65 of the last pair repeats point 64 and is thrown away.
constexpr size_t kLanes =
    (core::kGridPoints + core::kPackWidth - 1) / core::kPackWidth * core::kPackWidth;
using Lanes = std::array<double, kLanes>;

// Excursion in mm of a piston of area `area` m² carrying volume velocity u
// at w. A piston without area has no excursion to show (a division by zero
// would give a flat zero that looks like a result).
Pack PistonExcursion(ComplexPack u, Pack w, double area) {
  if (area == 0.0) return Splat(kNoValue);
  return Splat(1000.0) * ComplexAbs(ComplexDiv(u, MakeComplex(0.0, w * area)));
}

// Air speed of volume velocity u through area `area` m², in percent of c;
// none through a vent without area.
Pack AirSpeedPercent(ComplexPack u, double area, double c) {
  if (area == 0.0) return Splat(kNoValue);
  return Splat(100.0) *
         ComplexAbs(ComplexDiv(u, core::Broadcast<ComplexPack>(MakeComplex(area, 0.0)))) / Splat(c);
}

double AngleOf(Pack re, Pack im, size_t lane) {
  return core::ComplexArg({re[lane], im[lane]});
}

// Radians to degrees, arg·180/π, and log10 of a magnitude to dB, 20·log10,
// at every point.
void ToDegrees(core::GridArray& a) {
  size_t k = 0;
  for (; k + core::kPackWidth <= core::kGridPoints; k += core::kPackWidth)
    core::StorePack(&a[k], core::LoadPack(&a[k]) * Splat(180.0) / Splat(kPi));
  for (; k < core::kGridPoints; ++k) a[k] = a[k] * 180.0 / kPi;
}
void ToDecibels(core::GridArray& a) {
  size_t k = 0;
  for (; k + core::kPackWidth <= core::kGridPoints; k += core::kPackWidth)
    core::StorePack(&a[k], Splat(20.0) * core::LoadPack(&a[k]));
  for (; k < core::kGridPoints; ++k) a[k] = 20.0 * a[k];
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

  // A pair's second lane past the last frequency repeats it; only the
  // lanes of frequencies are kept.
  SystemCurves c;
  Lanes impedance{}, excursion{}, rear{}, front{};
  for (size_t k = 0; k < n; k += core::kPackWidth) {
    const Pack f = {frequencies[k], frequencies[std::min(k + 1, n - 1)]};
    const Pack w = 2.0 * kPi * f;
    const Pack x = f / s.driver.fS;
    const BasicNetworkResult<ComplexPack> r = SolveNetwork(p, w);
    const ComplexPack E =
        ComplexDiv(MakeComplex(0.0, -(x * x * x)), core::PolyAtJwPack<3>(p.eqPoly, x));
    const ComplexPack P = ComplexMul(MakeComplex(0.0, p.k6 * w), r.Uout);
    const ComplexPack PE = ComplexMul(P, E);
    const Pack absP = ComplexAbs(P), absE = ComplexAbs(E), absPE = ComplexAbs(PE);
    const Pack spl = ComplexAbs(ComplexMul(ComplexScale(p.k7 / kReferencePressure, P), E));

    core::StorePack(&impedance[k], ComplexAbs(r.Zin));
    core::StorePack(&excursion[k], PistonExcursion(ComplexMul(E, r.Ud), w, p.Sd));
    switch (p.rear) {
      case RearKind::Pr:
        core::StorePack(&rear[k], PistonExcursion(ComplexMul(E, r.Urear), w, s.SP / 10000.0));
        break;
      case RearKind::Vented:
        core::StorePack(&rear[k], AirSpeedPercent(ComplexMul(E, r.Urear), rearVentArea, p.c));
        break;
      case RearKind::Closed:
        core::StorePack(&rear[k], Splat(0.0));
        break;
    }
    switch (p.front) {
      case FrontKind::Pr:
        core::StorePack(&front[k], PistonExcursion(ComplexMul(E, r.Ufront), w, s.SPF));
        break;
      case FrontKind::pVent:
      case FrontKind::Mvent:
        core::StorePack(&front[k], AirSpeedPercent(ComplexMul(E, r.Ufront), p.SVF, p.c));
        break;
      case FrontKind::None:
        core::StorePack(&front[k], Splat(0.0));
        break;
    }

    // The library calls of this pair overlap the arithmetic of the next.
    for (size_t i = k, lane = 0; i < std::min(k + core::kPackWidth, n); ++i, ++lane) {
      c.boxMag[i] = core::Log10(absP[lane]);
      c.boxPhase[i] = AngleOf(P.re, P.im, lane);
      c.eqMag[i] = core::Log10(absE[lane]);
      c.eqPhase[i] = AngleOf(E.re, E.im, lane);
      c.systemMag[i] = core::Log10(absPE[lane]);
      c.systemPhase[i] = AngleOf(PE.re, PE.im, lane);
      c.impedancePhase[i] = AngleOf(r.Zin.re, r.Zin.im, lane);
      c.splPerVolt[i] = core::Log10(spl[lane]);
    }
  }
  for (core::GridArray* a : {&c.boxMag, &c.eqMag, &c.systemMag, &c.splPerVolt}) ToDecibels(*a);
  for (core::GridArray* a : {&c.boxPhase, &c.eqPhase, &c.systemPhase, &c.impedancePhase})
    ToDegrees(*a);
  std::copy_n(impedance.begin(), core::kGridPoints, c.impedanceMag.begin());
  std::copy_n(excursion.begin(), core::kGridPoints, c.excursionPerVolt.begin());
  std::copy_n(rear.begin(), core::kGridPoints, c.rearPerVolt.begin());
  std::copy_n(front.begin(), core::kGridPoints, c.frontPerVolt.begin());
  return c;
}

}  // namespace selvaran
