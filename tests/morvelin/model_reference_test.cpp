/*
 * Checks the model's closed-form solution against the segment chain of the reference header, first
 * at single frequencies and then as whole curves. The slots pass through Displayed before use, so
 * the model and the chain read the same recomputed driver values and rhoL. SetupLineModel prepares
 * a slot once; SystemResponse and ComputeLineTerms then evaluate it at an angular frequency, and
 * ComputeSystemCurves over the frequency grid. The equalizer test compares the model with its own
 * unequalized curves, because the chain solution has no active filter.
 */
#include "tests/morvelin/model_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/grid.h"
#include "morvelin/model.h"
#include "tests/morvelin/model_support.h"

namespace morvelin {
namespace {

using reference::C;
using testing::Air;
using testing::Displayed;
using testing::DisplayedDefault;

C Std(core::ComplexValue z) {
  return C(z.re, z.im);
}

struct ReferenceCase {
  const char* name;
  SystemSlot slot;
};

// Each slot is edited first and passed to Displayed last. rhoL follows from cL and Porosity, so
// changing either of them afterwards would leave a density that no longer belongs to the slot.
std::vector<ReferenceCase> Cases() {
  std::vector<ReferenceCase> cases;
  cases.push_back({"default: uniform line with fibre", DisplayedDefault()});

  SystemSlot narrowing = kDefaultSystem;
  narrowing.Flare = 4.0;
  narrowing.CouplingVolume = 0.002;
  narrowing.passive = {core::kPassiveBoth, 0.0015, 0.00033, 0.0};
  cases.push_back({"narrowing 4:1, fibre, 2 l volume, Both", Displayed(narrowing)});

  // A Flare below 1 widens the line: the exit area is S0/Flare = 0.015/0.5 = 0.03. Zero packing
  // takes the reference's early return, where the effective density is simply rhoL.
  SystemSlot widening = kDefaultSystem;
  widening.Flare = 0.5;
  widening.PackingDensity = 0.0;
  widening.LineLength = 2.1;
  widening.S0 = 0.015;
  widening.cL = 343.0;
  widening.passive = {core::kPassiveLops, 0.002, 0.0001, 0.0};
  cases.push_back({"widening 1:2, empty, Lops", Displayed(widening)});

  SystemSlot dense = kDefaultSystem;
  dense.Flare = 2.5;
  dense.PackingDensity = 24.0;
  dense.Porosity = 0.9;
  dense.cL = 250.0;
  dense.DragExp = 1.2;
  dense.passive = {core::kPassiveHips, 0.001, 0.00047, 0.0};
  cases.push_back({"dense filling, porosity 0.9, Hips", Displayed(dense)});
  return cases;
}

// The complex difference is measured, so an error in phase counts as much as one in magnitude. The
// tolerance scales with the reference, which means a zero reference demands an exact match, and a
// NaN on either side fails.
void ExpectClose(C model, C ref, double tolerance, const char* what) {
  EXPECT_LE(std::abs(model - ref), tolerance * std::abs(ref))
      << what << ": model " << model << " reference " << ref;
}

TEST(MorvelinModelReference, ResponseAgreesWithASegmentChain) {
  const core::AirConditions air = Air();
  for (const ReferenceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const LineModel m = SetupLineModel(c.slot, air);
    ASSERT_TRUE(m.valid);
    for (double f : {10.0, 23.7, 41.0, 62.5, 97.0, 151.0, 233.0, 400.0}) {
      SCOPED_TRACE(f);
      const double w = kTwoPi * f;
      // The reference solves chains of 2000 and 4000 segments and extrapolates. 1/N² is 2.5e-7 at
      // 2000 segments, far above the 1e-10 tolerance, so the match depends on (4b − a)/3
      // cancelling that term.
      const reference::Response ref = reference::SolveSystem(c.slot, air, w, 2000);
      const LineResponse r = SystemResponse(m, w);
      ExpectClose(Std(r.U), ref.U, 1e-10, "U");
      ExpectClose(Std(r.Zin), ref.Zin, 1e-10, "Zin");
      ExpectClose(Std(r.Uc), ref.Uc, 1e-10, "Uc");
      // The model carries the exit flow with its sign reversed, hence the minus on the reference
      // value.
      ExpectClose(Std(r.UeMinus), -ref.Ue, 1e-10, "Ue'");
    }
  }
}

// A flared line without fibre has its cut-off where (ω/cL)² = m²: there the
// propagation constant is zero and sinh(ΓL)/Γ is the line length.
TEST(MorvelinModelReference, FlaredEmptyLineAtItsCutOff) {
  SystemSlot s = kDefaultSystem;
  s.Flare = 4.0;
  s.PackingDensity = 0.0;
  s = Displayed(s);
  const core::AirConditions air = Air();
  const LineModel m = SetupLineModel(s, air);
  // A narrowing line has a negative m, so the minus makes the frequency positive: ln 4/2.4 =
  // 0.5776, times 300 is 173.3 rad/s.
  const double wc = -m.m * s.cL;  // 27.6 Hz
  EXPECT_NEAR(wc / kTwoPi, 27.58, 0.01);
  // Below the cut-off the propagation constant is real, above it imaginary. The factors a
  // ten-millionth away leave it tiny but not zero, where dividing by it is most delicate; the
  // chain has no special point there.
  for (double factor : {1.0, 1.0 - 1e-7, 1.0 + 1e-7, 1.0 - 1e-3, 1.0 + 1e-3, 0.9, 1.1}) {
    SCOPED_TRACE(factor);
    const double w = wc * factor;
    const reference::LineEnd line = reference::SolveLineExtrapolated(s, w, 2000);
    const LineTerms t = ComputeLineTerms(m, w);
    // X and Y are the entrance pressure and entrance volume velocity per unit exit volume
    // velocity, the same quantities as the chain's p and u.
    ExpectClose(Std(t.X), line.p, 1e-9, "X");
    ExpectClose(Std(t.Y), line.u, 1e-9, "Y");
    const reference::Response ref = reference::SolveSystem(s, air, w, 2000);
    const LineResponse r = SystemResponse(m, w);
    ExpectClose(Std(r.U), ref.U, 1e-9, "U");
    ExpectClose(Std(r.Zin), ref.Zin, 1e-9, "Zin");
  }
}

// The curves of one volt: level at 1 m of the net volume velocity radiated
// into half space, cone excursion, exit air speed and impedance.
TEST(MorvelinModelReference, CurvesFollowTheResponse) {
  const core::AirConditions air = Air();
  const core::GridArray& grid = core::FrequencyGrid();
  for (const ReferenceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const LineModel m = SetupLineModel(c.slot, air);
    const SystemCurves curves = ComputeSystemCurves(m);
    for (size_t k = 0; k < grid.size(); k += 8) {
      SCOPED_TRACE(grid[k]);
      const double w = kTwoPi * grid[k];
      const reference::Response ref = reference::SolveSystem(c.slot, air, w, 1000);
      // The density is that of the outside air, not rhoL, since the sound is radiated outside the
      // line; 2e-5 Pa is the reference pressure of the level.
      const double spl =
          20.0 * std::log10(air.AirDensity * w * std::abs(ref.U) / (2.0 * std::numbers::pi * 2e-5));
      EXPECT_NEAR(curves.splPerVolt[k], spl, 1e-6);
      const double Sd = c.slot.driver.SD / 10000.0;
      // Cone velocity is Uc/Sd, dividing by ω gives displacement, and the factor 1000 turns metres
      // into millimetres.
      EXPECT_NEAR(curves.excursionPerVolt[k], std::abs(ref.Uc) / (w * Sd) * 1000.0,
                  1e-7 * curves.excursionPerVolt[k]);
      // The speed is taken at the exit, where the area is S0/Flare, and expressed as a percentage
      // of the in-line sound speed cL.
      const double exitArea = c.slot.S0 / c.slot.Flare;
      // The exit flow is the small difference of two large ones where it is
      // tiny: an absolute tolerance.
      EXPECT_NEAR(curves.exitSpeedPerVolt[k], std::abs(ref.Ue) / exitArea / c.slot.cL * 100.0,
                  1e-9);
      EXPECT_NEAR(curves.values[kImpedanceMag][k], std::abs(ref.Zin), 1e-7);
      EXPECT_NEAR(curves.values[kImpedancePhase][k], std::arg(ref.Zin) * 180.0 / std::numbers::pi,
                  1e-6);
      // Without an equalizer the total is the line system, normalised by the
      // pressure per volt of the driver's mass-controlled band.
      const C H = c.slot.driver.RE * c.slot.MMS / (c.slot.Bl * Sd) * C(0.0, w) * ref.U;
      // A flow of Bl·Sd/(RE·jω·MMS), that of a cone governed by its mass alone, makes H exactly 1
      // and this level 0 dB.
      EXPECT_NEAR(curves.values[kLineMag][k], 20.0 * std::log10(std::abs(H)), 1e-6);
      EXPECT_NEAR(curves.values[kLinePhase][k], std::arg(H) * 180.0 / std::numbers::pi, 1e-6);
      EXPECT_EQ(curves.values[kTotalMag][k], curves.values[kLineMag][k]);
      EXPECT_EQ(curves.values[kEqMag][k], 0.0);
    }
  }
}

// The active equalizer shapes the drive signal: it adds its level and phase
// to the line system's and scales the excursion and exit speed, and leaves
// the impedance alone.
TEST(MorvelinModelReference, ActiveEqualizerActsOnTheDriveOnly) {
  const core::AirConditions air = Air();
  const core::GridArray& grid = core::FrequencyGrid();
  struct Case {
    const char* name;
    core::EqualizerData eq;
  };
  const Case cases[] = {
      {"first order", {1, 25.0, 20.0, 1.4}},
      {"second order", {2, 20.0, 30.0, 0.7}},
      {"both sections", {3, 18.0, 28.0, 1.0}},
  };
  const SystemSlot plain = DisplayedDefault();
  const SystemCurves base = ComputeSystemCurves(SetupLineModel(plain, air));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = plain;
    s.eq = c.eq;
    const SystemCurves eq = ComputeSystemCurves(SetupLineModel(s, air));
    for (size_t k = 0; k < grid.size(); ++k) {
      SCOPED_TRACE(grid[k]);
      // The high-pass filter (s³ over its denominator at s = jf/fS).
      const C x(0.0, grid[k] / s.driver.fS);
      // Order 1 uses the first-order section alone, order 2 the second-order one, and order 3
      // multiplies both. fS cancels out: at f = Cr1 the first section is j/(1 + j), which is −3.01
      // dB and +45°. At f = Cr2 the second is j/Dmp, so a Dmp of 0.7 gives +3.1 dB and +90°.
      C filter = 1.0;
      if (c.eq.EqOrder != 2) filter *= x / (x + c.eq.Cr1 / s.driver.fS);
      if (c.eq.EqOrder != 1) {
        const double w2 = c.eq.Cr2 / s.driver.fS;
        filter *= x * x / (x * x + c.eq.Dmp * w2 * x + w2 * w2);
      }
      const double filterDb = 20.0 * std::log10(std::abs(filter));
      EXPECT_NEAR(eq.values[kEqMag][k], filterDb, 1e-9);
      EXPECT_NEAR(eq.values[kEqPhase][k], std::arg(filter) * 180.0 / std::numbers::pi, 1e-9);
      EXPECT_NEAR(eq.values[kTotalMag][k], base.values[kLineMag][k] + filterDb, 1e-9);
      EXPECT_NEAR(eq.splPerVolt[k], base.splPerVolt[k] + filterDb, 1e-9);
      EXPECT_NEAR(eq.excursionPerVolt[k], base.excursionPerVolt[k] * std::abs(filter),
                  1e-9 * base.excursionPerVolt[k]);
      EXPECT_NEAR(eq.exitSpeedPerVolt[k], base.exitSpeedPerVolt[k] * std::abs(filter), 1e-12);
      // Exact equality is intended: the line and impedance curves must not pass through the filter
      // at all, not even as a multiplication by nearly one.
      EXPECT_EQ(eq.values[kLineMag][k], base.values[kLineMag][k]);
      EXPECT_EQ(eq.values[kImpedanceMag][k], base.values[kImpedanceMag][k]);
    }
  }
}

}  // namespace
}  // namespace morvelin
