// The transmission-line model's curves against a plain evaluation of its
// formulas, one operation after another as they are written, compared bit
// for bit: any reordering, precomputed shortcut, shared intermediate or
// fused operation in the model shows up as a changed last bit. sinh and cosh
// are taken here each on its own, as the complex sine and cosine of jz, so a
// model that shares their exponentials must give the same bits as the two.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>

#include "core/air.h"
#include "core/driver.h"
#include "core/grid.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "tests/models/random_values.h"
#include "tests/morvelin/model_support.h"
#include "tests/support/plain_complex.h"

namespace morvelin {
namespace {

// The complex arithmetic, written out on its own.
using plain::Abs;
using plain::Add;
using plain::Arg;
using plain::Cx;
using plain::Div;
using plain::Mul;
using plain::Scale;
using plain::Sign;
using plain::Sub;

constexpr Cx kOne{1.0, 0.0};
constexpr Cx kJ{0.0, 1.0};

Cx Sqrt(Cx z) {
  const double m = std::sqrt(Abs(z));
  const double theta = Arg(z) / 2.0;
  return {m * std::cos(theta), m * std::sin(theta)};
}
Cx Exp(Cx z) {
  const double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}
Cx Sin(Cx z) {
  return Div(Sub(Exp(Mul(z, kJ)), Exp(Div(z, kJ))), Cx{0.0, 2.0});
}
Cx Cos(Cx z) {
  return Div(Add(Exp(Mul(z, kJ)), Exp(Div(z, kJ))), Cx{2.0, 0.0});
}
Cx Sinh(Cx z) {
  return Div(Sin(Mul(kJ, z)), kJ);
}
Cx Cosh(Cx z) {
  return Cos(Mul(kJ, z));
}
double Decibels(Cx z) {
  const double a = Abs(z);
  if (a <= 0.0) return -1.7976931348623157e308;
  return 20.0 * std::log10(a);
}
double Degrees(Cx z) {
  return Arg(z) * (180.0 / std::numbers::pi);
}

SystemCurves Literal(const SystemSlot& s, const core::AirConditions& air) {
  // The constants, in the order of their definitions.
  const double rhop = s.PackingDensity;
  double lambda = 0.0, tau = 0.0;
  if (rhop > 0.0) {
    lambda = s.DragA * 1.81e-5 * std::pow(rhop / s.rhof, s.DragExp) /
             (s.FiberDiameter * s.FiberDiameter);
    tau = rhop / lambda;
  }
  const double rhoL = s.rhoL, cL = s.cL, F = s.Flare, L = s.LineLength;
  const double delta = rhop / rhoL + 1.0;
  const double sqrtF = std::sqrt(F);
  const double ZL = rhoL * (cL * cL) * sqrtF / s.S0;
  const double m = -std::log(F) / (2.0 * L);
  const Cx m2{m * m, 0.0};
  const double RE = s.driver.RE, Bl = s.Bl, fS = s.driver.fS;
  const double Sd = s.driver.SD / 10000.0;
  const double k1 = RE * Sd / Bl, k2 = Sd / Bl, k3 = RE / (Bl * Sd), k4 = 1.0 / (Bl * Sd),
               k5 = Bl / Sd, k6 = RE * s.MMS / (Bl * Sd);
  const unsigned type = s.passive.PassiveType > 3 ? 3 : s.passive.PassiveType;
  const double Ceq = s.passive.C;
  const double Le = type == 1 || type == 3 ? s.passive.L : 0.0;
  const double Ke = (type == 2 || type == 3) && Ceq > 0.0 ? 1.0 / Ceq : 0.0;
  const unsigned order = s.eq.EqOrder > 3 ? 3 : s.eq.EqOrder;
  const double w1 = order == 1 || order == 3 ? s.eq.Cr1 / fS : 0.0;
  const double w2 = order >= 2 ? s.eq.Cr2 / fS : 0.0;
  const double Dmp = order >= 2 ? s.eq.Dmp : 0.0;
  const double e1 = w2 * Dmp + w1, e2 = w1 * Dmp * w2 + w2 * w2, e3 = w1 * (w2 * w2);
  const double stiffness = air.AirDensity * (air.SoundSpeed * air.SoundSpeed);
  const double splScale = air.AirDensity / (k6 * 6.283185307179585 * 2e-5);

  SystemCurves c;
  for (size_t i = 0; i < core::kGridPoints; ++i) {
    const double f = core::FrequencyGrid()[i];
    const double w = 6.283185307179585 * f;
    const Cx jw{0.0, w};
    // The line.
    const double q = w / cL;
    const Cx K = Div(Scale(-(q * q), Cx{delta, w * tau}), Cx{1.0, w * tau});
    const Cx Gamma = Sqrt(Add(m2, K));
    const Cx GL = Scale(L, Gamma);
    const Cx sh = Sinh(GL), ch = Cosh(GL);
    Cx X, Y;
    if (Abs(GL) < 1e-3) {
      // sinh(ΓL)/Γ = L·(1 + z²/6 + z⁴/120 + z⁶/5040), z = ΓL.
      const Cx z2 = Mul(GL, GL);
      Cx series = Scale(1.0 / 5040.0, z2);
      series = Mul(Add(series, Cx{1.0 / 120.0, 0.0}), z2);
      series = Mul(Add(series, Cx{1.0 / 6.0, 0.0}), z2);
      series = Scale(L, Add(series, kOne));
      X = Div(Mul(Scale(ZL, K), series), jw);
      Y = Scale(sqrtF, Add(ch, Scale(m, series)));
    } else {
      X = Div(Mul(Scale(ZL, Div(K, Gamma)), sh), jw);
      Y = Scale(sqrtF, Add(ch, Div(Scale(m, sh), Gamma)));
    }
    const Cx W = Add(Y, Div(Scale(s.CouplingVolume, Mul(X, jw)), Cx{stiffness, 0.0}));
    // The driver.
    const Cx Pn = Div(X, Sub(W, kOne));
    const Cx Qn = Div(W, Sub(W, kOne));
    const Cx Zeq{0.0, w * Le - Ke / w};
    const Cx Zm{s.RMS, w * s.MMS - 1.0 / (w * s.CMS)};
    const Cx a11 = Add(Cx{k1, 0.0}, Scale(k2, Zeq));
    const Cx a12 = Add(Cx{k5, 0.0}, Mul(Add(Cx{k3, 0.0}, Scale(k4, Zeq)), Zm));
    const double a21 = k2;
    const Cx a22 = Scale(k4, Zm);
    const Cx D = Add(Mul(a11, Pn), Mul(a12, Qn));
    const Cx E = Add(Scale(a21, Pn), Mul(a22, Qn));
    const Cx U = Div(kOne, D);
    const Cx Zin = Div(D, E);
    const Cx Uc = Mul(Qn, U);
    const Cx Ue = Sub(U, Mul(Qn, U));
    // The curves.
    const Cx H = Mul(Scale(k6, jw), U);
    Cx Heq = kOne;
    if (order != 0) {
      // (jx)³ / E(jx), E by Horner's rule in real arithmetic.
      const double x = f / fS;
      double R = 1.0, I = 0.0;
      for (const double a : {e1, e2, e3}) {
        const double nextR = a - I * x;
        I = R * x;
        R = nextR;
      }
      Heq = Div(Cx{0.0, -(x * x * x)}, Cx{R, I});
    }
    c.values[kLineMag][i] = Decibels(H);
    c.values[kLinePhase][i] = Degrees(H);
    c.values[kEqMag][i] = Decibels(Heq);
    c.values[kEqPhase][i] = Degrees(Heq);
    c.values[kTotalMag][i] = Decibels(Mul(H, Heq));
    c.values[kTotalPhase][i] = Degrees(Mul(H, Heq));
    c.values[kImpedanceMag][i] = Abs(Zin);
    c.values[kImpedancePhase][i] = Degrees(Zin);
    c.splPerVolt[i] = Decibels(Mul(Scale(splScale, H), Heq));
    c.excursionPerVolt[i] = Abs(Div(Mul(Heq, Uc), Cx{0.0, w * Sd})) * 1000.0;
    c.exitSpeedPerVolt[i] = Abs(Mul(Heq, Ue)) * F / (s.S0 * cL) * 100.0;
  }
  return c;
}

constexpr const char* kCurveNames[] = {
    "line magnitude",  "line phase",         "equalizer magnitude", "equalizer phase",
    "total magnitude", "total phase",        "impedance magnitude", "impedance phase",
    "SPL per volt",    "excursion per volt", "exit speed per volt",
};

const CurveValues& CurveOf(const SystemCurves& c, size_t i) {
  if (i < kPixelCurveCount) return c.values[i];
  const CurveValues* values[] = {&c.splPerVolt, &c.excursionPerVolt, &c.exitSpeedPerVolt};
  return *values[i - kPixelCurveCount];
}

// The number of values of `got` whose bits differ from `want`, naming the
// first of them. Any NaN equals any other: which NaN an operation on NaNs
// gives depends on the order of its operands, which addition and
// multiplication leave to the compiler.
int CountDifferentBits(const SystemCurves& got, const SystemCurves& want, std::string& first) {
  int differing = 0;
  for (size_t curve = 0; curve < std::size(kCurveNames); ++curve) {
    for (size_t i = 0; i < core::kGridPoints; ++i) {
      const double g = CurveOf(got, curve)[i], w = CurveOf(want, curve)[i];
      if (std::bit_cast<uint64_t>(g) == std::bit_cast<uint64_t>(w)) continue;
      if (std::isnan(g) && std::isnan(w)) continue;
      if (differing++ == 0) {
        std::ostringstream text;
        text << kCurveNames[curve] << " at point " << i << ": " << std::hexfloat << g
             << " instead of " << w;
        first = text.str();
      }
    }
  }
  return differing;
}

using testing::Displayed;

// The kinds of system the random ones cover, each drawn evenly.
enum Filling { kEmpty, kFilled, kFillings };
enum Taper { kUniform, kNarrowing, kWidening, kAtCutOff, kTapers };

// A random system of the given kind. kAtCutOff is an empty line flared so
// that one grid frequency lies at (or within a few bits of) its cut-off
// cL·|m|, where Γ vanishes and sinh(ΓL)/Γ comes from its series.
SystemSlot RandomLineSystem(models_test::RandomValues& r, Filling filling, Taper taper,
                            const core::AirConditions& air) {
  SystemSlot s = kDefaultSystem;
  s.driver.RE = r.Real(3.0, 8.0);
  s.driver.fS = r.Real(18.0, 60.0);
  s.driver.VAS = r.Real(20.0, 150.0);
  s.driver.QES = r.Real(0.25, 0.9);
  s.driver.QMS = r.Real(1.5, 10.0);
  s.driver.SD = r.Real(120.0, 600.0);
  s.LineLength = r.Real(0.6, 3.0);
  s.S0 = r.Real(0.008, 0.05);
  s.cL = r.Real(250.0, 343.0);
  s.Porosity = r.Real(0.9, 1.0);
  s.CouplingVolume = r.Below(2) == 0 ? 0.0 : r.Real(0.0005, 0.01);
  s.PackingDensity = filling == kEmpty || taper == kAtCutOff ? 0.0 : r.Real(2.0, 16.0);
  s.FiberDiameter = r.Real(0.00001, 0.00005);
  s.rhof = r.Real(800.0, 1500.0);
  s.DragA = r.Real(10.0, 40.0);
  s.DragExp = r.Real(1.0, 2.0);
  switch (taper) {
    case kUniform:
      s.Flare = 1.0;
      break;
    case kNarrowing:
      s.Flare = r.Real(1.05, 6.0);
      break;
    case kWidening:
      s.Flare = r.Real(0.2, 0.95);
      break;
    default: {
      // cL·|m| = ω at a grid point: F = exp(±2L·ω/cL), then cL nudged a
      // few bits so that (ω/cL)² meets m² as closely as doubles allow.
      const double w = kTwoPi * core::FrequencyGrid()[r.Below(core::kGridPoints)];
      s.Flare = std::exp((r.Below(2) == 0 ? 2.0 : -2.0) * s.LineLength * w / s.cL);
      const double m = -std::log(s.Flare) / (2.0 * s.LineLength);
      s.cL = w / std::fabs(m);
      for (int step = 0; step < 8 && (w / s.cL) * (w / s.cL) != m * m; ++step)
        s.cL = std::nextafter(s.cL, (w / s.cL) * (w / s.cL) > m * m ? 1e9 : 0.0);
      break;
    }
  }
  s.eq = {static_cast<uint16_t>(r.Below(4)), r.Real(10.0, 60.0), r.Real(10.0, 60.0),
          r.Real(0.3, 2.0)};
  s.passive = {static_cast<uint8_t>(r.Below(4)), r.Real(0.0005, 0.01), r.Real(0.00005, 0.002), 0.0};
  return Displayed(s, air);
}

TEST(LineModelLiteral, EveryCurveHasTheBitsOfThePlainEvaluation) {
  models_test::RandomValues random(20261224);
  const core::AirConditions air = core::MorvelinDefaultAir();
  int byKind[kFillings][kTapers] = {};
  int byEqualizers[4][4] = {};  // by passive type and active order
  int withCoupling = 0;
  for (int n = 0; n < 4000; ++n) {
    const Filling filling = static_cast<Filling>(n % kFillings);
    const Taper taper = static_cast<Taper>(n / kFillings % kTapers);
    const SystemSlot slot = RandomLineSystem(random, filling, taper, air);
    const LineModel model = SetupLineModel(slot, air);
    ASSERT_TRUE(model.valid) << "system " << n;
    ++byKind[slot.PackingDensity > 0.0][taper];
    ++byEqualizers[slot.passive.PassiveType][slot.eq.EqOrder];
    withCoupling += slot.CouplingVolume > 0.0;
    std::string first;
    const int differing = CountDifferentBits(ComputeSystemCurves(model), Literal(slot, air), first);
    ASSERT_EQ(differing, 0) << "system " << n << " (filling " << filling << ", taper " << taper
                            << ", passive " << int{slot.passive.PassiveType} << ", order "
                            << slot.eq.EqOrder << "): " << first;
  }
  for (int taper = 0; taper < kAtCutOff; ++taper) {
    EXPECT_GT(byKind[kEmpty][taper], 300);
    EXPECT_GT(byKind[kFilled][taper], 300);
  }
  EXPECT_GT(byKind[kEmpty][kAtCutOff], 600);
  for (const auto& row : byEqualizers)
    for (const int count : row) EXPECT_GT(count, 150);
  EXPECT_GT(withCoupling, 1500);
}

// The systems whose line lies at its cut-off at a grid point reach the
// series of sinh(ΓL)/Γ (|ΓL| below 1e-3) at that point, some with Γ exactly
// zero: the test above covers that branch and not only the exponential form.
TEST(LineModelLiteral, CutOffSystemsReachTheSeriesAndAZeroGamma) {
  models_test::RandomValues random(7);
  const core::AirConditions air = core::MorvelinDefaultAir();
  int inSeries = 0, zeroGamma = 0;
  for (int n = 0; n < 200; ++n) {
    const SystemSlot slot = RandomLineSystem(random, kEmpty, kAtCutOff, air);
    const LineModel model = SetupLineModel(slot, air);
    bool series = false, zero = false;
    for (const double f : core::FrequencyGrid()) {
      const LineTerms t = ComputeLineTerms(model, kTwoPi * f);
      series = series || core::ComplexAbs(t.Gamma) * model.L < 1e-3;
      zero = zero || (t.Gamma.re == 0.0 && t.Gamma.im == 0.0);
    }
    inSeries += series;
    zeroGamma += zero;
  }
  EXPECT_GT(inSeries, 150);
  EXPECT_GT(zeroGamma, 50);
}

// Entries at the edges of the valid ones keep the plain evaluation's bits.
TEST(LineModelLiteral, EdgeEntriesKeepThePlainEvaluationsBits) {
  struct Case {
    const char* name;
    void (*change)(SystemSlot&);
  };
  const Case cases[] = {
      {"default", [](SystemSlot&) {}},
      {"empty uniform line, no coupling volume",
       [](SystemSlot& s) { s.PackingDensity = 0.0, s.Flare = 1.0, s.CouplingVolume = 0.0; }},
      {"Hips with C 0",
       [](SystemSlot& s) {
         s.passive = {core::kPassiveHips, 0.001, 0.0, 0.0};
       }},
      {"Both with L 0",
       [](SystemSlot& s) {
         s.passive = {core::kPassiveBoth, 0.0, 1e-4, 0.0};
       }},
      {"stored passive type 9",
       [](SystemSlot& s) {
         s.passive = {9, 0.002, 2e-4, 0.0};
       }},
      {"stored order 7",
       [](SystemSlot& s) {
         s.eq = {7, 25.0, 30.0, 1.0};
       }},
      {"order 2, Dmp 0",
       [](SystemSlot& s) {
         s.eq = {2, 20.0, 40.0, 0.0};
       }},
      {"order 3, Cr1 0",
       [](SystemSlot& s) {
         s.eq = {3, 0.0, 30.0, 1.0};
       }},
      {"huge coupling volume", [](SystemSlot& s) { s.CouplingVolume = 1e6; }},
      {"dense filling", [](SystemSlot& s) { s.PackingDensity = 400.0; }},
      {"steep flare", [](SystemSlot& s) { s.Flare = 1e6; }},
  };
  const core::AirConditions air = core::MorvelinDefaultAir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot slot = kDefaultSystem;
    c.change(slot);
    slot = Displayed(slot, air);
    std::string first;
    EXPECT_EQ(CountDifferentBits(ComputeSystemCurves(SetupLineModel(slot, air)), Literal(slot, air),
                                 first),
              0)
        << first;
  }
}

}  // namespace
}  // namespace morvelin
