// The curves of one system on the grid: against the closed-box program for
// a plain closed box, the outlet curves against the nodal analysis, zero
// divisors in data the current types do not use or do use, and driver entries
// that leave the derived values undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

#include "box/derived.h"
#include "core/driver.h"
#include "core/grid.h"
#include "selvaran/curves.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"
#include "tests/selvaran/model_reference.h"
#include "tests/support/ieee.h"
#include "vortamen/model.h"

namespace selvaran {
namespace {

using testing_support::kInf;
using testing_support::kNaN;

SystemSlot Ready(SystemSlot s, const core::AirConditions& air) {
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  RecomputeElements(s, air);
  return s;
}

// Every array of the curves, for comparisons over all of them.
std::array<const core::GridArray*, 12> All(const SystemCurves& c) {
  return {&c.boxMag,     &c.boxPhase,         &c.eqMag,        &c.eqPhase,
          &c.systemMag,  &c.systemPhase,      &c.impedanceMag, &c.impedancePhase,
          &c.splPerVolt, &c.excursionPerVolt, &c.rearPerVolt,  &c.frontPerVolt};
}

TEST(SelvaranCurves, PlainClosedBoxEqualsTheClosedBoxProgram) {
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    double VB;
    core::EqualizerData eq;
  };
  const Case cases[] = {
      {"no equalizer", 20.01, {0, 20.0, 20.0, 1.0}},
      {"third order", 20.01, {3, 20.0, 20.0, 1.414213562373095}},
      {"second order, large box", 90.0, {2, 15.0, 32.0, 0.7}},
      {"first order, small box", 6.0, {1, 45.0, 20.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = 2;
    s.FrontType = 4;
    s.QAS = s.QLS = 99999.0;
    s.VB = c.VB;
    s.eq = c.eq;
    const SystemCurves got = ComputeSystemCurves(Ready(s, air), air);

    vortamen::SystemSlot v = vortamen::DefaultSystem();
    v.driver = s.driver;
    v.BoxType = 2;
    v.QAS = v.QLS = v.QPS = 99999.0;
    v.VB = c.VB;
    v.eq = c.eq;
    const vortamen::SystemCurves want = vortamen::EvaluateSystem(v, air);
    for (size_t k = 0; k < core::kGridPoints; ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      EXPECT_NEAR(got.boxMag[k], want.boxMag[k], 1e-9);
      EXPECT_NEAR(got.boxPhase[k], want.boxPhase[k], 1e-7);
      EXPECT_NEAR(got.eqMag[k], want.eqMag[k], 1e-9);
      EXPECT_NEAR(got.eqPhase[k], want.eqPhase[k], 1e-7);
      EXPECT_NEAR(got.systemMag[k], want.systemMag[k], 1e-9);
      EXPECT_NEAR(got.systemPhase[k], want.systemPhase[k], 1e-7);
      EXPECT_NEAR(got.impedanceMag[k], want.impedanceMag[k], 1e-9);
      EXPECT_NEAR(got.impedancePhase[k], want.impedancePhase[k], 1e-7);
      EXPECT_NEAR(got.splPerVolt[k], want.splPerVolt[k], 1e-9);
      EXPECT_NEAR(got.excursionPerVolt[k], want.excursionPerVolt[k],
                  1e-9 * want.excursionPerVolt[k]);
      EXPECT_EQ(got.rearPerVolt[k], 0.0);
      EXPECT_EQ(got.frontPerVolt[k], 0.0);
    }
  }
}

TEST(SelvaranCurves, OutletCurvesFollowTheOutletFlows) {
  // Excursion of a piston of the PR's area, or air speed through the vent in
  // percent of c, of the nodal analysis' outlet flows with the equalizer.
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    uint8_t rear, front, connection;
  };
  const Case cases[] = {
      {"PR rear, pipe front, Cascade", 0, 1, 0},
      {"vented rear, PR front, Parallel", 1, 0, 1},
      {"vented rear, lumped front, Cascade", 1, 2, 0},
      {"closed rear, PR front", 2, 0, 0},
      {"PR rear, no front", 0, 4, 1},
  };
  const core::GridArray& grid = core::FrequencyGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s.Connection = c.connection;
    s.fB = 36.0;
    s.eq = {2, 18.0, 25.0, 0.9};
    s = Ready(s, air);
    const SystemCurves got = ComputeSystemCurves(s, air);
    for (size_t k = 0; k < core::kGridPoints; k += 4) {
      SCOPED_TRACE("f " + std::to_string(grid[k]));
      const double w = 2 * std::numbers::pi * grid[k];
      const reference::Result r = reference::Evaluate(s, air, w);
      const std::complex<double> jx(0.0, grid[k] / s.driver.fS);
      const double b = 25.0 / s.driver.fS;
      const std::complex<double> E = jx * jx / (jx * jx + 0.9 * b * jx + b * b);
      const double c0 = air.SoundSpeed;
      double rear = 0.0, front = 0.0;
      if (c.rear == 0) rear = 1000.0 * std::abs(E * r.Urear) / (w * s.SP / 1e4);
      if (c.rear == 1)
        rear = 100.0 * std::abs(E * r.Urear) / (std::numbers::pi * s.VD * s.VD / 4e4) / c0;
      if (c.front == 0) front = 1000.0 * std::abs(E * r.Ufront) / (w * s.SPF);
      if (c.front == 1 || c.front == 2)
        front = 100.0 * std::abs(E * r.Ufront) / (std::numbers::pi * s.VDF * s.VDF / 4.0) / c0;
      EXPECT_NEAR(got.rearPerVolt[k], rear, 1e-9 * rear);
      EXPECT_NEAR(got.frontPerVolt[k], front, 1e-9 * front);
      EXPECT_NEAR(got.excursionPerVolt[k], 1000.0 * std::abs(E * r.Ud) / (w * s.driver.SD / 1e4),
                  1e-9 * got.excursionPerVolt[k]);
      EXPECT_NEAR(got.impedanceMag[k], std::abs(r.Zin), 1e-9 * got.impedanceMag[k]);
    }
  }
}

struct ZeroCase {
  const char* name;
  double SystemSlot::*field;
  uint8_t rear, front;
};

TEST(SelvaranCurves, UnusedDataOfZeroChangesNothing) {
  const core::AirConditions air = core::DefaultAir();
  const ZeroCase cases[] = {
      {"VP of a vented rear", &SystemSlot::VP, 1, 1},
      {"fP of a vented rear", &SystemSlot::fP, 1, 1},
      {"SP of a vented rear", &SystemSlot::SP, 1, 2},
      {"fB of a PR rear", &SystemSlot::fB, 0, 1},
      {"VD of a PR rear", &SystemSlot::VD, 0, 0},
      {"VD of a closed rear", &SystemSlot::VD, 2, 0},
      {"QPS of a closed rear", &SystemSlot::QPS, 2, 1},
      {"VPF of a pipe front", &SystemSlot::VPF, 0, 1},
      {"fPF of a lumped front", &SystemSlot::fPF, 1, 2},
      {"QPF of a lumped front", &SystemSlot::QPF, 1, 2},
      {"SPF of a pipe front", &SystemSlot::SPF, 0, 1},
      {"VDF of a PR front", &SystemSlot::VDF, 0, 0},
      {"VLF of a PR front", &SystemSlot::VLF, 1, 0},
      {"VBF without a front", &SystemSlot::VBF, 0, 4},
      {"VDF without a front", &SystemSlot::VDF, 1, 4},
  };
  for (const ZeroCase& c : cases) {
    for (double bad : {0.0, kNaN, -1.0}) {
      SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(bad));
      SystemSlot s = DefaultSystem();
      s.RearType = c.rear;
      s.FrontType = c.front;
      const SystemCurves want = ComputeSystemCurves(Ready(s, air), air);
      s.*c.field = bad;
      const SystemCurves got = ComputeSystemCurves(Ready(s, air), air);
      const auto a = All(got), b = All(want);
      for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]) << "curve " << i;
    }
  }
}

