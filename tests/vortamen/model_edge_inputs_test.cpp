// Damaged or degenerate system data (zeros, negatives, NaN, infinities, as a
// session file or the field editor may supply them): the model and the
// cut-off search return, never report a valid cut-off they cannot compute,
// and carry the damage as non-finite values instead of plausible numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/air.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace vortamen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

size_t CountFinite(const GridArray& a) {
  size_t n = 0;
  for (double v : a) n += std::isfinite(v) ? 1 : 0;
  return n;
}

struct Damage {
  std::string name;
  std::function<void(SystemSlot&)> apply;
};

// Data from which no box response exists: every response curve must be
// non-finite, and the cut-off lines invalid.
TEST(ModelEdgeInputs, UncomputableBoxesGiveNoNumbers) {
  const Damage cases[] = {
      {"QES 0", [](SystemSlot& s) { s.driver.QES = 0.0; }},
      {"QMS 0", [](SystemSlot& s) { s.driver.QMS = 0.0; }},
      {"fS 0", [](SystemSlot& s) { s.driver.fS = 0.0; }},
      {"fS NaN", [](SystemSlot& s) { s.driver.fS = kNaN; }},
      {"VAS NaN", [](SystemSlot& s) { s.driver.VAS = kNaN; }},
      {"VB 0", [](SystemSlot& s) { s.VB = 0.0; }},
      {"VB infinite", [](SystemSlot& s) { s.VB = kInf; }},
      {"VP 0", [](SystemSlot& s) { s.VP = 0.0; }},
      {"QAS 0", [](SystemSlot& s) { s.QAS = 0.0; }},
      {"QLS NaN", [](SystemSlot& s) { s.QLS = kNaN; }},
      {"closed, VB 0",
       [](SystemSlot& s) {
         s.BoxType = 2;
         s.VB = 0.0;
       }},
      {"vented, fB NaN",
       [](SystemSlot& s) {
         s.BoxType = 1;
         s.fB = kNaN;
       }},
      {"extreme magnitudes",
       [](SystemSlot& s) {
         s.driver.fS = 1e308;
         s.VB = 1e-308;
       }},
  };
  const core::AirConditions air = core::DefaultAir();
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    SystemSlot s = DefaultSystem();
    d.apply(s);
    const SystemCurves c = EvaluateSystem(s, air);
    EXPECT_EQ(CountFinite(c.boxMag), 0u);
    EXPECT_EQ(CountFinite(c.systemPhase), 0u);
    EXPECT_EQ(CountFinite(c.impedanceMag), 0u);
    EXPECT_EQ(CountFinite(c.splPerVolt), 0u);
    EXPECT_FALSE(FindF3(s, false).valid);
    EXPECT_FALSE(ComputeCutOffs(s).valid);
  }
}

// Driver entries that leave its derived values undefined (the misc window
// shows Bl, Sns or QTS blank): no curve that depends on the driver has a
// value, so none is drawn or exported, in every box type; the equalizer's
// own curves stay where it is defined (it needs fS only).
TEST(ModelEdgeInputs, UndefinedDriverGivesNoDriverCurve) {
  struct Case {
    const char* name;
    std::function<void(SystemSlot&)> apply;
    bool equalizer;  // its curves have values
  };
  const Case cases[] = {
      {"QES 0", [](SystemSlot& s) { s.driver.QES = 0.0; }, true},
      {"QMS 0", [](SystemSlot& s) { s.driver.QMS = 0.0; }, true},
      {"fS 0", [](SystemSlot& s) { s.driver.fS = 0.0; }, false},
  };
  const core::AirConditions air = core::DefaultAir();
  for (const Case& c : cases) {
    for (int type = 0; type < 3; ++type) {
      SCOPED_TRACE(std::string(c.name) + ", box type " + std::to_string(type));
      SystemSlot s = DefaultSystem();
      s.BoxType = static_cast<uint8_t>(type);
      s.eq = {2, 20.0, 25.0, 0.7};
      c.apply(s);
      const SystemCurves curves = EvaluateSystem(s, air);
      for (const GridArray* a : {&curves.boxMag, &curves.boxPhase, &curves.systemMag,
                                 &curves.systemPhase, &curves.impedanceMag, &curves.impedancePhase,
                                 &curves.splPerVolt, &curves.excursionPerVolt})
        EXPECT_EQ(CountFinite(*a), 0u);
      if (curves.hasVentOrPR) {
        EXPECT_EQ(CountFinite(curves.ventOrPRPerVolt), 0u);
      }
      EXPECT_EQ(CountFinite(curves.eqMag), c.equalizer ? kGridPoints : 0u);
    }
  }
}

