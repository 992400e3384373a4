// The band-pass response model against an independent nodal analysis of the
// same circuit, and its edge cases: the plain closed box, Cascade equal to
// Parallel without a front chamber, the lossless limit, a front chamber of
// no volume, a removed capacitor, pipe resonances, and the Parallel load
// where the rear and front chambers resonate together.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "box/derived.h"
#include "core/driver.h"
#include "selvaran/model.h"
#include "tests/selvaran/model_reference.h"
#include "vortamen/model.h"

namespace selvaran {
namespace {

using Cx = std::complex<double>;

Cx ToStd(core::ComplexValue z) {
  return {z.re, z.im};
}

// The slot as the program holds it after load: derived driver values and
// acoustic elements computed with the air.
SystemSlot ResponseReady(SystemSlot s, const core::AirConditions& air) {
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  RecomputeElements(s, air);
  return s;
}

NetworkResult Solve(const SystemSlot& s, const core::AirConditions& air, double f) {
  return SolveNetwork(PrepareSystem(s, air), 2.0 * std::numbers::pi * f);
}

// |a − b| within a relative tolerance of the larger magnitude, or of `floor`
// for values that vanish (flows per volt are of the order of 1e-3 m³/s).
::testing::AssertionResult Close(const char* what, Cx got, Cx want, double rel = 1e-9,
                                 double floor = 1e-15) {
  const double scale = std::max({std::abs(got), std::abs(want), floor / rel});
  if (std::abs(got - want) <= rel * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": got " << got << ", want " << want;
}

class ModelTest : public ::testing::Test {
 protected:
  core::AirConditions air = core::DefaultAir();
  const double freqs[9] = {10.0, 17.3, 25.74, 33.0, 40.0, 48.1, 90.0, 211.0, 400.0};

  // A lossy base on which every type is set: a vented rear tuned at 38 Hz
  // that also holds PR data, a front chamber with both vent and PR data.
  SystemSlot Base() const {
    SystemSlot s = DefaultSystem();
    s.fB = 38.0;
    s.VD = 6.0;
    s.QAF = 30.0;
    s.QPF = 9.0;
    s.passive.Rs = 0.35;
    s.passive.L = 0.0015;
    s.passive.C = 0.0004;
    return s;
  }
};

TEST_F(ModelTest, EveryRearFrontAndConnectionMatchesTheNodalAnalysis) {
  const char* rearNames[] = {"Pr", "Vented", "Closed"};
  const char* frontNames[] = {"Pr", "pVent", "Mvent", "", "None"};
  const uint8_t fronts[] = {0, 1, 2, 4};
  int passive = 0;
  for (uint8_t rear = 0; rear < 3; ++rear) {
    for (uint8_t front : fronts) {
      for (uint8_t connection = 0; connection < 2; ++connection) {
        SystemSlot s = Base();
        s.RearType = rear;
        s.FrontType = front;
        s.Connection = connection;
        s.passive.PassiveType = static_cast<uint8_t>(passive++ % 4);
        s = ResponseReady(s, air);
        const PreparedSystem p = PrepareSystem(s, air);
        for (double f : freqs) {
          SCOPED_TRACE(std::string(rearNames[rear]) + " rear, " + frontNames[front] + " front, " +
                       (connection ? "Parallel" : "Cascade") + ", passive " +
                       std::to_string(s.passive.PassiveType) + ", f " + std::to_string(f));
          const double w = 2.0 * std::numbers::pi * f;
          const NetworkResult r = SolveNetwork(p, w);
          const reference::Result want = reference::Evaluate(s, air, w);
          EXPECT_TRUE(Close("Uout", ToStd(r.Uout), want.Uout));
          EXPECT_TRUE(Close("Zin", ToStd(r.Zin), want.Zin));
          EXPECT_TRUE(Close("Ud", ToStd(r.Ud), want.Ud));
          EXPECT_TRUE(Close("Ufront", ToStd(r.Ufront), want.Ufront));
          if (rear != 2) {
            EXPECT_TRUE(Close("Urear", ToStd(r.Urear), want.Urear));
          }
        }
      }
    }
  }
}

TEST_F(ModelTest, SingularParallelLoadsMatchTheNodalAnalysis) {
  struct Case {
    const char* name;
    uint8_t rear, front;
  };
  // A lossless vented rear chamber and a lossless lumped-vent front chamber
  // tuned alike resonate together at every frequency (and their outputs
  // cancel); a lossless closed rear chamber has no shunt at all. The tuning
  // is none of the test frequencies: where both chambers resonate at once
  // the cone is blocked between two infinite impedances and how the
  // pressure divides between them is not defined.
  const Case cases[] = {
      {"vented rear and lumped front tuned alike", 1, 2},
      {"closed rear without leakage, lumped front", 2, 2},
      {"closed rear without leakage, PR front", 2, 0},
      {"closed rear without leakage, pipe front", 2, 1},
  };
  for (const Case& c : cases) {
    SystemSlot s = Base();
    s.RearType = c.rear;
    s.FrontType = c.front;
    s.Connection = 1;
    s.QAS = s.QLS = s.QPS = s.QAF = s.QPF = 99999.0;
    s.passive.PassiveType = 0;
    s.fB = 42.0;
    s.VB = 28.3;
    s.VBF = 0.0283;
    // The lumped vent length that tunes the front chamber to fB too.
    s.VDF = 0.075;
    const double SVF = std::numbers::pi * s.VDF * s.VDF / 4.0;
    const double wF = 2.0 * std::numbers::pi * s.fB;
    const double rhoc2 = air.SoundSpeed * air.AirDensity * air.SoundSpeed;
    s.VLF = SVF / (air.AirDensity * wF * wF * (s.VBF / rhoc2)) - 0.7315 * s.VDF;
    s = ResponseReady(s, air);
    const PreparedSystem p = PrepareSystem(s, air);
    for (double f : freqs) {
      SCOPED_TRACE(std::string(c.name) + ", f " + std::to_string(f));
      const double w = 2.0 * std::numbers::pi * f;
      const NetworkResult r = SolveNetwork(p, w);
      const reference::Result want = reference::Evaluate(s, air, w);
      EXPECT_TRUE(Close("Zin", ToStd(r.Zin), want.Zin, 1e-7));
      EXPECT_TRUE(Close("Ud", ToStd(r.Ud), want.Ud, 1e-7));
      EXPECT_TRUE(Close("Uout", ToStd(r.Uout), want.Uout, 1e-7));
      EXPECT_GT(std::abs(ToStd(r.Zin)), s.driver.RE * 0.99);
      EXPECT_GT(std::abs(ToStd(r.Ud)), 0.0);
    }
  }
}

TEST_F(ModelTest, LosslessClosedRearWithoutFrontIsTheClosedBox) {
  // The same driver and box through the closed/vented/PR program's model.
  for (double VB : {8.0, 20.01, 60.0}) {
    SCOPED_TRACE("VB " + std::to_string(VB));
    SystemSlot s = Base();
    s.RearType = 2;
    s.FrontType = 4;
    s.Connection = 0;
    s.QAS = s.QLS = 99999.0;
    s.VB = VB;
    s.passive = core::PassiveEqData{0, 0.001, 0.0001, 0.0};
    s.eq.EqOrder = 0;
    s = ResponseReady(s, air);

    vortamen::SystemSlot v = vortamen::DefaultSystem();
    v.driver = s.driver;
    v.BoxType = 2;
    v.QAS = v.QLS = v.QPS = 99999.0;
    v.VB = VB;
    v.eq.EqOrder = 0;
    const vortamen::SystemCurves box = vortamen::EvaluateSystem(v, air);

    const PreparedSystem p = PrepareSystem(s, air);
    const vortamen::GridArray& grid = vortamen::FrequencyGrid();
    for (size_t k = 0; k < grid.size(); ++k) {
      SCOPED_TRACE("f " + std::to_string(grid[k]));
      const double w = 2.0 * std::numbers::pi * grid[k];
      const NetworkResult r = SolveNetwork(p, w);
      const Cx P = p.motor.REMMSPerBlSd * Cx(0.0, w) * ToStd(r.Uout);
      EXPECT_NEAR(20.0 * std::log10(std::abs(P)), box.boxMag[k], 1e-9);
      EXPECT_NEAR(std::arg(P) * 180.0 / std::numbers::pi, box.boxPhase[k], 1e-7);
      EXPECT_NEAR(std::abs(ToStd(r.Zin)), box.impedanceMag[k], 1e-9);
      // The load is the chamber alone: the cone's flow is the output.
      EXPECT_TRUE(Close("Uout = Ud", ToStd(r.Uout), ToStd(r.Ud), 1e-12));
    }
  }
}

TEST_F(ModelTest, CascadeAndParallelAgreeWithoutAFrontChamber) {
  for (uint8_t rear : {uint8_t{0}, uint8_t{1}}) {
    for (uint8_t passive = 0; passive < 4; ++passive) {
      SystemSlot s = Base();
      s.RearType = rear;
      s.FrontType = 4;
      s.passive.PassiveType = passive;
      s.Connection = 0;
      const PreparedSystem cascade = PrepareSystem(ResponseReady(s, air), air);
      s.Connection = 1;
      const PreparedSystem parallel = PrepareSystem(ResponseReady(s, air), air);
      for (double f : freqs) {
        SCOPED_TRACE("rear " + std::to_string(rear) + ", passive " + std::to_string(passive) +
                     ", f " + std::to_string(f));
        const double w = 2.0 * std::numbers::pi * f;
        const NetworkResult a = SolveNetwork(cascade, w);
        const NetworkResult b = SolveNetwork(parallel, w);
        EXPECT_TRUE(Close("Uout", ToStd(a.Uout), ToStd(b.Uout), 1e-12));
        EXPECT_TRUE(Close("Zin", ToStd(a.Zin), ToStd(b.Zin), 1e-12));
        EXPECT_TRUE(Close("Ud", ToStd(a.Ud), ToStd(b.Ud), 1e-12));
        EXPECT_TRUE(Close("Urear", ToStd(a.Urear), ToStd(b.Urear), 1e-12));
      }
    }
  }
}

TEST_F(ModelTest, LossQOf99999IsLosslessAnd99998IsNot) {
  struct Case {
    const char* name;
    double SystemSlot::*q;
    double SystemSlot::*element;  // nullptr: the front PR resistance
  };
  const Case cases[] = {
      {"QAS", &SystemSlot::QAS, &SystemSlot::RAB}, {"QLS", &SystemSlot::QLS, &SystemSlot::GAL},
      {"QPS", &SystemSlot::QPS, &SystemSlot::RAP}, {"QAF", &SystemSlot::QAF, &SystemSlot::RAF},
      {"QPF", &SystemSlot::QPF, nullptr},
  };
  for (const Case& c : cases) {
    for (double q : {99999.0, 99998.0, 1e6}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(q));
      SystemSlot s = Base();
      s.FrontType = 0;
      s.*c.q = q;
      s = ResponseReady(s, air);
      const double value = c.element ? s.*c.element : PrepareSystem(s, air).RAPF;
      if (q >= 99999.0) {
        EXPECT_EQ(value, 0.0);
      } else {
        EXPECT_GT(value, 0.0);
        EXPECT_TRUE(std::isfinite(value));
      }
    }
  }
}

TEST_F(ModelTest, FrontChamberOfNoVolume) {
  for (uint8_t front : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    for (uint8_t connection = 0; connection < 2; ++connection) {
      SystemSlot s = Base();
      s.FrontType = front;
      s.Connection = connection;
      s.VBF = 0.0;
      s = ResponseReady(s, air);
      EXPECT_EQ(s.CAF, 0.0);
      const PreparedSystem p = PrepareSystem(s, air);
      // The vent mass is defined without a chamber (the lumped vent uses it).
      if (front == 2) {
        EXPECT_TRUE(std::isfinite(p.MAF));
        EXPECT_GT(p.MAF, 0.0);
      }
      for (double f : freqs) {
        SCOPED_TRACE("front " + std::to_string(front) + ", connection " +
                     std::to_string(connection) + ", f " + std::to_string(f));
        const double w = 2.0 * std::numbers::pi * f;
        const NetworkResult r = SolveNetwork(p, w);
        const reference::Result want = reference::Evaluate(s, air, w);
        EXPECT_TRUE(Close("Uout", ToStd(r.Uout), want.Uout));
        EXPECT_TRUE(Close("Zin", ToStd(r.Zin), want.Zin));
        EXPECT_TRUE(Close("Ud", ToStd(r.Ud), want.Ud));
        EXPECT_TRUE(Close("Ufront", ToStd(r.Ufront), want.Ufront));
      }
    }
  }
}

TEST_F(ModelTest, SeriesImpedanceSitsAheadOfTheVoiceCoil) {
  struct Case {
    const char* name;
    uint8_t type;
    double L, C, Rs, w;
    Cx ZE;
  };
  const double w0 = 1.0 / std::sqrt(0.001 * 0.0001);
  const Case cases[] = {
      {"None is Rs whatever L and C hold", 0, 0.5, 1e-6, 2.5, 1000.0, {2.5, 0.0}},
      {"Lops 1 mH at 1000 per second", 1, 0.001, 0.0001, 0.0, 1000.0, {0.0, 1.0}},
      {"Hips 100 uF at 1000 per second", 2, 0.001, 0.0001, 1.2, 1000.0, {1.2, -10.0}},
      {"Both at 1/sqrt(LC) is Rs", 3, 0.001, 0.0001, 0.8, w0, {0.8, 0.0}},
      {"Hips with C 0 shorts the capacitor", 2, 0.001, 0.0, 0.0, 1000.0, {0.0, 0.0}},
      {"Both with C negative keeps L only", 3, 0.001, -0.0001, 0.0, 1000.0, {0.0, 1.0}},
      {"damaged type acts as Both", 9, 0.001, 0.0001, 0.0, 1000.0, {0.0, -9.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = ResponseReady(Base(), air);
    s.passive = core::PassiveEqData{0, c.L, c.C, 0.0};
    const NetworkResult bare = SolveNetwork(PrepareSystem(s, air), c.w);
    s.passive = core::PassiveEqData{c.type, c.L, c.C, c.Rs};
    const PreparedSystem p = PrepareSystem(s, air);
    const NetworkResult r = SolveNetwork(p, c.w);
    const Cx ZE = ToStd(core::SeriesImpedance(p.series, c.w));
    EXPECT_NEAR(ZE.real(), c.ZE.real(), 1e-12);
    EXPECT_NEAR(ZE.imag(), c.ZE.imag(), 1e-12);
    // The impedance the source sees grows by ZE; the driver's own part is
    // unchanged.
    EXPECT_TRUE(Close("Zin", ToStd(r.Zin), ToStd(bare.Zin) + c.ZE, 1e-12));
  }
}

TEST_F(ModelTest, PipeVentResonatesWhereThetaReachesMultiplesOfPi) {
  // A 1.5 m pipe: θ = ω·VLF/c is π near 115 Hz and 2π near 229 Hz. There
  // the pipe's input is a short: the front chamber is bypassed and the
  // system is the rear chamber alone, with the output leaving through the
  // pipe in or against the phase of the rear system's output; just above
  // lies the narrow peak where the chamber resonates with the pipe.
  SystemSlot s = Base();
  s.FrontType = 1;
  s.VLF = 1.5;
  s.QAF = 99999.0;
  s = ResponseReady(s, air);
  SystemSlot bare = s;
  bare.FrontType = 4;
  const PreparedSystem p = PrepareSystem(s, air);
  const PreparedSystem q = PrepareSystem(bare, air);
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE("k " + std::to_string(k));
    const double w = k * std::numbers::pi * air.SoundSpeed / s.VLF;
    const NetworkResult at = SolveNetwork(p, w);
    const NetworkResult rearOnly = SolveNetwork(q, w);
    const reference::Result want = reference::Evaluate(s, air, w);
    EXPECT_TRUE(Close("Uout", ToStd(at.Uout), want.Uout));
    EXPECT_TRUE(Close("Zin", ToStd(at.Zin), want.Zin));
    EXPECT_TRUE(Close("Zin bypassed", ToStd(at.Zin), ToStd(rearOnly.Zin), 1e-9));
    EXPECT_TRUE(Close("Ud bypassed", ToStd(at.Ud), ToStd(rearOnly.Ud), 1e-9));
    const double sign = k % 2 == 1 ? -1.0 : 1.0;
    EXPECT_TRUE(Close("Uout bypassed", ToStd(at.Uout), sign * ToStd(rearOnly.Uout), 1e-9));

    // The largest output within ±10 % of θ = kπ lies within 5 % of it and
    // stands far above the response at the ends of that band.
    double peak = 0.0, peakAt = 0.0;
    for (int i = -100; i <= 100; ++i) {
      const double ratio = 1.0 + 0.001 * i;
      const double u = std::abs(ToStd(SolveNetwork(p, w * ratio).Uout));
      if (u > peak) {
        peak = u;
        peakAt = ratio;
      }
    }
    EXPECT_NEAR(peakAt, 1.0, 0.05);
    for (double side : {0.9, 1.1}) {
      EXPECT_GT(peak, 4.0 * std::abs(ToStd(SolveNetwork(p, w * side).Uout))) << "side " << side;
    }
  }
}

TEST_F(ModelTest, FrontChamberBlocksTheConeAtItsResonance) {
  // Behind a lossless closed rear chamber the load is the rear chamber in
  // series with the front one, which is infinite where the front chamber
  // resonates with its outlet: the cone stands still there. The lumped vent
  // resonates at the Helmholtz fBF the front box window shows (42.84 Hz for
  // the default); the pipe, without end corrections, higher (48.1 Hz).
  struct Case {
    const char* name;
    uint8_t front;
    double want;
  };
  const Case cases[] = {
      {"lumped vent", 2, 42.84},
      {"pipe vent", 1, 48.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot s = DefaultSystem();
    s.RearType = 2;
    s.FrontType = c.front;
    s.QAS = s.QLS = s.QAF = 99999.0;
    s = ResponseReady(s, air);
    const PreparedSystem p = PrepareSystem(s, air);
    double least = 1e300, at = 0.0;
    for (double f = 35.0; f <= 55.0; f += 0.005) {
      const double u = std::abs(ToStd(SolveNetwork(p, 2.0 * std::numbers::pi * f).Ud));
      if (u < least) {
        least = u;
        at = f;
      }
    }
    EXPECT_NEAR(at, c.want, 0.05);
    EXPECT_LT(least, 1e-3 * std::abs(ToStd(SolveNetwork(p, 2.0 * std::numbers::pi * 70.0).Ud)));
  }
}

TEST_F(ModelTest, OutOfRangeCodesUseTheNearestValidType) {
  struct Case {
    const char* name;
    uint8_t rear, front, connection;
    uint8_t wantRear, wantFront, wantConnection;
  };
  const Case cases[] = {
      {"rear 9 is Closed", 9, 1, 0, 2, 1, 0},
      {"front 3 is None", 1, 3, 1, 1, 4, 1},
      {"front 200 is None", 0, 200, 0, 0, 4, 0},
      {"connection 7 is Parallel", 0, 2, 7, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemSlot odd = Base();
    odd.RearType = c.rear;
    odd.FrontType = c.front;
    odd.Connection = c.connection;
    SystemSlot valid = odd;
    valid.RearType = c.wantRear;
    valid.FrontType = c.wantFront;
    valid.Connection = c.wantConnection;
    odd = ResponseReady(odd, air);
    valid = ResponseReady(valid, air);
    for (double f : freqs) {
      const NetworkResult a = Solve(odd, air, f);
      const NetworkResult b = Solve(valid, air, f);
      EXPECT_EQ(ToStd(a.Uout), ToStd(b.Uout));
      EXPECT_EQ(ToStd(a.Zin), ToStd(b.Zin));
    }
  }
}

}  // namespace
}  // namespace selvaran