TEST(SelvaranCurves, ZeroDivisorsNeitherCrashNorStick) {
  // Every divisor the model has, at zero, not a number and infinity, in
  // every type combination and both connections, also at w = 0: the model
  // returns (values may be blank or clipped), and the valid value brings
  // the same curves back.
  const core::AirConditions air = core::DefaultAir();
  double SystemSlot::*const fields[] = {
      &SystemSlot::VB,  &SystemSlot::VP,  &SystemSlot::fB,  &SystemSlot::fP,  &SystemSlot::VD,
      &SystemSlot::SP,  &SystemSlot::VBF, &SystemSlot::VDF, &SystemSlot::VLF, &SystemSlot::VPF,
      &SystemSlot::fPF, &SystemSlot::SPF, &SystemSlot::QAF, &SystemSlot::QPF, &SystemSlot::QAS,
      &SystemSlot::QLS, &SystemSlot::QPS, &SystemSlot::CMS, &SystemSlot::MMS, &SystemSlot::Bl,
  };
  for (uint8_t rear = 0; rear < 3; ++rear) {
    for (uint8_t front : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
      for (uint8_t connection = 0; connection < 2; ++connection) {
        SystemSlot base = DefaultSystem();
        base.RearType = rear;
        base.FrontType = front;
        base.Connection = connection;
        base.passive.PassiveType = 3;
        base = Ready(base, air);
        const SystemCurves want = ComputeSystemCurves(base, air);
        for (size_t f = 0; f < std::size(fields); ++f) {
          for (double bad : {0.0, kNaN, kInf}) {
            SCOPED_TRACE("rear " + std::to_string(rear) + ", front " + std::to_string(front) +
                         ", connection " + std::to_string(connection) + ", field " +
                         std::to_string(f) + " = " + std::to_string(bad));
            SystemSlot s = base;
            s.*fields[f] = bad;
            // The derived driver values are kept as stored; the elements
            // follow the data.
            RecomputeElements(s, air);
            (void)ComputeSystemCurves(s, air);
            (void)SolveNetwork(PrepareSystem(s, air), 0.0);
            s.*fields[f] = base.*fields[f];
            RecomputeElements(s, air);
            const SystemCurves back = ComputeSystemCurves(s, air);
            const auto a = All(back), b = All(want);
            for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(*a[i], *b[i]) << "curve " << i;
          }
        }
      }
    }
  }
}

