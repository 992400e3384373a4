#include "vortamen/model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "core/complex.h"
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

// The points are worked two at a time (core/lanes.h), each pair taking every
// step of the formulas with the operations of the scalar functions, so the
// divisions and square roots of two points run in one instruction. The
// library's atan2 and log10 then run over all points in loops of their own,
// where the arithmetic keeps nothing in registers across the calls. Point 65
// of the last pair repeats point 64 and is thrown away.
using core::ComplexPack;
using core::GridPacks;
using core::Pack;
using core::PackDivisor;
using core::Splat;

// The first steps at a pair of normalised frequencies x = f/fS: D, the
// equalizer's H = s³/E (exactly 1 without one), the division by D and G =
// N/D. Inlined into both users, whose loops then keep it all in registers.
struct BoxSteps {
  ComplexPack D, H;
  PackDivisor byD;
  ComplexPack G;
};

[[gnu::always_inline]] inline BoxSteps BoxStepsAt(const ResponsePolynomials& p, bool withEq,
                                                  Pack x) {
  using core::PolyAtJwFixed;
  const ComplexPack D = PolyAtJwFixed<5>(p.D, x);
  ComplexPack H = {Splat(1.0), Splat(0.0)};
  if (withEq) H = PackDivisor(PolyAtJwFixed<3>(p.E, x)).Divide({Splat(0.0), -(x * x * x)});
  const PackDivisor byD(D);
  return {D, H, byD, byD.Divide(PolyAtJwFixed<5>(p.N, x))};
}

}  // namespace

// Every value is computed as the model's formulas say, in their order: G =
// N/D, H = s³/E (exactly 1 without an equalizer), S = G·H, Z = RE·D/DM, the
// cone excursion from X/D·H and the vent or PR output from V/D·H, each level
// 20·log10 of its own magnitude.
SystemCurves EvaluateAt(const SystemSlot& slot, const core::AirConditions& air,
                        std::span<const double> frequencies) {
  using namespace core;
  constexpr double kReferencePressure = 2e-5;  // 20 µPa

  const DriverData& drv = slot.driver;
  const DriverDerived derived = ComputeDriverDerived(drv, air);
  const ResponsePolynomials p = BuildPolynomials(slot);
  const BoxKind kind = KindOf(slot);
  const bool withEq = EqOrderOf(slot) != 0;
  SystemCurves c;
  c.hasVentOrPR = kind != BoxKind::Closed;
  if (frequencies.empty()) return c;
  const GridPacks<Pack> f = PackedFrequencies(frequencies);

  const Pack RE = Splat(drv.RE);
  const Pack pressure = Splat(derived.PressurePerVolt);
  const Pack excursion = Splat(1000.0 * derived.ExcursionPerVolt);
  const Pack flow = Splat(kTwoPi * drv.fS * derived.DisplacementPerVolt);
  const double ventArea = VentArea(slot);

  GridPacks<ComplexPack> G, H, S, Z;
  GridPacks<Pack> absG, absH, absS, spl, absZ, excursionMm, ventOrPR;
  for (size_t j = 0; j < kGridPacks; ++j) {
    const Pack x = f[j] / Splat(drv.fS);
    const BoxSteps b = BoxStepsAt(p, withEq, x);
    const ComplexPack s = b.G * b.H;
    const ComplexPack xh = b.byD.Divide(PolyAtJwFixed<3>(p.X, x)) * b.H;
    // The equalizer drives the amplifier, so it never shapes the impedance.
    const ComplexPack z = PackDivisor(PolyAtJwFixed<5>(p.DM, x)).Divide(RE * b.D);
    G[j] = b.G;
    H[j] = b.H;
    S[j] = s;
    Z[j] = z;
    absG[j] = ComplexAbs(b.G);
    absH[j] = ComplexAbs(b.H);
    absS[j] = ComplexAbs(s);
    spl[j] = absS[j] * pressure / Splat(kReferencePressure);
    absZ[j] = ComplexAbs(z);
    excursionMm[j] = excursion * ComplexAbs(xh);
    if (c.hasVentOrPR) {
      const Pack U = flow * ComplexAbs(b.byD.Divide(PolyAtJwFixed<3>(p.V, x)) * b.H);
      ventOrPR[j] = kind == BoxKind::Vented ? VentAirSpeedPercent(U, ventArea, air.SoundSpeed)
                                            : PrExcursionMm(U, f[j], slot.PRArea);
    }
  }
  PhasesOf(G, c.boxPhase);
  PhasesOf(Z, c.impedancePhase);
  DecibelsOf(absG, c.boxMag);
  DecibelsOf(spl, c.splPerVolt);
  if (withEq) {
    PhasesOf(H, c.eqPhase);
    PhasesOf(S, c.systemPhase);
    DecibelsOf(absH, c.eqMag);
    DecibelsOf(absS, c.systemMag);
  } else {
    // H is exactly 1 at every point: its level and angle are those of 1.
    c.eqMag.fill(20.0 * Log10(ComplexAbs(kComplexOne)));
    c.eqPhase.fill(ComplexArg(kComplexOne) * 180.0 / std::numbers::pi);
    if (SameBits(S, G)) {
      // G·1 is G itself wherever no zero changes its sign and nothing is
      // infinite: then its curves are the box curves, bit for bit.
      c.systemMag = c.boxMag;
      c.systemPhase = c.boxPhase;
    } else {
      DecibelsOf(absS, c.systemMag);
      PhasesOf(S, c.systemPhase);
    }
  }
  Unpack(absZ, c.impedanceMag);
  Unpack(excursionMm, c.excursionPerVolt);
  if (c.hasVentOrPR) Unpack(ventOrPR, c.ventOrPRPerVolt);
  return c;
}

// EvaluateAt's steps to S and its angle only: where S has G's bits (no
// equalizer) EvaluateAt takes G's angle, which is then the same.
GridArray SystemPhaseAt(const SystemSlot& slot, std::span<const double> frequencies) {
  using namespace core;
  GridArray phase{};
  if (frequencies.empty()) return phase;
  const ResponsePolynomials p = BuildPolynomials(slot);
  const bool withEq = EqOrderOf(slot) != 0;
  const GridPacks<Pack> f = PackedFrequencies(frequencies);
  GridPacks<ComplexPack> S;
  for (size_t j = 0; j < kGridPacks; ++j) {
    const BoxSteps b = BoxStepsAt(p, withEq, f[j] / Splat(slot.driver.fS));
    S[j] = b.G * b.H;
  }
  PhasesOf(S, phase);
  return phase;
}

SystemCurves EvaluateSystem(const SystemSlot& slot, const core::AirConditions& air) {
  const core::GridArray& grid = core::FrequencyGrid();
  return EvaluateAt(slot, air, grid);
}

}  // namespace vortamen
