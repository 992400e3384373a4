#include "vortamen/model.h"

#include <cmath>
#include <numbers>

#include "core/complex.h"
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

double Decibels(core::ComplexValue z) {
  return 20.0 * std::log10(core::ComplexAbs(z));
}
double Degrees(core::ComplexValue z) {
  return core::ComplexArg(z) * 180.0 / std::numbers::pi;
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

SystemCurves EvaluateSystem(const SystemSlot& slot, const core::AirConditions& air) {
  using namespace core;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  constexpr double kReferencePressure = 2e-5;  // 20 µPa

  const DriverData& drv = slot.driver;
  const DriverDerived derived = ComputeDriverDerived(drv, air);
  const ResponsePolynomials p = BuildPolynomials(slot);
  const BoxKind kind = KindOf(slot);
  const bool withEq = EqOrderOf(slot) != 0;
  const GridArray& grid = FrequencyGrid();

  SystemCurves c;
  c.hasVentOrPR = kind != BoxKind::Closed;
  const double ventArea = std::numbers::pi * slot.VentDiameter * slot.VentDiameter / 40000.0;
  // SPL per volt is the system magnitude plus the level of the driver's
  // pressure per volt in its mass-controlled band.
  const double splOffset = 20.0 * std::log10(derived.PressurePerVolt / kReferencePressure);

  for (size_t k = 0; k < kGridPoints; ++k) {
    const double f = grid[k];
    const double x = f / drv.fS;
    const ComplexValue D = PolyAtJw(p.D, 5, x);
    const ComplexValue DM = PolyAtJw(p.DM, 5, x);
    const ComplexValue N = PolyAtJw(p.N, 5, x);
    const ComplexValue X = PolyAtJw(p.X, 3, x);

    // Every box function shares the denominator D: one division serves
    // them all (a zero D gives zero, as a division by it would).
    const ComplexValue invD = ComplexRecip(D);
    const ComplexValue G = ComplexMul(N, invD);
    c.boxMag[k] = Decibels(G);
    c.boxPhase[k] = Degrees(G);

    // The equalizer is s³/E(s); without one it is exactly 1, and the
    // system curves are the box curves.
    ComplexValue H = kComplexOne;
    ComplexValue S = G;
    if (withEq) {
      H = EqResponse(p.E, x);
      S = ComplexMul(G, H);
      c.eqMag[k] = Decibels(H);
      c.eqPhase[k] = Degrees(H);
      c.systemMag[k] = c.boxMag[k] + c.eqMag[k];
      c.systemPhase[k] = Degrees(S);
    } else {
      c.eqMag[k] = 0.0;
      c.eqPhase[k] = 0.0;
      c.systemMag[k] = c.boxMag[k];
      c.systemPhase[k] = c.boxPhase[k];
    }
    c.splPerVolt[k] = c.systemMag[k] + splOffset;

    // The equalizer drives the amplifier, so it never shapes the impedance.
    const ComplexValue Z = ComplexScale(drv.RE, ComplexDiv(D, DM));
    c.impedanceMag[k] = ComplexAbs(Z);
    c.impedancePhase[k] = Degrees(Z);

    c.excursionPerVolt[k] =
        1000.0 * derived.ExcursionPerVolt * ComplexAbs(ComplexMul(ComplexMul(X, invD), H));

    if (c.hasVentOrPR) {
      const ComplexValue V = PolyAtJw(p.V, 3, x);
      const double U = kTwoPi * drv.fS * derived.DisplacementPerVolt *
                       ComplexAbs(ComplexMul(ComplexMul(V, invD), H));
      if (kind == BoxKind::Vented) {
        c.ventOrPRPerVolt[k] = 100.0 * U / ventArea / air.SoundSpeed;
      } else {
        // Peak displacement of a piston of area PRArea carrying the volume
        // velocity U at this frequency.
        c.ventOrPRPerVolt[k] = 1000.0 * U / (kTwoPi * f * slot.PRArea / 10000.0);
      }
    }
  }
  return c;
}

}  // namespace vortamen