TEST(SelvaranCurves, OutletWithoutAreaHasNoCurve) {
  // A vent or PR of no area would carry its flow at infinite speed or
  // excursion: its curve is left out (clipped off the graph), not drawn as
  // a flat zero; the cone's own curves are unaffected.
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    uint8_t rear, front;
    double SystemSlot::*area;
    core::GridArray SystemCurves::*curve;
  };
  const Case cases[] = {
      {"rear PR", 0, 1, &SystemSlot::SP, &SystemCurves::rearPerVolt},
      {"rear vent", 1, 1, &SystemSlot::VD, &SystemCurves::rearPerVolt},
      {"front PR", 0, 0, &SystemSlot::SPF, &SystemCurves::frontPerVolt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s = Ready(s, air);
    const SystemCurves with = ComputeSystemCurves(s, air);
    s.*c.area = 0.0;
    const SystemCurves without = ComputeSystemCurves(s, air);
    for (size_t k = 0; k < core::kGridPoints; ++k) {
      EXPECT_GT((with.*c.curve)[k], 0.0);
      EXPECT_TRUE(std::isnan((without.*c.curve)[k])) << k;
      EXPECT_EQ(without.excursionPerVolt[k], with.excursionPerVolt[k]);
    }
  }
}

TEST(SelvaranCurves, ZeroDriverDataGivesBlankNotPlausibleNumbers) {
  // A force factor, mass or compliance of zero has no response: the curves
  // it reaches are not finite (blank in numbers, clipped in graphs) rather
  // than a finite curve that would look like a result.
  const core::AirConditions air = core::DefaultAir();
  double SystemSlot::*const fields[] = {&SystemSlot::Bl, &SystemSlot::MMS};
  for (double SystemSlot::*field : fields) {
    SystemSlot s = Ready(DefaultSystem(), air);
    s.*field = 0.0;
    const SystemCurves c = ComputeSystemCurves(s, air);
    for (size_t k = 0; k < core::kGridPoints; ++k) {
      EXPECT_FALSE(std::isfinite(c.boxMag[k]) && std::isfinite(c.splPerVolt[k])) << k;
    }
  }
}

}  // namespace
}  // namespace selvaran

