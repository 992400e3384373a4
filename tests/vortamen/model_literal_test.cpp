// The box model's curves against a plain evaluation of the model's formulas,
// one operation after another as they are written, compared bit for bit: any
// reordering, precomputed shortcut or fused operation in the model shows up
// as a changed last bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>

#include "core/air.h"
#include "core/driver.h"
#include "core/grid.h"
#include "tests/models/vortamen_systems.h"
#include "tests/support/plain_complex.h"
#include "vortamen/model.h"

namespace vortamen {
namespace {

// The complex arithmetic, written out on its own.
using plain::Abs;
using plain::Arg;
using plain::Cx;
using plain::Div;
using plain::Mul;
using plain::Sign;

// p(jx), highest power first, by Horner's rule in real arithmetic.
template <size_t n>
Cx Poly(const double (&a)[n + 1], double x) {
  double R = a[0], I = 0.0;
  for (size_t i = 1; i <= n; ++i) {
    const double nextR = a[i] - I * x;
    I = R * x;
    R = nextR;
  }
  return {R, I};
}
double Decibels(Cx z) {
  return 20.0 * std::log10(Abs(z));
}
double Degrees(Cx z) {
  // Multiplying before dividing is part of the expected result, since a precomputed 180/pi could
  // round differently.
  return Arg(z) * 180.0 / std::numbers::pi;
}

// Turns the slot into polynomial coefficients normalised to fS, then evaluates them at every grid
// frequency. The grouping of each expression decides its rounding, so regrouping a sum or product
// here can break the bit comparison even if the algebra stays equal.
SystemCurves Literal(const SystemSlot& slot, const core::AirConditions& air) {
  const core::DriverData& drv = slot.driver;
  const int type = slot.BoxType > 2 ? 2 : slot.BoxType;  // 0 PR, 1 vented, 2 closed
  const unsigned order = slot.eq.EqOrder > 3 ? 3 : slot.eq.EqOrder;
  const double alpha = drv.VAS / slot.VB;
  // A closed box has h = 0 and only a PR has a nonzero delta, so one set of formulas serves all
  // three types.
  const double h = type == 2 ? 0.0 : slot.fB / drv.fS;
  const double delta = type == 0 ? slot.VB / slot.VP : 0.0;
  // A stored Q of 99999 or more counts as infinite and contributes an exact 0, not a small loss of
  // about 0.00001.
  const auto recip = [](double q) { return q >= 99999.0 ? 0.0 : 1.0 / q; };
  const double A = recip(slot.QAS), L = recip(slot.QLS);
  const double P = type == 2 ? 0.0 : recip(slot.QPS);
  const double T = 1.0 / drv.QES + 1.0 / drv.QMS;
  const double M = 1.0 / drv.QMS;
  double a = 0.0, b = 0.0, d = 0.0;
  // Unused corners stay 0, which lets one cubic serve every order: order 1 leaves Ec = {1, a, 0,
  // 0} and order 2 leaves {1, d*b, b*b, 0}.
  if (order == 1 || order == 3) a = slot.eq.Cr1 / drv.fS;
  if (order == 2 || order == 3) {
    b = slot.eq.Cr2 / drv.fS;
    d = slot.eq.Dmp;
  }

  const double h2 = h * h;
  const double X1 = A + P + A * L * P;
  const double X2 = A * L + 1.0;
  const double X3 = L * P + 1.0;
  const double Y = delta * h2;
  // The same denominator is needed twice: with T, the electrical and mechanical damping together,
  // for the responses, and with M, the mechanical part alone, for the impedance, which is RE * D /
  // DM.
  const auto denominator = [&](double T_, double(&c)[6]) {
    c[0] = (delta + 1.0) * X2;
    c[1] = (delta + 1.0) * (A * alpha + L + T_ * X2) + h2 * X1;
    c[2] = delta * ((h2 + 1.0) * X2 + alpha + L * T_) + alpha + X2 + L * T_ +
           h2 * (A * alpha * P + X3 + T_ * X1);
    c[3] = delta * ((A * alpha + T_ * X2 + L) * h2 + L) + L + h2 * (P * alpha + T_ * X3 + X1);
    c[4] = Y * (L * T_ + alpha + X2) + h2 * X3;
    c[5] = Y * L;
  };
  double Dc[6], DMc[6];
  denominator(T, Dc);
  denominator(M, DMc);
  // N has the degree of D for every type. For a vented box the last coefficient of both is 0, for
  // a closed box the last two, so they share a factor jx or (jx)^2 that the division cancels.
  const double Nc[6] = {delta + 1.0, P * h2, delta * h2, 0.0, 0.0, 0.0};
  const double Ec[4] = {1.0, a + d * b, a * d * b + b * b, a * (b * b)};
  const double Xc[4] = {(delta + 1.0) * X2, h2 * X1 + (delta + 1.0) * L, (delta * X2 + X3) * h2,
                        Y * L};
  const double Vc[4] = {A * h2, h2, 0.0, 0.0};

  const core::DriverDerived k = core::ComputeDriverDerived(drv, air);
  SystemCurves c;
  c.hasVentOrPR = type != 2;
  for (size_t i = 0; i < core::kGridPoints; ++i) {
    const double f = core::FrequencyGrid()[i];
    const double x = f / drv.fS;
    const Cx D = Poly<5>(Dc, x), DM = Poly<5>(DMc, x), N = Poly<5>(Nc, x);
    const Cx X = Poly<3>(Xc, x), V = Poly<3>(Vc, x), E = Poly<3>(Ec, x);
    // The numerator is (jx)^3 = -j*x^3. Order 0 takes an exact 1 instead of a quotient.
    const Cx H = order == 0 ? Cx{1.0, 0.0} : Div(Cx{0.0, -(x * x * x)}, E);
    const Cx G = Div(N, D);
    const Cx S = Mul(G, H);
    c.boxMag[i] = Decibels(G);
    c.boxPhase[i] = Degrees(G);
    c.eqMag[i] = Decibels(H);
    c.eqPhase[i] = Degrees(H);
    c.systemMag[i] = Decibels(S);
    c.systemPhase[i] = Degrees(S);
    c.splPerVolt[i] = 20.0 * std::log10(Abs(S) * k.PressurePerVolt / 2e-5);
    const Cx Z = Div(Cx{drv.RE * D.re, drv.RE * D.im}, DM);
    c.impedanceMag[i] = Abs(Z);
    c.impedancePhase[i] = Degrees(Z);
    c.excursionPerVolt[i] = 1000.0 * k.ExcursionPerVolt * Abs(Mul(Div(X, D), H));
    // A closed box leaves ventOrPRPerVolt unwritten, yet CountDifferentBits still compares it.
    if (type != 2) {
      const double U =
          2.0 * std::numbers::pi * drv.fS * k.DisplacementPerVolt * Abs(Mul(Div(V, D), H));
      if (type == 1) {
        // The 40000 combines the 4 of pi*d*d/4 with the 10000 that also scales PRArea: a diameter
        // of 10 gives 0.00785, as an area of 78.5 would.
        c.ventOrPRPerVolt[i] =
            100.0 * U / (std::numbers::pi * (slot.VentDiameter * slot.VentDiameter) / 40000.0) /
            air.SoundSpeed;
      } else {
        c.ventOrPRPerVolt[i] = 1000.0 * U / (2.0 * std::numbers::pi * f * slot.PRArea / 10000.0);
      }
    }
  }
  return c;
}

// Pointers to members let one loop visit all the curves; a curve is compared only if it is listed
// in kCurves.
struct NamedCurve {
  const char* name;
  core::GridArray SystemCurves::*values;
};
constexpr NamedCurve kCurves[] = {
    {"box magnitude", &SystemCurves::boxMag},
    {"box phase", &SystemCurves::boxPhase},
    {"equalizer magnitude", &SystemCurves::eqMag},
    {"equalizer phase", &SystemCurves::eqPhase},
    {"system magnitude", &SystemCurves::systemMag},
    {"system phase", &SystemCurves::systemPhase},
    {"impedance magnitude", &SystemCurves::impedanceMag},
    {"impedance phase", &SystemCurves::impedancePhase},
    {"SPL per volt", &SystemCurves::splPerVolt},
    {"excursion per volt", &SystemCurves::excursionPerVolt},
    {"vent or PR per volt", &SystemCurves::ventOrPRPerVolt},
};

// The number of values of `got` whose bits differ from `want`, naming the
// first of them. Any NaN equals any other: which NaN an operation on NaNs
// gives depends on the order of its operands, which addition and
// multiplication leave to the compiler.
int CountDifferentBits(const SystemCurves& got, const SystemCurves& want, std::string& first) {
  int differing = 0;
  for (const NamedCurve& curve : kCurves) {
    for (size_t i = 0; i < core::kGridPoints; ++i) {
      const double g = (got.*curve.values)[i], w = (want.*curve.values)[i];
      // Comparing bits is stricter than ==, which would accept 0.0 for -0.0.
      if (std::bit_cast<uint64_t>(g) == std::bit_cast<uint64_t>(w)) continue;
      if (std::isnan(g) && std::isnan(w)) continue;
      // Only the first difference is described, in hexadecimal so that a changed last bit is
      // visible; without any, first stays untouched.
      if (differing++ == 0) {
        std::ostringstream text;
        text << curve.name << " at point " << i << ": " << std::hexfloat << g << " instead of "
             << w;
        first = text.str();
      }
    }
  }
  return differing;
}

TEST(EvaluateSystemLiteral, EveryCurveHasTheBitsOfThePlainEvaluation) {
  // The fixed seed repeats the same systems on every run, so the number in a failure message
  // identifies one.
  models_test::RandomValues random(20261223);
  const core::AirConditions air = core::DefaultAir();
  int systems[3][4] = {};  // by box type (PR, vented, closed) and worked order
  for (int n = 0; n < 4000; ++n) {
    const SystemSlot slot = models_test::RandomBoxSystem(random);
    const int type = slot.BoxType > 2 ? 2 : slot.BoxType;
    ++systems[type][slot.eq.EqOrder > 3 ? 3 : slot.eq.EqOrder];
    std::string first;
    const int differing = CountDifferentBits(EvaluateSystem(slot, air), Literal(slot, air), first);
    ASSERT_EQ(differing, 0) << "system " << n << ", type " << type << ", order " << slot.eq.EqOrder
                            << ": " << first;
  }
  // Guards the coverage of the random systems: 4000 spread over 12 pairs of type and order average
  // 333, and each pair must exceed 100.
  for (int type = 0; type < 3; ++type) {
    for (int order = 0; order < 4; ++order) EXPECT_GT(systems[type][order], 100);
  }
}

// Where the systems are degenerate (a zero Q, a zero volume, a zero fS) the
// curves are NaN or infinite, and still exactly those of the formulas.
TEST(EvaluateSystemLiteral, DegenerateSystemsKeepThePlainEvaluationsBits) {
  struct Case {
    const char* name;
    void (*change)(SystemSlot&);
  };
  const Case cases[] = {
      {"QES 0", [](SystemSlot& s) { s.driver.QES = 0.0; }},
      {"QMS 0", [](SystemSlot& s) { s.driver.QMS = 0.0; }},
      {"VB 0", [](SystemSlot& s) { s.VB = 0.0; }},
      {"VP 0", [](SystemSlot& s) { s.VP = 0.0; }},
      {"fB 0, vented", [](SystemSlot& s) { s.BoxType = 1, s.fB = 0.0; }},
      {"vent diameter 0", [](SystemSlot& s) { s.BoxType = 1, s.VentDiameter = 0.0; }},
      {"PR area 0", [](SystemSlot& s) { s.PRArea = 0.0; }},
      {"Dmp 0 at a grid point",
       [](SystemSlot& s) {
         // With d = 0 and order 2, E is jx*(b*b - x*x), which vanishes where f equals Cr2. At fS
         // 40, b is 10 and the terms are 1000 - 1000.
         s.eq = {2, 20.0, 400.0, 0.0};
       }},
      {"Cr1 0, order 3",
       [](SystemSlot& s) {
         // Here a is 0 although the order uses it, so E loses its constant term and equals that of
         // order 2.
         s.eq = {3, 0.0, 30.0, 1.0};
       }},
      {"RE 0", [](SystemSlot& s) { s.driver.RE = 0.0; }},
      {"VAS huge", [](SystemSlot& s) { s.driver.VAS = 1e300; }},
  };
  const core::AirConditions air = core::DefaultAir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot slot = DefaultSystem();
    // Set before the change, so that cases which leave eq alone still run through a full
    // third-order equalizer.
    slot.eq = {3, 25.0, 30.0, 1.0};
    c.change(slot);
    std::string first;
    EXPECT_EQ(CountDifferentBits(EvaluateSystem(slot, air), Literal(slot, air), first), 0) << first;
  }
}

}  // namespace
}  // namespace vortamen
