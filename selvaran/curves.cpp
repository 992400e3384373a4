#include "selvaran/curves.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/complex.h"
#include "selvaran/model.h"

namespace selvaran {

namespace {

using core::ComplexAbs;
using core::ComplexDiv;
using core::ComplexMul;
using core::ComplexScale;
using core::ComplexValue;
using core::MakeComplex;

constexpr double kPi = std::numbers::pi;
constexpr double kReferencePressure = 0.00002;  // 20 µPa

double Decibels(ComplexValue z) {
  return 20.0 * std::log10(ComplexAbs(z));
}
double Degrees(ComplexValue z) {
  return core::ComplexArg(z) * 180.0 / kPi;
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Excursion in mm of a piston of area `area` m² carrying volume velocity u
// at w. A piston without area has no excursion to show (a division by zero
// would give a flat zero that looks like a result).
double PistonExcursion(ComplexValue u, double w, double area) {
  if (area == 0.0) return kNoValue;
  return 1000.0 * ComplexAbs(ComplexDiv(u, MakeComplex(0.0, w * area)));
}

// Air speed of volume velocity u through area `area` m², in percent of c;
// none through a vent without area.
double AirSpeedPercent(ComplexValue u, double area, double c) {
  if (area == 0.0) return kNoValue;
  return 100.0 * ComplexAbs(ComplexDiv(u, MakeComplex(area, 0.0))) / c;
}

}  // namespace

SystemCurves ComputeSystemCurves(const SystemSlot& slot, const core::AirConditions& air) {
  const PreparedSystem p = PrepareSystem(slot, air);
  const SystemSlot& s = p.slot;
  const core::GridArray& grid = core::FrequencyGrid();
  const double rearVentArea = kPi * (s.VD * s.VD) / 40000.0;

  SystemCurves c;
  for (size_t i = 0; i < core::kGridPoints; ++i) {
    const double f = grid[i];
    const double w = 2.0 * kPi * f;
    const double x = f / s.driver.fS;
    const NetworkResult r = SolveNetwork(p, w);
    const ComplexValue E = core::EqResponse(p.eqPoly, x);
    const ComplexValue P = ComplexMul(MakeComplex(0.0, p.k6 * w), r.Uout);
    const ComplexValue PE = ComplexMul(P, E);

    c.boxMag[i] = Decibels(P);
    c.boxPhase[i] = Degrees(P);
    c.eqMag[i] = Decibels(E);
    c.eqPhase[i] = Degrees(E);
    c.systemMag[i] = Decibels(PE);
    c.systemPhase[i] = Degrees(PE);
    c.impedanceMag[i] = ComplexAbs(r.Zin);
    c.impedancePhase[i] = Degrees(r.Zin);

    c.splPerVolt[i] = Decibels(ComplexMul(ComplexScale(p.k7 / kReferencePressure, P), E));
    c.excursionPerVolt[i] = PistonExcursion(ComplexMul(E, r.Ud), w, p.Sd);
    switch (p.rear) {
      case RearKind::Pr:
        c.rearPerVolt[i] = PistonExcursion(ComplexMul(E, r.Urear), w, s.SP / 10000.0);
        break;
      case RearKind::Vented:
        c.rearPerVolt[i] = AirSpeedPercent(ComplexMul(E, r.Urear), rearVentArea, p.c);
        break;
      case RearKind::Closed:
        c.rearPerVolt[i] = 0.0;
        break;
    }
    switch (p.front) {
      case FrontKind::Pr:
        c.frontPerVolt[i] = PistonExcursion(ComplexMul(E, r.Ufront), w, s.SPF);
        break;
      case FrontKind::pVent:
      case FrontKind::Mvent:
        c.frontPerVolt[i] = AirSpeedPercent(ComplexMul(E, r.Ufront), p.SVF, p.c);
        break;
      case FrontKind::None:
        c.frontPerVolt[i] = 0.0;
        break;
    }
  }
  return c;
}

}  // namespace selvaran
