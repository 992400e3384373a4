#include "selvaran/curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "box/derived.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/lanes.h"
#include "core/maths.h"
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

// The points are worked two at a time (core/lanes.h), each lane with the
// operations of one point; the library's atan2 and log10 then run over all
// points in loops of their own, where the arithmetic keeps nothing in
// registers across the calls. The lanes past the last frequency repeat it
// and are thrown away.
using core::GridPacks;

// Excursion in mm of a piston of area `area` m² carrying volume velocity u
// at w, in lanes of two or for one point. A piston without area has no
// excursion to show (a division by zero would give a flat zero that looks
// like a result).
template <class V>
V PistonExcursion(core::Complex<V> u, V w, double area) {
  if (area == 0.0) return core::Broadcast<V>(kNoValue);
  return core::Broadcast<V>(1000.0) * ComplexAbs(u / MakeComplex(0.0, w * area));
}

// Air speed of volume velocity u through area `area` m², in percent of c;
// none through a vent without area.
Pack AirSpeedPercent(ComplexPack u, double area, double c) {
  if (area == 0.0) return Splat(kNoValue);
  return Splat(100.0) * ComplexAbs(u / core::Broadcast<ComplexPack>(MakeComplex(area, 0.0))) /
         Splat(c);
}

// The curves of a prepared system at the frequencies: every curve, or
// (kAll false) only those a design search reads, the combined level, the
// cone excursion and the outlets, each with the bits of the whole
// computation.
template <bool kAll>
SystemCurves CurvesOf(const PreparedSystem& p, std::span<const double> frequencies) {
  const SystemSlot& s = p.slot;
  const double rearVentArea = kPi * (s.VD * s.VD) / 40000.0;

  SystemCurves c;
  if (frequencies.empty()) return c;
  const GridPacks<Pack> frequency = core::PackedFrequencies(frequencies);
  GridPacks<ComplexPack> P, E, PE, Zin;
  GridPacks<Pack> absP, absE, absPE, spl, impedance, excursion, rear, front;
  for (size_t j = 0; j < core::kGridPacks; ++j) {
    const Pack f = frequency[j];
    const Pack w = 2.0 * kPi * f;
    const Pack x = f / s.driver.fS;
    const BasicNetworkResult<ComplexPack> r = SolveNetwork(p, w);
    const ComplexPack e = MakeComplex(0.0, -(x * x * x)) / core::PolyAtJwFixed<3>(p.eqPoly, x);
    const ComplexPack pressure = MakeComplex(0.0, p.motor.REMMSPerBlSd * w) * r.Uout;
    PE[j] = pressure * e;
    absPE[j] = ComplexAbs(PE[j]);
    if constexpr (kAll) {
      P[j] = pressure;
      E[j] = e;
      Zin[j] = r.Zin;
      absP[j] = ComplexAbs(pressure);
      absE[j] = ComplexAbs(e);
      spl[j] = ComplexAbs((p.pressureScale / kReferencePressure * pressure) * e);
      impedance[j] = ComplexAbs(r.Zin);
    }
    excursion[j] = PistonExcursion(e * r.Ud, w, p.Sd);
    switch (p.rear) {
      case RearKind::Pr:
        rear[j] = PistonExcursion(e * r.Urear, w, s.SP / 10000.0);
        break;
      case RearKind::Vented:
        rear[j] = AirSpeedPercent(e * r.Urear, rearVentArea, p.c);
        break;
      case RearKind::Closed:
        rear[j] = Splat(0.0);
        break;
    }
    switch (p.front) {
      case FrontKind::Pr:
        front[j] = PistonExcursion(e * r.Ufront, w, s.SPF);
        break;
      case FrontKind::pVent:
      case FrontKind::Mvent:
        front[j] = AirSpeedPercent(e * r.Ufront, p.SVF, p.c);
        break;
      case FrontKind::None:
        front[j] = Splat(0.0);
        break;
    }
  }
  if constexpr (kAll) {
    core::PhasesOf(P, c.boxPhase);
    core::PhasesOf(E, c.eqPhase);
    core::PhasesOf(PE, c.systemPhase);
    core::PhasesOf(Zin, c.impedancePhase);
    core::DecibelsOf(absP, c.boxMag);
    core::DecibelsOf(absE, c.eqMag);
    core::DecibelsOf(spl, c.splPerVolt);
    core::Unpack(impedance, c.impedanceMag);
  }
  core::DecibelsOf(absPE, c.systemMag);
  core::Unpack(excursion, c.excursionPerVolt);
  core::Unpack(rear, c.rearPerVolt);
  core::Unpack(front, c.frontPerVolt);
  return c;
}

}  // namespace

SystemCurves ComputeSystemCurves(const SystemSlot& slot, const core::AirConditions& air) {
  return ComputeCurvesAt(slot, air, core::FrequencyGrid());
}

SystemCurves ComputeCurvesAt(const SystemSlot& slot, const core::AirConditions& air,
                             std::span<const double> frequencies) {
  SystemCurves c = CurvesOf<true>(PrepareSystem(slot, air), frequencies);
  // Entries that leave the driver's derived values undefined: the values
  // stored from before do not make the system computable. The equalizer's
  // own curves stay.
  if (!frequencies.empty() &&
      !box::StoredDerivedDefined(core::ComputeDriverDerived(slot.driver, air))) {
    for (core::GridArray* a :
         {&c.boxMag, &c.boxPhase, &c.systemMag, &c.systemPhase, &c.impedanceMag, &c.impedancePhase,
          &c.splPerVolt, &c.excursionPerVolt, &c.rearPerVolt, &c.frontPerVolt})
      a->fill(kNoValue);
  }
  return c;
}

SystemCurves ComputeSearchCurves(const PreparedSystem& p) {
  return CurvesOf<false>(p, core::FrequencyGrid());
}

namespace {

// One frequency as ComputeCurvesAt takes it in one lane: the network, the
// equalizer's response and the output's pressure before its scale.
struct PointSolution {
  double w;
  NetworkResult r;
  core::ComplexValue e, pressure;
};

PointSolution SolveAt(const PreparedSystem& p, double f) {
  PointSolution s;
  s.w = 2.0 * kPi * f;
  const double x = f / p.slot.driver.fS;
  s.r = SolveNetwork(p, s.w);
  s.e = core::MakeComplex(0.0, -(x * x * x)) / core::PolyAtJwFixed<3>(p.eqPoly, x);
  s.pressure = core::MakeComplex(0.0, p.motor.REMMSPerBlSd * s.w) * s.r.Uout;
  return s;
}

}  // namespace

PerVolt PerVoltAt(const PreparedSystem& p, double f) {
  const PointSolution s = SolveAt(p, f);
  return {20.0 * core::Log10(ComplexAbs((p.pressureScale / kReferencePressure * s.pressure) * s.e)),
          PistonExcursion(s.e * s.r.Ud, s.w, p.Sd)};
}

double SystemLevelAt(const PreparedSystem& p, double f) {
  const PointSolution s = SolveAt(p, f);
  return 20.0 * core::Log10(core::ComplexAbs(s.pressure * s.e));
}

}  // namespace selvaran
