#include "vortamen/model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "core/complex.h"
#include "core/complex_lanes.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/lanes.h"
#include "core/poly.h"

namespace vortamen {

namespace {

// 1/Q, with a lossless Q (99999 or more) contributing nothing.
double LossReciprocal(double q) {
  return q >= kLossless ? 0.0 : 1.0 / q;
}

// The denominator D (q = 1/QTS) or the impedance denominator DM (q = 1/QMS):
// the same expressions with a different driver damping term.
std::array<double, 6> Denominator(const BoxRatios& r, double q) {
  const double A = r.A, L = r.L, P = r.P, alpha = r.alpha, delta = r.delta;
  const double h2 = r.h * r.h;
  const double X1 = A + P + A * L * P;
  const double X2 = A * L + 1.0;
  const double X3 = L * P + 1.0;
  const double Y = delta * h2;
  return {
      (delta + 1.0) * X2,
      (delta + 1.0) * (A * alpha + L + q * X2) + h2 * X1,
      delta * ((h2 + 1.0) * X2 + alpha + L * q) + alpha + X2 + L * q +
          h2 * (A * alpha * P + X3 + q * X1),
      delta * ((A * alpha + q * X2 + L) * h2 + L) + L + h2 * (P * alpha + q * X3 + X1),
      Y * (L * q + alpha + X2) + h2 * X3,
      Y * L,
  };
}

}  // namespace

BoxRatios ComputeRatios(const SystemSlot& slot) {
  const core::DriverData& d = slot.driver;
  const BoxKind kind = KindOf(slot);
  BoxRatios r;
  r.alpha = d.VAS / slot.VB;
  r.h = kind == BoxKind::Closed ? 0.0 : slot.fB / d.fS;
  r.delta = kind == BoxKind::PassiveRadiator ? slot.VB / slot.VP : 0.0;
  r.A = LossReciprocal(slot.QAS);
  r.L = LossReciprocal(slot.QLS);
  r.P = kind == BoxKind::Closed ? 0.0 : LossReciprocal(slot.QPS);
  r.T = 1.0 / d.QES + 1.0 / d.QMS;
  r.M = 1.0 / d.QMS;
  const core::NormalisedEq eq = core::NormaliseEq(slot.eq, d.fS);
  r.a = eq.w1;
  r.b = eq.w2;
  r.d = eq.D;
  return r;
}

ResponsePolynomials BuildPolynomials(const SystemSlot& slot) {
  const BoxRatios r = ComputeRatios(slot);
  const double A = r.A, L = r.L, P = r.P, delta = r.delta;
  const double h2 = r.h * r.h;
  const double X1 = A + P + A * L * P;
  const double X2 = A * L + 1.0;
  const double X3 = L * P + 1.0;
  const double Y = delta * h2;

  ResponsePolynomials p;
  p.D = Denominator(r, r.T);
  p.DM = Denominator(r, r.M);
  p.N = {delta + 1.0, P * h2, delta * h2, 0.0, 0.0, 0.0};
  p.E = core::EqPolynomial(core::NormaliseEq(slot.eq, slot.driver.fS));
  p.X = {(delta + 1.0) * X2, h2 * X1 + (delta + 1.0) * L, (delta * X2 + X3) * h2, Y * L};
  p.V = {A * h2, h2, 0.0, 0.0};
  return p;
}

namespace {

// The points are worked two at a time (core/lanes.h) in the grid's arrays
// (core/complex_lanes.h), each pair taking every step of the formulas with
// the operations of the scalar functions, so the divisions and square roots
// of two points run in one instruction. The library's atan2 then runs over
// all points in a loop of its own, where the arithmetic keeps nothing in
// registers across the calls, the levels in dB come from
// core::DecibelsOfMagnitudes, and the angles are converted to degrees over
// all points at the end, two at a time. Point 65 of the last pair repeats
// point 64 and is thrown away.
using core::ComplexLanes;
using core::ComplexPack;
using core::Lanes;
using core::Pack;
using core::PackDivisor;
using core::Splat;

void Store(ComplexLanes& to, size_t k, ComplexPack z) {
  core::StorePack(&to.re[k], z.re);
  core::StorePack(&to.im[k], z.im);
}

// The library's angle of point k, as it goes into the curves before its
// conversion to degrees.
double AngleAt(const ComplexLanes& z, size_t k) {
  return core::ComplexArg(z[k]);
}

bool SameBits(const ComplexLanes& a, const ComplexLanes& b) {
  for (size_t k = 0; k < kGridPoints; ++k) {
    if (std::bit_cast<uint64_t>(a.re[k]) != std::bit_cast<uint64_t>(b.re[k]) ||
        std::bit_cast<uint64_t>(a.im[k]) != std::bit_cast<uint64_t>(b.im[k]))
      return false;
  }
  return true;
}

void CopyPoints(const Lanes& from, GridArray& to) {
  std::copy_n(from.begin(), kGridPoints, to.begin());
}

}  // namespace

// Every value is computed as the model's formulas say, in their order: G =
// N/D, H = s³/E (exactly 1 without an equalizer), S = G·H, Z = RE·D/DM, the
// cone excursion from X/D·H and the vent or PR output from V/D·H, each level
// 20·log10 of its own magnitude.
SystemCurves EvaluateAt(const SystemSlot& slot, const core::AirConditions& air,
                        std::span<const double> frequencies) {
  using namespace core;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  constexpr double kReferencePressure = 2e-5;  // 20 µPa

  const DriverData& drv = slot.driver;
  const DriverDerived derived = ComputeDriverDerived(drv, air);
  const ResponsePolynomials p = BuildPolynomials(slot);
  const BoxKind kind = KindOf(slot);
  const bool withEq = EqOrderOf(slot) != 0;
  // Points past the last frequency repeat it; their values are not kept.
  const size_t n = std::min(frequencies.size(), kGridPoints);
  SystemCurves c;
  c.hasVentOrPR = kind != BoxKind::Closed;
  if (n == 0) return c;
  Lanes f;
  for (size_t k = 0; k < f.size(); ++k) f[k] = frequencies[std::min(k, n - 1)];

  const Pack fS = Splat(drv.fS);
  const Pack RE = Splat(drv.RE);
  const Pack pressure = Splat(derived.PressurePerVolt);
  const Pack excursion = Splat(1000.0 * derived.ExcursionPerVolt);
  const Pack flow = Splat(kTwoPi * drv.fS * derived.DisplacementPerVolt);
  const double ventArea = std::numbers::pi * (slot.VentDiameter * slot.VentDiameter) / 40000.0;

  ComplexLanes G, H, S, Z;
  Lanes absG, absH, absS, spl, absZ, excursionMm, ventOrPR;
  for (size_t k = 0; k < core::kPackedPoints; k += kPackWidth) {
    const Pack fk = LoadPack(&f[k]);
    const Pack x = fk / fS;
    const ComplexPack D = PolyAtJwFixed<5>(p.D, x);
    ComplexPack h = {Splat(1.0), Splat(0.0)};
    if (withEq) h = PackDivisor(PolyAtJwFixed<3>(p.E, x)).Divide({Splat(0.0), -(x * x * x)});
    const PackDivisor byD(D);
    const ComplexPack g = byD.Divide(PolyAtJwFixed<5>(p.N, x));
    const ComplexPack s = g * h;
    const ComplexPack xh = byD.Divide(PolyAtJwFixed<3>(p.X, x)) * h;
    // The equalizer drives the amplifier, so it never shapes the impedance.
    const ComplexPack z = PackDivisor(PolyAtJwFixed<5>(p.DM, x)).Divide(RE * D);
    Store(G, k, g);
    Store(H, k, h);
    Store(S, k, s);
    Store(Z, k, z);
    StorePack(&absG[k], ComplexAbs(g));
    StorePack(&absH[k], ComplexAbs(h));
    const Pack sMagnitude = ComplexAbs(s);
    StorePack(&absS[k], sMagnitude);
    StorePack(&spl[k], sMagnitude * pressure / Splat(kReferencePressure));
    StorePack(&absZ[k], ComplexAbs(z));
    StorePack(&excursionMm[k], excursion * ComplexAbs(xh));
    if (c.hasVentOrPR) {
      const Pack U = flow * ComplexAbs(byD.Divide(PolyAtJwFixed<3>(p.V, x)) * h);
      if (kind == BoxKind::Vented) {
        StorePack(&ventOrPR[k], Splat(100.0) * U / Splat(ventArea) / Splat(air.SoundSpeed));
      } else {
        // Peak displacement of a piston of area PRArea carrying the volume
        // velocity U at this frequency.
        StorePack(&ventOrPR[k],
                  Splat(1000.0) * U / (Splat(kTwoPi) * fk * Splat(slot.PRArea) / Splat(10000.0)));
      }
    }
  }
  for (size_t i = 0; i < kGridPoints; ++i) {
    c.boxPhase[i] = AngleAt(G, i);
    c.impedancePhase[i] = AngleAt(Z, i);
    if (withEq) {
      c.eqPhase[i] = AngleAt(H, i);
      c.systemPhase[i] = AngleAt(S, i);
    }
  }
  DecibelsOfMagnitudes(absG, c.boxMag);
  DecibelsOfMagnitudes(spl, c.splPerVolt);
  if (withEq) {
    DecibelsOfMagnitudes(absH, c.eqMag);
    DecibelsOfMagnitudes(absS, c.systemMag);
  }

  if (!withEq) {
    // H is exactly 1 at every point: its level and angle are those of 1.
    c.eqMag.fill(20.0 * std::log10(ComplexAbs(kComplexOne)));
    c.eqPhase.fill(ComplexArg(kComplexOne) * 180.0 / std::numbers::pi);
    if (SameBits(S, G)) {
      // G·1 is G itself wherever no zero changes its sign and nothing is
      // infinite: then its curves are the box curves, bit for bit.
      c.systemMag = c.boxMag;
      c.systemPhase = c.boxPhase;
    } else {
      DecibelsOfMagnitudes(absS, c.systemMag);
      for (size_t k = 0; k < kGridPoints; ++k) c.systemPhase[k] = AngleAt(S, k);
    }
  }
  for (GridArray* a : {&c.boxPhase, &c.systemPhase, &c.impedancePhase}) DegreesOfRadians(*a);
  if (withEq) DegreesOfRadians(c.eqPhase);
  CopyPoints(absZ, c.impedanceMag);
  CopyPoints(excursionMm, c.excursionPerVolt);
  if (c.hasVentOrPR) CopyPoints(ventOrPR, c.ventOrPRPerVolt);
  return c;
}

// EvaluateAt's steps to S and its angle only, in its order and with its
// operations: the pairs of points to S, the library's angle of every point,
// then the conversion to degrees. Where S has G's bits (no equalizer)
// EvaluateAt takes G's angle, which is then the same.
GridArray SystemPhaseAt(const SystemSlot& slot, std::span<const double> frequencies) {
  using namespace core;
  GridArray phase{};
  const size_t n = std::min(frequencies.size(), kGridPoints);
  if (n == 0) return phase;
  const ResponsePolynomials p = BuildPolynomials(slot);
  const bool withEq = EqOrderOf(slot) != 0;
  Lanes f;
  for (size_t k = 0; k < f.size(); ++k) f[k] = frequencies[std::min(k, n - 1)];
  const Pack fS = Splat(slot.driver.fS);
  ComplexLanes S;
  for (size_t k = 0; k < core::kPackedPoints; k += kPackWidth) {
    const Pack x = LoadPack(&f[k]) / fS;
    const ComplexPack D = PolyAtJwFixed<5>(p.D, x);
    ComplexPack h = {Splat(1.0), Splat(0.0)};
    if (withEq) h = PackDivisor(PolyAtJwFixed<3>(p.E, x)).Divide({Splat(0.0), -(x * x * x)});
    Store(S, k, PackDivisor(D).Divide(PolyAtJwFixed<5>(p.N, x)) * h);
  }
  for (size_t i = 0; i < kGridPoints; ++i) phase[i] = AngleAt(S, i);
  DegreesOfRadians(phase);
  return phase;
}

SystemCurves EvaluateSystem(const SystemSlot& slot, const core::AirConditions& air) {
  const core::GridArray& grid = core::FrequencyGrid();
  return EvaluateAt(slot, air, grid);
}

}  // namespace vortamen
