// The Thiele-Small fit against measurements written from known drivers by
// the program's own model with a voice-coil inductance: every second
// measurement, without and with noise, for drivers of high and low Q.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/air.h"
#include "core/driver.h"
#include "core/impedance_fit.h"
#include "core/second_measurement.h"
#include "tests/vortamen/synthetic_impedance.h"

namespace vortamen {
namespace {

using synthetic::Noise;

enum class Method { AddedMass, ClosedBox, KnownVas };

struct Known {
  std::string name;
  core::DriverData driver;
  double Le;     // H
  double grams;  // the added mass
  double VB;     // the closed box, litres
};

core::DriverData Driver(double RE, double fS, double VAS, double QES, double QMS, double SD) {
  core::DriverData d;
  d.RE = RE, d.fS = fS, d.VAS = VAS, d.QES = QES, d.QMS = QMS, d.SD = SD;
  d.PE = 50.0, d.xmax = 5.0;
  return d;
}

std::vector<Known> Drivers() {
  return {
      // vortamen's built-in driver: a narrow, tall peak (QMS 9.35).
      {"high QMS", Driver(6.0, 40.0, 28.3, 0.399, 9.35, 220.0), 0.6e-3, 20.0, 15.0},
      // morvelin's: a broad one (QMS 2.1).
      {"low QMS", Driver(5.27, 35.5, 52.1, 0.54, 2.1, 210.0), 1.2e-3, 25.0, 30.0},
      // A small woofer resonating higher, with little inductance.
      {"small", Driver(3.4, 80.0, 9.5, 0.62, 4.1, 130.0), 0.25e-3, 8.0, 6.0},
  };
}

struct Fitted {
  core::ImpedanceFit freeAir;
  double VAS = 0.0;
  double MMS = 0.0;  // kg
};

// How a measurement is fitted: with its phase or from |Z| alone, and the
// coil's model.
struct Reading {
  bool phase = true;
  core::CoilModel coil = core::CoilModel::Inductance;
};

core::ImpedanceFit Fit(const synthetic::Measurement& m, const Reading& how) {
  const core::FitOutcome out =
      core::FitImpedance({m.frequency, m.magnitude, m.phase, how.phase}, how.coil);
  EXPECT_TRUE(out.fit.has_value()) << out.reason;
  return out.fit.value_or(core::ImpedanceFit{});
}

Fitted Measure(const Known& k, Method method, const Noise& noise, const Reading& how) {
  const std::vector<double> f = synthetic::LogPoints();
  const core::AirConditions air = core::DefaultAir();
  auto Fit = [&how](const synthetic::Measurement& m) { return vortamen::Fit(m, how); };
  Fitted r;
  r.freeAir = Fit(synthetic::Impedance(k.driver, synthetic::kFreeAir, k.Le, noise, f));
  Noise second = noise;
  second.seed += 1000;  // the second measurement has noise of its own
  core::MassOutcome mass;
  switch (method) {
    case Method::AddedMass: {
      const core::DriverData loaded = synthetic::WithAddedMass(k.driver, k.grams);
      mass = core::FromAddedMass(
          r.freeAir, Fit(synthetic::Impedance(loaded, synthetic::kFreeAir, k.Le, second, f)),
          k.grams, k.driver.SD, air);
      break;
    }
    case Method::ClosedBox:
      mass =
          core::FromClosedBox(r.freeAir, Fit(synthetic::Impedance(k.driver, k.VB, k.Le, second, f)),
                              k.VB, k.driver.SD, air);
      break;
    case Method::KnownVas:
      mass = core::FromKnownVas(r.freeAir, k.driver.VAS, k.driver.SD, air);
      break;
  }
  EXPECT_TRUE(mass.values.has_value()) << mass.reason;
  if (mass.values) r.VAS = mass.values->VAS, r.MMS = mass.values->MMS;
  return r;
}

double Off(double got, double want) {
  return 100.0 * std::abs(got / want - 1.0);
}

TEST(ImpedanceFitTest, FindsTheDriverByEverySecondMeasurementWithAndWithoutNoise) {
  struct Case {
    std::string name;
    Method method;
    Noise noise;
    double electrical, vas;  // the largest errors allowed, percent
    Reading how = {};
  };
  const Noise clean{};
  const Noise noisy{0.01, 1.0, 7};
  const Reading magnitudeOnly{false, core::CoilModel::Inductance};
  const Reading semi{true, core::CoilModel::SemiInductance};
  const std::vector<Case> cases{
      {"added mass, clean", Method::AddedMass, clean, 0.5, 2.0},
      {"closed box, clean", Method::ClosedBox, clean, 0.5, 2.0},
      {"known VAS, clean", Method::KnownVas, clean, 0.5, 2.0},
      {"added mass, noisy", Method::AddedMass, noisy, 2.0, 5.0},
      {"closed box, noisy", Method::ClosedBox, noisy, 2.0, 5.0},
      {"known VAS, noisy", Method::KnownVas, noisy, 2.0, 5.0},
      // A file without a phase column, and the semi-inductance's fit of a
      // plain inductance (its exponent free).
      {"added mass, noisy, |Z| only", Method::AddedMass, noisy, 2.0, 5.0, magnitudeOnly},
      {"closed box, noisy, |Z| only", Method::ClosedBox, noisy, 2.0, 5.0, magnitudeOnly},
      {"closed box, clean, semi-inductance", Method::ClosedBox, clean, 0.5, 2.0, semi},
      {"added mass, noisy, semi-inductance", Method::AddedMass, noisy, 2.0, 5.0, semi},
  };
  for (const Known& k : Drivers()) {
    const double MMS = core::ComputeDriverDerived(k.driver, core::DefaultAir()).MMS;
    for (const Case& c : cases) {
      for (uint32_t seed : {c.noise.seed, c.noise.seed + 1, c.noise.seed + 2}) {
        SCOPED_TRACE(k.name + ", " + c.name + ", seed " + std::to_string(seed));
        Noise noise = c.noise;
        noise.seed = seed;
        const Fitted r = Measure(k, c.method, noise, c.how);
        EXPECT_LE(Off(r.freeAir.fS, k.driver.fS), c.electrical);
        EXPECT_LE(Off(r.freeAir.QMS, k.driver.QMS), c.electrical);
        EXPECT_LE(Off(r.freeAir.QES, k.driver.QES), c.electrical);
        EXPECT_LE(Off(r.freeAir.RE, k.driver.RE), c.electrical);
        EXPECT_LE(Off(r.VAS, k.driver.VAS), c.vas);
        EXPECT_LE(Off(r.MMS, MMS), c.vas);
        if (c.noise.magnitude == 0.0) {
          // Without noise the fit is the model itself: the inductance too.
          EXPECT_LE(Off(r.freeAir.K, k.Le), 0.5);
          EXPECT_NEAR(r.freeAir.n, 1.0, 1e-3);
          EXPECT_LT(r.freeAir.magnitudeResidual, 1e-3);
          break;  // one seed is enough without noise
        }
        // With noise the residual is the noise: about 1 % and 1°.
        EXPECT_GT(r.freeAir.magnitudeResidual, 0.7);
        EXPECT_LT(r.freeAir.magnitudeResidual, 1.3);
        if (c.how.phase) {
          EXPECT_GT(r.freeAir.phaseResidual, 0.7);
          EXPECT_LT(r.freeAir.phaseResidual, 1.3);
        } else {
          EXPECT_EQ(r.freeAir.phaseResidual, 0.0);
        }
      }
    }
  }
}

// A voice coil whose impedance rises as ω^0.7 (the losses of the pole
// piece): the semi-inductance follows it and finds the driver; a plain
// inductance cannot, and says so in its residual.
TEST(ImpedanceFitTest, TheSemiInductanceFollowsACoilThatRisesSlowerThanAnInductance) {
  const Known k = Drivers()[0];
  const double K = 0.02, n = 0.7;  // ohm·s^0.7: 6.7 ohm at 1 kHz
  const synthetic::Measurement m =
      synthetic::Impedance(k.driver, synthetic::kFreeAir, K, {}, synthetic::LogPoints(), n);
  const core::ImpedanceFit semi = Fit(m, {true, core::CoilModel::SemiInductance});
  EXPECT_LE(Off(semi.fS, k.driver.fS), 0.5);
  EXPECT_LE(Off(semi.QMS, k.driver.QMS), 0.5);
  EXPECT_LE(Off(semi.QES, k.driver.QES), 0.5);
  EXPECT_LE(Off(semi.RE, k.driver.RE), 0.5);
  EXPECT_LE(Off(semi.K, K), 0.5);
  EXPECT_NEAR(semi.n, n, 1e-3);
  EXPECT_LT(semi.magnitudeResidual, 1e-3);
  const core::ImpedanceFit plain = Fit(m, {true, core::CoilModel::Inductance});
  EXPECT_EQ(plain.n, 1.0);
  EXPECT_GT(plain.magnitudeResidual, 100.0 * semi.magnitudeResidual);
}

}  // namespace
}  // namespace vortamen
