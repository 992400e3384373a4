// The response polynomials and the grid evaluation, checked against the
// analogous circuit of model_reference.h and against the closed forms of
// the lossless boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/air.h"
#include "core/driver.h"
#include "core/poly.h"
#include "tests/vortamen/model_reference.h"
#include "vortamen/model.h"

namespace vortamen {
namespace {

using reference::C;

// Value of a polynomial at s = jx. The coefficients run from the highest power down and n is the
// degree, so the six coefficients of D are passed with n = 5 and the last one is the constant
// term.
C At(std::span<const double> p, unsigned n, double x) {
  const core::ComplexValue v = core::PolyAtJw(p, n, x);
  return {v.re, v.im};
}

SystemSlot Lossless(SystemSlot s) {
  // 99999.0 is the smallest Q at which the reference circuit leaves the loss element out; a
  // slightly lower value would add a small loss and spoil the exact zeros expected of D below.
  s.QAS = s.QLS = s.QPS = 99999.0;
  return s;
}

// The loss Qs stay those of DefaultSystem unless the caller wraps the result in Lossless.
SystemSlot Vented(double VB, double fB) {
  SystemSlot s = DefaultSystem();
  s.BoxType = static_cast<uint8_t>(BoxKind::Vented);
  s.VB = VB;
  s.fB = fB;
  return s;
}

// fB, VP and QPS keep their default values although a closed box must not use them;
// ClosedBoxIgnoresVentAndPRData relies on that.
SystemSlot Closed(double VB) {
  SystemSlot s = DefaultSystem();
  s.BoxType = static_cast<uint8_t>(BoxKind::Closed);
  s.VB = VB;
  return s;
}

struct NamedSlot {
  std::string name;
  SystemSlot slot;
};

// Boxes of every kind, lossy and lossless, with and without equalizer.
std::vector<NamedSlot> Boxes() {
  // None of these boxes changes the default driver. CurvesFollowTheCircuitAndTheDriverConstants
  // depends on it, since it expects impedances with a fixed RE.
  std::vector<NamedSlot> v;
  v.push_back({"default PR", DefaultSystem()});
  SystemSlot pr = DefaultSystem();
  pr.QAS = 9.0;
  pr.QLS = 3.0;
  pr.QPS = 4.0;
  pr.VP = 11.0;
  pr.fP = 21.0;
  // The reference takes h from fB for a PR box too and does not read fP, so it is this value that
  // sets the tuning being compared.
  pr.fB = 35.0;
  v.push_back({"lossy PR", pr});
  v.push_back({"lossless PR", Lossless(DefaultSystem())});
  SystemSlot vented = Vented(50.0, 33.0);
  vented.QAS = 50.0;
  vented.QLS = 7.0;
  vented.QPS = 20.0;
  v.push_back({"lossy vented", vented});
  v.push_back({"lossless vented", Lossless(Vented(20.01, 40.0))});
  SystemSlot closed = Closed(15.0);
  closed.QAS = 20.0;
  closed.QLS = 10.0;
  v.push_back({"lossy closed", closed});
  v.push_back({"lossless closed", Lossless(Closed(28.3))});
  SystemSlot eq3 = vented;
  // The fields are the order, Cr1, Cr2 and Dmp.
  eq3.eq = {3, 25.0, 18.0, 0.7};
  v.push_back({"vented, order 3", eq3});
  SystemSlot eq2 = pr;
  eq2.eq = {2, 22.0, 30.0, 1.4142};
  v.push_back({"PR, order 2", eq2});
  SystemSlot eq1 = closed;
  // Order 1 uses Cr1 alone, so 99.0 and 9.0 would show up as an error in H if the model let them
  // in. The 22.0 of the order 2 box does the same for Cr1.
  eq1.eq = {1, 45.0, 99.0, 9.0};
  v.push_back({"closed, order 1", eq1});
  return v;
}

// The error is relative to b, so the reference value goes second. The floor avoids 0/0 when both
// are zero, while any real deviation from a zero reference still gives a huge result: 1e-12
// against 0 becomes 1e288.
double RelErr(C a, C b) {
  return std::abs(a - b) / std::max(std::abs(b), 1e-300);
}

// The polynomials share the denominator D, so a common factor in numerator and denominator cancels
// and only the quotients are compared with the circuit. x is the frequency divided by fS.
TEST(ModelPolynomials, AgreeWithTheAnalogousCircuit) {
  for (const NamedSlot& box : Boxes()) {
    const ResponsePolynomials p = BuildPolynomials(box.slot);
    for (double x : {0.25, 0.5, 0.8, 1.07, 1.3, 2.0, 4.0, 9.5}) {
      SCOPED_TRACE(box.name + " at x = " + std::to_string(x));
      const reference::Response r = reference::Evaluate(box.slot, x);
      const C D = At(p.D, 5, x);
      EXPECT_LT(RelErr(At(p.N, 5, x) / D, r.G), 1e-10);
      EXPECT_LT(RelErr(At(p.X, 3, x) / D, r.X), 1e-10);
      // D is the numerator here: the impedance ratio is (ZDT + ZB)/(ZDM + ZB), and D stands for
      // the driver branch with its full damping, DM for the one with 1/QMS only.
      EXPECT_LT(RelErr(D / At(p.DM, 5, x), r.Zratio), 1e-10);
      // The reference sets U to exactly zero for a closed box, where a relative error means
      // nothing.
      if (KindOf(box.slot) != BoxKind::Closed) {
        EXPECT_LT(RelErr(At(p.V, 3, x) / D, r.U), 1e-10);
      }
      const C s(0.0, x);
      // The numerator is s³ whatever the order, so E carries the spare powers of s. For order 1,
      // s/(s + a) is s³/(s³ + a·s²).
      EXPECT_LT(RelErr(s * s * s / At(p.E, 3, x), r.H), 1e-12);
    }
  }
}

TEST(ModelPolynomials, LosslessVentedBoxIsTheFourthOrderHighPass) {
  const SystemSlot slot = Lossless(Vented(20.01, 33.0));
  // 28.3, 40, 0.399 and 9.35 are the default driver's VAS, fS, QES and QMS. They give α ≈ 1.4143,
  // h = 0.825 and T ≈ 2.6132, hence D[2] ≈ 3.0949 and D[3] ≈ 1.7786. A change of the default
  // driver breaks these tests.
  const double alpha = 28.3 / 20.01, h = 33.0 / 40.0, T = 1 / 0.399 + 1 / 9.35;
  const ResponsePolynomials p = BuildPolynomials(slot);
  // The closing 0.0 makes D the fourth-order polynomial times s; N has the same factor, so the
  // quotient below is still the plain high-pass.
  const double expectedD[] = {1.0, T, 1.0 + alpha + h * h, T * h * h, h * h, 0.0};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(p.D[i], expectedD[i], 1e-12) << "D[" << i << "]";
  for (double x : {0.3, 0.7, 1.0, 2.5}) {
    const C s(0.0, x);
    const C closedForm = std::pow(s, 4) / (std::pow(s, 4) + T * std::pow(s, 3) +
                                           (1.0 + alpha + h * h) * s * s + T * h * h * s + h * h);
    EXPECT_LT(RelErr(At(p.N, 5, x) / At(p.D, 5, x), closedForm), 1e-12) << x;
  }
}

TEST(ModelPolynomials, LosslessClosedBoxIsTheSecondOrderHighPass) {
  const SystemSlot slot = Lossless(Closed(12.0));
  const double alpha = 28.3 / 12.0, T = 1 / 0.399 + 1 / 9.35;
  const ResponsePolynomials p = BuildPolynomials(slot);
  // Three trailing zeros mean a common factor s³ over the quadratic. Here α ≈ 2.3583, so D[2] ≈
  // 3.3583.
  const double expectedD[] = {1.0, T, 1.0 + alpha, 0.0, 0.0, 0.0};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(p.D[i], expectedD[i], 1e-12) << "D[" << i << "]";
  for (double x : {0.3, 1.0, 3.0}) {
    const C s(0.0, x);
    const C closedForm = s * s / (s * s + T * s + 1.0 + alpha);
    EXPECT_LT(RelErr(At(p.N, 5, x) / At(p.D, 5, x), closedForm), 1e-12) << x;
  }
}

TEST(ModelPolynomials, ClosedBoxIgnoresVentAndPRData) {
  SystemSlot a = Closed(15.0);
  a.QLS = 10.0;
  SystemSlot b = a;
  b.QPS = 3.0;
  b.fB = 77.0;
  b.VP = 1.0;
  b.PRArea = 5.0;
  const ResponsePolynomials pa = BuildPolynomials(a), pb = BuildPolynomials(b);
  // The comparison is exact: vent and PR data must not enter the arithmetic at all, not even as a
  // term that nearly cancels.
  EXPECT_EQ(pa.D, pb.D);
  EXPECT_EQ(pa.N, pb.N);
  EXPECT_EQ(pa.X, pb.X);
  // h = δ = 0: no s¹ or s⁰ terms, so D = s²·(cubic); with leakage gone, s³.
  EXPECT_EQ(pa.D[4], 0.0);
  EXPECT_EQ(pa.D[5], 0.0);
  // The cubic is (s² + T·s + 1)(s + 1/QLS) + α·s when only leakage is present, so its constant
  // term is 1/QLS = 1/10.
  EXPECT_NEAR(pa.D[3], 0.1, 1e-15);
  EXPECT_EQ(BuildPolynomials(Lossless(a)).D[3], 0.0);
}

TEST(FrequencyGrid, SixtyFivePointsLogSpacedFrom10To400Hz) {
  const GridArray& f = FrequencyGrid();
  EXPECT_EQ(f[0], 10.0);
  EXPECT_EQ(f[64], 400.0);
  // 64 steps cover the factor 40 from 10 to 400 Hz, about 1.0593 per step.
  const double ratio = std::pow(40.0, 1.0 / 64.0);
  for (size_t k = 1; k < 64; ++k) EXPECT_NEAR(f[k] / f[k - 1], ratio, 1e-12) << k;
  // The end point has to be exactly 400, so rounding gathered along the grid may show in this last
  // ratio; the tolerance is wider for it.
  EXPECT_NEAR(f[64] / f[63], ratio, 1e-9);
  EXPECT_NEAR(f[32], 10.0 * std::sqrt(40.0), 1e-9);
}

// Brings the difference of two phases into −180 to 180, so that curves a full turn apart count as
// equal. For 179 and −179, fmod leaves 358 and the result is −2. fmod stays strictly within ±360,
// so one correction is enough.
double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

double Deg(C z) {
  return std::arg(z) * 180.0 / std::numbers::pi;
}

TEST(EvaluateSystem, CurvesFollowTheCircuitAndTheDriverConstants) {
  const core::AirConditions air = core::DefaultAir();
  const GridArray& grid = FrequencyGrid();
  for (const NamedSlot& box : Boxes()) {
    const SystemCurves c = EvaluateSystem(box.slot, air);
    const core::DriverDerived dd = core::ComputeDriverDerived(box.slot.driver, air);
    const double fS = box.slot.driver.fS;
    EXPECT_EQ(c.hasVentOrPR, KindOf(box.slot) != BoxKind::Closed) << box.name;
    // Every fourth point still takes in both ends, 0 and 64.
    for (size_t k = 0; k < kGridPoints; k += 4) {
      SCOPED_TRACE(box.name + " at " + std::to_string(grid[k]) + " Hz");
      const reference::Response r = reference::Evaluate(box.slot, grid[k] / fS);
      const C S = r.G * r.H;
      EXPECT_NEAR(c.boxMag[k], 20 * std::log10(std::abs(r.G)), 1e-9);
      EXPECT_NEAR(AngleDiff(c.boxPhase[k], Deg(r.G)), 0.0, 1e-8);
      EXPECT_NEAR(c.eqMag[k], 20 * std::log10(std::abs(r.H)), 1e-9);
      EXPECT_NEAR(AngleDiff(c.eqPhase[k], Deg(r.H)), 0.0, 1e-8);
      EXPECT_NEAR(c.systemMag[k], 20 * std::log10(std::abs(S)), 1e-9);
      EXPECT_NEAR(AngleDiff(c.systemPhase[k], Deg(S)), 0.0, 1e-8);
      // 6.0 is the default driver's RE, since Zratio is the impedance divided by RE.
      EXPECT_NEAR(c.impedanceMag[k], 6.0 * std::abs(r.Zratio), 1e-9);
      EXPECT_NEAR(AngleDiff(c.impedancePhase[k], Deg(r.Zratio)), 0.0, 1e-8);
      // 2e-5 Pa is the usual reference pressure of sound levels in air.
      EXPECT_NEAR(c.splPerVolt[k], 20 * std::log10(std::abs(S) * dd.PressurePerVolt / 2e-5), 1e-9);
      EXPECT_NEAR(c.excursionPerVolt[k], 1000 * dd.ExcursionPerVolt * std::abs(r.X * r.H),
                  1e-9 * c.excursionPerVolt[k] + 1e-15);
      const double U = 2 * std::numbers::pi * fS * dd.DisplacementPerVolt * std::abs(r.U * r.H);
      double vent = 0.0;
      if (KindOf(box.slot) == BoxKind::Vented) {
        // The diameter is in cm, so dividing by 200 gives the radius in metres: 10 cm becomes 0.05
        // m. The curve is the air speed in percent of the speed of sound.
        const double area = std::numbers::pi * std::pow(box.slot.VentDiameter / 200.0, 2);
        vent = 100.0 * U / area / air.SoundSpeed;
      } else if (KindOf(box.slot) == BoxKind::PassiveRadiator) {
        const double area = box.slot.PRArea / 10000.0;
        // Dividing the volume velocity by 2πf gives the displaced volume, and by the area in m²
        // the excursion in metres, here turned into mm.
        vent = 1000.0 * U / (2 * std::numbers::pi * grid[k] * area);
      }
      // The absolute 1e-15 is what is left of the tolerance for a closed box, where vent stays 0.
      EXPECT_NEAR(c.ventOrPRPerVolt[k], vent, 1e-9 * vent + 1e-15);
    }
  }
}

TEST(EvaluateSystem, LosslessVentedBoxIsFlatAboveTuningAndNeedsNoEqualizer) {
  const SystemCurves c = EvaluateSystem(Lossless(Vented(20.01, 40.0)), core::DefaultAir());
  EXPECT_NEAR(c.boxMag[64], 0.0, 0.05);
  EXPECT_LT(std::fabs(c.boxMag[64]), std::fabs(c.boxMag[56]));
  // Without an equalizer H is exactly 1, so the system curves must equal the box curves bit for
  // bit.
  EXPECT_EQ(c.systemMag, c.boxMag);
  EXPECT_EQ(c.systemPhase, c.boxPhase);
  for (size_t k = 0; k < kGridPoints; ++k) {
    EXPECT_EQ(c.eqMag[k], 0.0);
    EXPECT_EQ(c.eqPhase[k], 0.0);
  }
}

TEST(EvaluateSystem, ClosedBoxHasNoVentCurve) {
  SystemSlot s = Closed(20.0);
  // A usable vent diameter is set so that the zero curve can only come from the box type.
  s.VentDiameter = 10.0;
  const SystemCurves c = EvaluateSystem(s, core::DefaultAir());
  EXPECT_FALSE(c.hasVentOrPR);
  for (double v : c.ventOrPRPerVolt) EXPECT_EQ(v, 0.0);
}

TEST(EvaluateSystem, NearlyInfiniteBaffleApproachesTheFreeAirDriver) {
  // α = 28.3/9999.99 is about 0.0028, not zero. The extra stiffness lowers the response by some
  // 0.018 dB at 10 Hz, which the 0.03 dB tolerance has to cover.
  const SystemSlot s = Lossless(Closed(9999.99));
  const SystemCurves c = EvaluateSystem(s, core::DefaultAir());
  const double T = 1 / 0.399 + 1 / 9.35;
  for (size_t k = 0; k < kGridPoints; ++k) {
    const C jx(0.0, FrequencyGrid()[k] / 40.0);
    const double freeAir = 20 * std::log10(std::abs(jx * jx / (jx * jx + T * jx + 1.0)));
    EXPECT_NEAR(c.boxMag[k], freeAir, 0.03) << k;
  }
}

TEST(EvaluateSystem, EqualizerCornersAtTheDriverResonance) {
  // fS on a grid point so that x = 1 exactly there.
  const size_t k = 24;
  SystemSlot s = DefaultSystem();
  s.driver.fS = FrequencyGrid()[k];
  struct Case {
    core::EqualizerData eq;
    double dB, degrees;
  };
  const double fS = s.driver.fS;
  // At s = j with the corner at fS, order 1 gives j/(1 + j), that is 1/√2 at 45°. Order 2 gives
  // j/Dmp, 1/√2 at 90° for Dmp = √2. Order 3 with Dmp = 1 multiplies j/(1 + j) by j, keeping 1/√2
  // and reaching 135°.
  for (const Case& c :
       {Case{{1, fS, 5.0, 3.0}, -3.0103, 45.0}, Case{{2, 5.0, fS, 1.41421356}, -3.0103, 90.0},
        Case{{3, fS, fS, 1.0}, -3.0103, 135.0}}) {
    s.eq = c.eq;
    const SystemCurves curves = EvaluateSystem(s, core::DefaultAir());
    EXPECT_NEAR(curves.eqMag[k], c.dB, 1e-4) << c.eq.EqOrder;
    EXPECT_NEAR(std::fabs(curves.eqPhase[k]), c.degrees, 1e-4) << c.eq.EqOrder;
    EXPECT_NEAR(curves.systemMag[k], curves.boxMag[k] + curves.eqMag[k], 1e-9);
  }
}

TEST(EvaluateSystem, EqualizerLeavesTheImpedanceAlone) {
  SystemSlot s = DefaultSystem();
  const SystemCurves plain = EvaluateSystem(s, core::DefaultAir());
  s.eq = {3, 30.0, 25.0, 0.5};
  const SystemCurves eq = EvaluateSystem(s, core::DefaultAir());
  EXPECT_EQ(eq.impedanceMag, plain.impedanceMag);
  EXPECT_EQ(eq.impedancePhase, plain.impedancePhase);
  // Point 0 is 10 Hz, below both corners, so the high-pass must reduce the excursion there.
  EXPECT_LT(eq.excursionPerVolt[0], plain.excursionPerVolt[0]);
}

TEST(EvaluateSystem, ImpedanceTendsToREAtHighFrequency) {
  SystemSlot s = Vented(30.0, 25.0);
  // A low fS puts 400 Hz at x = 20, where the mass term s dominates both halves of the impedance
  // ratio and it nears 1. Point 48, about 159 Hz, must still be farther from RE.
  s.driver.fS = 20.0;
  const SystemCurves c = EvaluateSystem(s, core::DefaultAir());
  const double RE = s.driver.RE;
  EXPECT_NEAR(c.impedanceMag[64], RE, 0.02 * RE);
  EXPECT_LT(std::fabs(c.impedanceMag[64] - RE), std::fabs(c.impedanceMag[48] - RE));
  // Well above resonance the voice coil is nearly resistive.
  EXPECT_LT(std::fabs(c.impedancePhase[64]), 10.0);
}

TEST(EvaluateSystem, VentedConeExcursionDipsAtTheTuning) {
  const size_t kB = 20;
  const double fB = FrequencyGrid()[kB];
  // Without losses the box compliance and the vent mass resonate at fB with unlimited impedance,
  // so the cone stands still there apart from rounding. Any loss would leave a finite dip and fail
  // the 1e-6 bound. fB is taken from the grid so that a point falls exactly on it.
  const SystemCurves c = EvaluateSystem(Lossless(Vented(40.0, fB)), core::DefaultAir());
  const auto first = c.excursionPerVolt.begin();
  // The search covers points 5 to 44, but the index is counted from the start of the curve, so it
  // compares directly with kB.
  const size_t kMin = static_cast<size_t>(std::min_element(first + 5, first + 45) - first);
  EXPECT_EQ(kMin, kB);
  EXPECT_LT(c.excursionPerVolt[kB], 1e-6 * c.excursionPerVolt[5]);
  EXPECT_GT(c.excursionPerVolt[kB + 8], 100 * c.excursionPerVolt[kB]);
}

}  // namespace
}  // namespace vortamen

namespace vortamen {
namespace {

TEST(EvaluateSystem, HighFrequencySPLMeetsTheDriverSensitivity) {
  // Far above the box tuning the system is the mass-controlled driver: 1 W
  // into RE gives Sns, so 1 V gives Sns − 10·log10(RE).
  SystemSlot s = Lossless(Vented(60.0, 25.0));
  // With fS at 15 Hz and the vent at 25 Hz, 400 Hz lies far enough above both for the 0.05 dB
  // tolerance.
  s.driver.fS = 15.0;
  s.driver.RE = 8.0;
  const core::AirConditions air = core::DefaultAir();
  const double Sns = core::ComputeDriverDerived(s.driver, air).Sns;
  const SystemCurves c = EvaluateSystem(s, air);
  // 1 V into 8 Ω is 1/8 W, about 9.03 dB below the 1 W level.
  EXPECT_NEAR(c.splPerVolt[64], Sns - 10.0 * std::log10(8.0), 0.05);
}

}  // namespace
}  // namespace vortamen