namespace selvaran {
namespace {

// Driver entries that leave the derived values undefined (a QES, QMS or fS
// of 0): the slot keeps its last good CMS, MMS, RMS and Bl, but they do not
// make the system computable. No curve that depends on the driver has a
// value (the equalizer's stay where it is defined, on fS alone), in every
// chamber combination; the Sns line goes where the entries leave Sns
// undefined; and the corrected entry gives every curve back, bit for bit.
TEST(SelvaranCurves, UndefinedDriverGivesNoDriverCurve) {
  const core::AirConditions air = core::DefaultAir();
  struct Case {
    const char* name;
    double core::DriverData::*field;
    bool equalizer;  // its curves have values
    bool snsLine;    // Sns is defined
  };
  const Case cases[] = {
      {"QES 0", &core::DriverData::QES, true, false},
      {"QMS 0", &core::DriverData::QMS, true, true},
      {"fS 0", &core::DriverData::fS, false, false},
  };
  for (const Case& c : cases) {
    for (uint8_t rear = 0; rear < 3; ++rear) {
      for (uint8_t front : {uint8_t{0}, uint8_t{1}, uint8_t{4}}) {
        SCOPED_TRACE(std::string(c.name) + ", rear " + std::to_string(rear) + ", front " +
                     std::to_string(front));
        SystemSlot base = DefaultSystem();
        base.RearType = rear;
        base.FrontType = front;
        base = Ready(base, air);
        const SystemCurves want = ComputeSystemCurves(base, air);
        SystemSlot s = base;
        s.driver.*c.field = 0.0;
        s = Ready(s, air);
        EXPECT_EQ(s.Bl, base.Bl);  // kept from before; fS 0 keeps MMS
        EXPECT_EQ(s.MMS, base.MMS);
        const SystemCurves got = ComputeSystemCurves(s, air);
        for (const core::GridArray* a :
             {&got.boxMag, &got.boxPhase, &got.systemMag, &got.systemPhase, &got.impedanceMag,
              &got.impedancePhase, &got.splPerVolt, &got.excursionPerVolt, &got.rearPerVolt,
              &got.frontPerVolt}) {
          for (double v : *a) EXPECT_TRUE(std::isnan(v));
        }
        for (double v : got.eqMag) EXPECT_EQ(std::isfinite(v), c.equalizer);
        const std::array<SystemSlot, 1> one{s};
        const std::vector<box::PlottedSystem> plotted =
            box::PlottedSystems<Program>(box::EvaluatePlot<Program>(1, one, air));
        ASSERT_EQ(plotted.size(), 1u);
        EXPECT_EQ(std::isfinite(plotted[0].Sns), c.snsLine);
        if (c.snsLine) {
          EXPECT_EQ(plotted[0].Sns, base.Sns);
        }

        s.driver.*c.field = base.driver.*c.field;
        s = Ready(s, air);
        const SystemCurves back = ComputeSystemCurves(s, air);
        const auto a = All(back), b = All(want);
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i], *b[i]) << "curve " << i;
      }
    }
  }
}

}  // namespace
}  // namespace selvaran