// Data that spoils only some outputs: the rest stays exact.
TEST(ModelEdgeInputs, PartialDamageStaysLocal) {
  const core::AirConditions air = core::DefaultAir();
  const SystemCurves good = EvaluateSystem(DefaultSystem(), air);

  SystemSlot noRE = DefaultSystem();
  noRE.driver.RE = 0.0;  // no per-volt constants, but the box is unchanged
  const SystemCurves a = EvaluateSystem(noRE, air);
  EXPECT_EQ(a.boxMag, good.boxMag);
  EXPECT_EQ(CountFinite(a.splPerVolt), 0u);
  EXPECT_EQ(CountFinite(a.excursionPerVolt), 0u);
  EXPECT_TRUE(ComputeCutOffs(noRE).valid);

  SystemSlot noArea = DefaultSystem();
  noArea.PRArea = 0.0;
  const SystemCurves b = EvaluateSystem(noArea, air);
  EXPECT_EQ(b.excursionPerVolt, good.excursionPerVolt);
  EXPECT_EQ(CountFinite(b.ventOrPRPerVolt), 0u);

  SystemSlot noVent = DefaultSystem();
  noVent.BoxType = 1;
  noVent.VentDiameter = 0.0;
  EXPECT_EQ(CountFinite(EvaluateSystem(noVent, air).ventOrPRPerVolt), 0u);
  EXPECT_TRUE(VentTooShort(VentLength(noVent.fB, 0.0, noVent.VB, air.SoundSpeed)));

  // Air below absolute zero leaves no sound speed for the vent.
  core::AirConditions cold = air;
  cold.T = -300.0;
  core::UpdateAir(cold);
  SystemSlot vented = DefaultSystem();
  vented.BoxType = 1;
  EXPECT_EQ(EvaluateSystem(vented, cold).boxMag, EvaluateSystem(vented, air).boxMag);
  EXPECT_EQ(CountFinite(EvaluateSystem(vented, cold).ventOrPRPerVolt), 0u);
}

TEST(ModelEdgeInputs, NegativeResonanceGivesNoCutOff) {
  SystemSlot s = DefaultSystem();
  s.driver.fS = -40.0;  // the normalised search succeeds, the frequency would be negative
  EXPECT_FALSE(ComputeCutOffs(s).valid);
}

TEST(ModelEdgeInputs, UndampedEqualizerOnAGridPoint) {
  // Dmp 0 with Cr2 at the grid's exact 10 Hz: E(jx) is zero there, the
  // equalizer response is zero (−∞ dB) at that one point only.
  SystemSlot s = DefaultSystem();
  s.eq = {2, 20.0, 10.0, 0.0};
  const SystemCurves c = EvaluateSystem(s, core::DefaultAir());
  EXPECT_EQ(c.eqMag[0], -kInf);
  EXPECT_EQ(c.systemMag[0], -kInf);
  EXPECT_EQ(CountFinite(c.eqMag), kGridPoints - 1);
  EXPECT_EQ(c.excursionPerVolt[0], 0.0);
  EXPECT_TRUE(ComputeCutOffs(s).valid);
}

TEST(ModelEdgeInputs, LossStorageAndTuningRuleWithDamagedValues) {
  EXPECT_EQ(StoreLossQ(-kInf), 0.1);
  EXPECT_EQ(StoreLossQ(kInf), 99999.0);

  // A ratio that cannot be computed stores nothing: both tunings keep their
  // values, so correcting VB brings them back.
  SystemSlot s = DefaultSystem();
  s.VB = 0.0;
  ApplyTuningRule(s);  // k infinite
  EXPECT_EQ(s.fB, 40.0);
  EXPECT_EQ(s.fP, 25.74);
  s = DefaultSystem();
  s.BoxType = 1;
  s.VB = 0.0;
  s.VP = 0.0;
  ApplyTuningRule(s);  // 0/0
  EXPECT_EQ(s.fP, 25.74);
  EXPECT_EQ(s.fB, 40.0);
  s.VB = 20.01;
  s.VP = -30.0;  // 1 + VP/VB below 0: no root
  ApplyTuningRule(s);
  EXPECT_EQ(s.fP, 25.74);
}

}  // namespace
}  // namespace vortamen
