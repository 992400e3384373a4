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

// The points are worked in steps, each step for all points before the next
// (core/complex_lanes.h), so the divisions and library calls of different
// points overlap and the arithmetic runs several points per instruction.
using core::AbsOnLanes;
using core::ComplexLanes;
using core::DivisorLanes;
using core::kLanes;
using core::Lanes;
using core::MulOnLanes;
using core::PolyOnLanes;

// 20·log10 of a magnitude, dB.
void DecibelsOf(const Lanes& magnitude, GridArray& out) {
  for (size_t k = 0; k < kGridPoints; ++k) out[k] = 20.0 * std::log10(magnitude[k]);
}

// arg·180/π, degrees.
void DegreesOf(const ComplexLanes& z, GridArray& out) {
  for (size_t k = 0; k < kGridPoints; ++k)
    out[k] = core::ComplexArg(z[k]) * 180.0 / std::numbers::pi;
}

bool SameBits(const ComplexLanes& a, const ComplexLanes& b) {
  for (size_t k = 0; k < kGridPoints; ++k) {
    if (std::bit_cast<uint64_t>(a.re[k]) != std::bit_cast<uint64_t>(b.re[k]) ||
        std::bit_cast<uint64_t>(a.im[k]) != std::bit_cast<uint64_t>(b.im[k]))
      return false;
  }
  return true;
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
  GridArray grid{};
  for (size_t k = 0; k < kGridPoints; ++k) grid[k] = frequencies[std::min(k, n - 1)];

  Lanes x;
  for (size_t k = 0; k < kLanes; ++k) x[k] = grid[std::min(k, kGridPoints - 1)] / drv.fS;

  const ComplexLanes D = PolyOnLanes<5>(p.D, x);
  const ComplexLanes DM = PolyOnLanes<5>(p.DM, x);
  const ComplexLanes N = PolyOnLanes<5>(p.N, x);
  const ComplexLanes X = PolyOnLanes<3>(p.X, x);
  ComplexLanes H;
  if (withEq) {
    const ComplexLanes E = PolyOnLanes<3>(p.E, x);
    ComplexLanes cube;
    for (size_t k = 0; k < kLanes; ++k) cube.Set(k, MakeComplex(0.0, -(x[k] * x[k] * x[k])));
    H = DivisorLanes(E).Divide(cube);
  } else {
    H.re.fill(1.0);
    H.im.fill(0.0);
  }

  const DivisorLanes byD(D);
  const ComplexLanes G = byD.Divide(N);
  const ComplexLanes S = MulOnLanes(G, H);
  const ComplexLanes XH = MulOnLanes(byD.Divide(X), H);

  // The equalizer drives the amplifier, so it never shapes the impedance.
  ComplexLanes RD;
  for (size_t k = 0; k < kLanes; ++k) RD.Set(k, ComplexScale(drv.RE, D[k]));
  const ComplexLanes Z = DivisorLanes(DM).Divide(RD);

  const Lanes absG = AbsOnLanes(G), absS = AbsOnLanes(S), absZ = AbsOnLanes(Z);
  const Lanes absXH = AbsOnLanes(XH);
  Lanes spl;
  for (size_t k = 0; k < kLanes; ++k)
    spl[k] = absS[k] * derived.PressurePerVolt / kReferencePressure;

  DecibelsOf(absG, c.boxMag);
  DegreesOf(G, c.boxPhase);
  if (withEq) {
    DecibelsOf(AbsOnLanes(H), c.eqMag);
    DegreesOf(H, c.eqPhase);
  } else {
    // H is exactly 1 at every point: its level and angle are those of 1.
    c.eqMag.fill(20.0 * std::log10(ComplexAbs(kComplexOne)));
    c.eqPhase.fill(ComplexArg(kComplexOne) * 180.0 / std::numbers::pi);
  }
  if (!withEq && SameBits(S, G)) {
    // G·1 is G itself wherever no zero changes its sign and nothing is
    // infinite: then its curves are the box curves, bit for bit.
    c.systemMag = c.boxMag;
    c.systemPhase = c.boxPhase;
  } else {
    DecibelsOf(absS, c.systemMag);
    DegreesOf(S, c.systemPhase);
  }
  DecibelsOf(spl, c.splPerVolt);
  for (size_t k = 0; k < kGridPoints; ++k) {
    c.impedanceMag[k] = absZ[k];
    c.excursionPerVolt[k] = 1000.0 * derived.ExcursionPerVolt * absXH[k];
  }
  DegreesOf(Z, c.impedancePhase);

  if (c.hasVentOrPR) {
    const Lanes absVH = AbsOnLanes(MulOnLanes(byD.Divide(PolyOnLanes<3>(p.V, x)), H));
    const double ventArea = std::numbers::pi * (slot.VentDiameter * slot.VentDiameter) / 40000.0;
    for (size_t k = 0; k < kGridPoints; ++k) {
      const double U = kTwoPi * drv.fS * derived.DisplacementPerVolt * absVH[k];
      if (kind == BoxKind::Vented) {
        c.ventOrPRPerVolt[k] = 100.0 * U / ventArea / air.SoundSpeed;
      } else {
        // Peak displacement of a piston of area PRArea carrying the volume
        // velocity U at this frequency.
        c.ventOrPRPerVolt[k] = 1000.0 * U / (kTwoPi * grid[k] * slot.PRArea / 10000.0);
      }
    }
  }
  return c;
}

SystemCurves EvaluateSystem(const SystemSlot& slot, const core::AirConditions& air) {
  const core::GridArray& grid = core::FrequencyGrid();
  return EvaluateAt(slot, air, grid);
}

}  // namespace vortamen
