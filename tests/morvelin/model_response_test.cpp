/*
 * Checks the line model against closed forms, limits and exact identities. A test usually takes a
 * slot, turns it into a LineModel with SetupLineModel and evaluates that at an angular frequency
 * through ComputeLineTerms or SystemResponse; the curves must repeat these responses at the grid
 * frequencies. The terms X, Y and W are taken per unit of flow at the exit, while U, Uc and Zin
 * describe the whole system. Frequencies named w are in radians per second, so values in hertz are
 * multiplied by kTwoPi first. A slot whose derived values should follow its changed entries has to
 * pass through Displayed before the setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/complex.h"
#include "core/grid.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "tests/morvelin/model_support.h"
#include "tui/data_window.h"

namespace morvelin {
namespace {

using core::ComplexValue;
using testing::Air;
using testing::Displayed;
using testing::DisplayedDefault;

// The default record is lossless only where a case says so; this one is the
// uniform line without fibre and without coupling volume.
SystemSlot EmptyUniformLine() {
  SystemSlot s = kDefaultSystem;
  s.PackingDensity = 0.0;
  s.Flare = 1.0;
  s.CouplingVolume = 0.0;
  // Displayed comes last so that the derived values belong to the entries changed above.
  return Displayed(s);
}

TEST(MorvelinModel, DefaultLambdaTauAndInLineDensity) {
  const LineModel m = SetupLineModel(DisplayedDefault(), Air());
  // The text is compared with its padding: the number is right-aligned in a field of ten
  // characters.
  EXPECT_EQ("lambda = " + tui::RealFieldText(m.lambda, kLambdaDecimals, kLambdaWidth),
            "lambda =  1297.3698");
  EXPECT_NEAR(m.tau, 0.0061663, 1e-7);
  EXPECT_TRUE(m.valid);

  struct Case {
    const char* name;
    double cL;
    double porosity;
    const char* shown;
  };
  // The density goes with 1/(porosity·cL²). Half the porosity doubles 1.11 to 2.22, and 340
  // instead of 300 scales it by (300/340)² ≈ 0.78, which gives 0.87.
  const Case cases[] = {
      {"default line", 300.0, 1.0, "1.11"},
      {"faster line", 340.0, 1.0, "0.87"},
      {"half porosity", 300.0, 0.5, "2.22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tui::RealFieldText(InLineAirDensity(c.cL, c.porosity), kRhoLDecimals, kRhoLWidth),
              c.shown);
  }
}

TEST(MorvelinModel, NoFillingNoDragAndALosslessFibreFactor) {
  SystemSlot s = kDefaultSystem;
  s.PackingDensity = 0.0;
  // The drag formula divides by the square of the diameter, so a zero would spoil the model if it
  // were used; m.valid below shows that it is not.
  s.FiberDiameter = 0.0;  // not read without filling
  const LineModel m = SetupLineModel(Displayed(s), Air());
  EXPECT_EQ(m.lambda, 0.0);
  EXPECT_EQ(m.tau, 0.0);
  EXPECT_EQ(m.delta, 1.0);
  EXPECT_TRUE(m.valid);
  EXPECT_EQ("lambda = " + tui::RealFieldText(m.lambda, kLambdaDecimals, kLambdaWidth),
            "lambda =     0.0000");
  for (double w : {1.0, 62.83, 2513.0}) {
    SCOPED_TRACE(w);
    const LineTerms t = ComputeLineTerms(m, w);
    // Without fibre the term is that of a plain wave, −(w/cL)² with cL = 300. For w = 62.83, which
    // is 10 Hz, that is about −0.0439, with no imaginary part at all.
    EXPECT_DOUBLE_EQ(t.K.re, -(w / 300.0) * (w / 300.0));
    EXPECT_EQ(t.K.im, 0.0);
  }
}

TEST(MorvelinModel, FibreMakesTheFibreFactorComplex) {
  const LineModel m = SetupLineModel(DisplayedDefault(), Air());
  const double w = 2.0 * std::numbers::pi * 50.0;
  const LineTerms t = ComputeLineTerms(m, w);
  // Between the fibres moving with the air (δ) and standing still (1).
  const double q2 = (w / 300.0) * (w / 300.0);
  EXPECT_LT(t.K.re, -q2);
  EXPECT_GT(t.K.re, -q2 * m.delta);
  EXPECT_GT(t.K.im, 0.0);  // a lossy line: the wave decays along it
  EXPECT_GT(t.Gamma.re, 0.0);
}

TEST(MorvelinModel, FlareConstant) {
  struct Case {
    const char* name;
    double flare;
    double m;
  };
  // A flare above 1 narrows the line towards the exit and makes m negative: ln 4 / 2.4 ≈ 0.578
  // gives −0.578. A flare of 0.5 widens it and gives about +0.289; the uniform line must give 0.
  const Case cases[] = {
      {"uniform", 1.0, 0.0},
      {"narrowing to a quarter", 4.0, -std::log(4.0) / 2.4},
      {"widening to double", 0.5, std::log(2.0) / 2.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = kDefaultSystem;
    s.Flare = c.flare;
    const LineModel m = SetupLineModel(Displayed(s), Air());
    EXPECT_NEAR(m.m, c.m, 1e-15);
    EXPECT_EQ(m.m2.im, 0.0);
    EXPECT_NEAR(m.sqrtF, std::sqrt(c.flare), 1e-15);
  }
}

TEST(MorvelinModel, CouplingVolumeAddsToTheConeFlowOnly) {
  struct Case {
    const char* name;
    double Vc;
    bool same;
  };
  const Case cases[] = {{"no volume", 0.0, true}, {"two litres", 0.002, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DisplayedDefault();
    s.CouplingVolume = c.Vc;
    const LineModel m = SetupLineModel(s, Air());
    for (double w : {63.0, 600.0, 2400.0}) {
      const LineTerms t = ComputeLineTerms(m, w);
      // Without a coupling volume W must equal Y to the last bit. With one, a difference in either
      // part is enough.
      EXPECT_EQ(t.W.re == t.Y.re && t.W.im == t.Y.im, c.same) << w;
    }
  }
}

TEST(MorvelinModel, NetVolumeVelocityVanishesAtLowFrequency) {
  struct Case {
    const char* name;
    SystemSlot slot;
  };
  SystemSlot flared = DisplayedDefault();
  flared.Flare = 3.0;
  flared.CouplingVolume = 0.001;
  SystemSlot widening = EmptyUniformLine();
  widening.Flare = 0.4;
  const Case cases[] = {
      {"default", DisplayedDefault()},
      {"narrowing with volume", flared},
      {"widening empty", widening},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineModel m = SetupLineModel(c.slot, Air());
    const double w10 = kTwoPi * 10.0;
    // U and X carry the magnitudes of the previous frequency, starting at 10 Hz. The list below
    // must therefore keep falling by a factor of ten at each step.
    double U = ComplexAbs(SystemResponse(m, w10).U);
    double X = ComplexAbs(ComputeLineTerms(m, w10).X);
    for (double f : {1.0, 0.1, 0.01, 0.001}) {
      SCOPED_TRACE(f);
      const double w = kTwoPi * f;
      const LineTerms t = ComputeLineTerms(m, w);
      // The exit cancels the cone: the net flow falls faster than f.
      const double nextU = ComplexAbs(SystemResponse(m, w).U);
      // A quantity proportional to f would fall only tenfold per step; a fall of more than fifty
      // shows a higher power of f.
      EXPECT_LT(nextU, U / 50.0);
      U = nextU;
      // The line's entrance pressure falls with f, the flows become equal.
      const double nextX = ComplexAbs(t.X);
      // The pressure is expected to fall about tenfold per step, so five leaves room for the
      // higher terms.
      EXPECT_LT(nextX, X / 5.0);
      X = nextX;
      // The departure from 1 shrinks with f², and the bound with it: 0.01 at 0.01 Hz and 0.0001 at
      // 0.001 Hz.
      const double tolerance = 100.0 * f * f;
      EXPECT_NEAR(t.Y.re, 1.0, tolerance);
      EXPECT_NEAR(t.Y.im, 0.0, tolerance);
      EXPECT_NEAR(t.W.re, 1.0, tolerance);
      EXPECT_NEAR(t.W.im, 0.0, tolerance);
    }
  }
}

TEST(MorvelinModel, UniformLosslessEmptyLineIsAQuarterWaveResonator) {
  const SystemSlot s = EmptyUniformLine();
  const LineModel m = SetupLineModel(s, Air());
  const double L = s.LineLength, cL = s.cL;
  // Characteristic impedance of the uniform line. It is the scale of X, so the tolerances on X
  // below are relative to it.
  const double z0 = s.rhoL * cL / s.S0;
  for (double f : {10.0, 37.0, 62.5, 100.0, 280.0, 400.0}) {
    SCOPED_TRACE(f);
    const double w = kTwoPi * f;
    const LineTerms t = ComputeLineTerms(m, w);
    EXPECT_NEAR(t.Y.re, std::cos(w * L / cL), 1e-12);
    EXPECT_NEAR(t.Y.im, 0.0, 1e-12);
    EXPECT_NEAR(t.X.re, 0.0, 1e-9 * z0);
    EXPECT_NEAR(t.X.im, z0 * std::sin(w * L / cL), 1e-9 * z0);
  }
  // The cone stands still where the line is a quarter wave long (62.5 Hz):
  // the line's entrance pressure holds it.
  const double wQuarter = std::numbers::pi / 2.0 * cL / L;
  // At a quarter wave cos(w·L/cL) is zero, so no cone flow belongs to the exit flow. Rounding
  // leaves a tiny remainder, which is why it is compared with the flow 10 % higher in frequency
  // and not with zero.
  const double UcNull = ComplexAbs(SystemResponse(m, wQuarter).Uc);
  const double UcNear = ComplexAbs(SystemResponse(m, wQuarter * 1.1).Uc);
  EXPECT_LT(UcNull, 1e-12 * UcNear);
  EXPECT_GT(UcNear, 0.0);
}

TEST(MorvelinModel, PassiveTypeNoneHasNoSeriesImpedance) {
  SystemSlot plain = DisplayedDefault();
  plain.passive = {core::kPassiveNone, 0.0, 0.0, 0.0};
  SystemSlot held = plain;
  // Type none with an inductance and a capacitance still stored: the type alone decides, and the
  // stored values must not reach the response.
  held.passive = {core::kPassiveNone, 0.5, 1e-6, 0.0};
  const LineModel a = SetupLineModel(plain, Air());
  const LineModel b = SetupLineModel(held, Air());
  for (double w : {63.0, 1000.0}) {
    SCOPED_TRACE(w);
    const ComplexValue Zeq = core::SeriesImpedance(b.series, w);
    EXPECT_EQ(Zeq.re, 0.0);
    EXPECT_EQ(Zeq.im, 0.0);
    const LineResponse ra = SystemResponse(a, w);
    const LineResponse rb = SystemResponse(b, w);
    EXPECT_EQ(ra.Zin.re, rb.Zin.re);
    EXPECT_EQ(ra.Zin.im, rb.Zin.im);
    EXPECT_EQ(ra.U.re, rb.U.re);
    EXPECT_EQ(ra.U.im, rb.U.im);
  }
}

TEST(MorvelinModel, SeriesEqualizerByType) {
  struct Case {
    const char* name;
    uint8_t type;
    double C;
    double Le;
    double Ke;
  };
  // Ke is 1/C, so 1e-4 gives 1e4. Lops keeps only the inductance and Hips only the capacitance. A
  // capacitance of zero counts as absent and gives 0 instead of a division by zero.
  const Case cases[] = {
      {"Lops", core::kPassiveLops, 1e-4, 0.001, 0.0},
      {"Hips", core::kPassiveHips, 1e-4, 0.0, 1e4},
      {"Both", core::kPassiveBoth, 1e-4, 0.001, 1e4},
      {"Hips without capacitance", core::kPassiveHips, 0.0, 0.0, 0.0},
      {"damaged type acts as Both", 9, 1e-4, 0.001, 1e4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DisplayedDefault();
    s.passive = {c.type, 0.001, c.C, 0.0};
    const LineModel m = SetupLineModel(s, Air());
    EXPECT_DOUBLE_EQ(m.series.Ls, c.Le);
    EXPECT_DOUBLE_EQ(m.series.Es, c.Ke);
    EXPECT_EQ(m.series.Rs, 0.0);
  }
}

// The curves take the responses of SystemResponse at the grid frequencies,
// to the last bit.
TEST(MorvelinModel, CurvesAreTheResponsesAtTheGrid) {
  // This slot differs from the default in taper, filling, coupling volume and series equalizer, so
  // the identity is checked on both kinds of line.
  SystemSlot flared = DisplayedDefault();
  flared.Flare = 4.0;
  flared.PackingDensity = 0.0;
  flared.CouplingVolume = 0.003;
  flared.passive = {core::kPassiveBoth, 0.002, 0.0002, 0.0};
  for (const SystemSlot& s : {DisplayedDefault(), flared}) {
    const LineModel m = SetupLineModel(s, Air());
    const SystemCurves c = ComputeSystemCurves(m);
    const core::GridArray& grid = core::FrequencyGrid();
    for (size_t k = 0; k < grid.size(); ++k) {
      SCOPED_TRACE(grid[k]);
      const double w = kTwoPi * grid[k];
      const LineResponse r = SystemResponse(m, w);
      EXPECT_EQ(c.values[kImpedanceMag][k], core::ComplexAbs(r.Zin));
      EXPECT_EQ(c.values[kImpedancePhase][k], PhaseOf(r.Zin));
      // The response is the net flow times jw and the motor constant. The constant is multiplied
      // by w first; another order could round differently and break the exact comparison.
      const ComplexValue H = core::MakeComplex(0.0, m.motor.REMMSPerBlSd * w) * r.U;
      EXPECT_EQ(c.values[kLineMag][k], DecibelOf(H));
    }
  }
}

TEST(MorvelinModel, DecibelAndPhase) {
  struct Case {
    const char* name;
    ComplexValue z;
    double dB;
    double deg;
  };
  // The level is 20·log10 of the magnitude, so 10j gives 20 dB at 90 degrees. A negative real
  // number has phase +180 and not −180.
  const Case cases[] = {
      {"one", {1.0, 0.0}, 0.0, 0.0},
      {"ten j", {0.0, 10.0}, 20.0, 90.0},
      {"minus one", {-1.0, 0.0}, 0.0, 180.0},
      {"lower half", {1.0, -1.0}, 20.0 * std::log10(std::sqrt(2.0)), -45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(DecibelOf(c.z), c.dB, 1e-12);
    EXPECT_NEAR(PhaseOf(c.z), c.deg, 1e-12);
  }
  // A zero has no logarithm; the result is the lowest finite double and not minus infinity.
  EXPECT_EQ(DecibelOf({0.0, 0.0}), -1.7976931348623157e308);
}

}  // namespace
}  // namespace morvelin
