// The network solved into measured drivers: into a measured resistor it is
// the response display's network; the Zobel fitted to a voice coil flattens
// it; the measured curves are taken between their points as the program
// says.
#include "pellanor/measured_response.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pellanor/design_options.h"
#include "pellanor/response_plot.h"
#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/measured_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

using testing_support::TempDir;

pellanor::CrossoverSetup MeasuredSetupOf(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  const batch::ParseResult parsed = batch::ParseArgs(views, pellanor::ExportOptions());
  return std::get<pellanor::CrossoverSetup>(pellanor::SetupFromArgs(parsed.args.value()));
}

double AngleApart(double a, double b) {
  return std::fabs(std::remainder(a - b, 360.0));
}

// A flat 0 dB FRD with zero phase on every way and a ZMA of each way's own
// resistor: every quantity is the response display's, and each way's
// acoustic response is its section's, the sum the combined response.
TEST(MeasuredResponse, IntoMeasuredResistorsItIsTheDisplaysNetwork) {
  TempDir dir;
  const std::vector<double> files = LogPoints(5, 40000, 300);
  const auto flat = dir.Path() / "flat.frd";
  WriteCurve(
      flat, files, [](double) { return Complex(1, 0); }, true);
  for (const DesignCase& d : Designs()) {
    SCOPED_TRACE(d.name);
    const pellanor::CrossoverSetup setup = MeasuredSetupOf(d.args);
    const pellanor::ComponentValues values = pellanor::DesignNetwork(setup);
    pellanor::MeasuredDrivers drivers;
    const double loads[] = {setup.Rw, setup.Rm, setup.Rt};
    for (int w = 0; w < pellanor::kWayCount; ++w) {
      const auto zma = dir.Path() / ("way" + std::to_string(w) + ".zma");
      WriteCurve(
          zma, files, [&](double) { return Complex(loads[w], 0); }, false);
      drivers.way[w] = LoadedDriver(flat.string(), zma.string());
    }
    for (double lower : {pellanor::kTableLowerFrequency, pellanor::kGraphLowerFrequency}) {
      const std::vector<double> grid = pellanor::FrequencyGrid(lower, pellanor::kResponsePoints);
      const pellanor::ResponseSet today = pellanor::ComputeResponsesAt(setup, values, grid);
      const pellanor::MeasuredResponseSet measured =
          pellanor::ComputeMeasuredResponses(setup, values, drivers, grid);
      ASSERT_TRUE(measured.complete);
      ASSERT_EQ(measured.network.value.size(), grid.size());
      ASSERT_EQ(measured.sumLevel.size(), grid.size());
      for (size_t k = 0; k < grid.size(); ++k) {
        SCOPED_TRACE(grid[k]);
        const auto& q = today.value[k];
        const auto& m = measured.network.value[k];
        for (int i = 0; i < pellanor::kQuantityCount; ++i) {
          const bool angle = i == pellanor::kCombinedPhase || i == pellanor::kLowPhase ||
                             i == pellanor::kHighPhase || i == pellanor::kBandPhase;
          if (angle) {
            EXPECT_LE(AngleApart(m[i], q[i]), 1e-9) << i;
          } else {
            EXPECT_NEAR(m[i], q[i], 1e-12) << i;
          }
        }
        EXPECT_NEAR(measured.wayLevel[pellanor::kWoofer][k], q[pellanor::kLowMag], 1e-12);
        EXPECT_LE(AngleApart(measured.wayPhase[pellanor::kWoofer][k], q[pellanor::kLowPhase]),
                  1e-9);
        EXPECT_NEAR(measured.wayLevel[pellanor::kTweeter][k], q[pellanor::kHighMag], 1e-12);
        EXPECT_LE(AngleApart(measured.wayPhase[pellanor::kTweeter][k], q[pellanor::kHighPhase]),
                  1e-9);
        if (setup.ThreeWay()) {
          EXPECT_NEAR(measured.wayLevel[pellanor::kMidrange][k], q[pellanor::kBandMag], 1e-12);
          EXPECT_LE(AngleApart(measured.wayPhase[pellanor::kMidrange][k], q[pellanor::kBandPhase]),
                    1e-9);
        } else {
          EXPECT_TRUE(measured.wayLevel[pellanor::kMidrange].empty());
        }
        EXPECT_NEAR(measured.sumLevel[k], q[pellanor::kCombinedMag], 1e-12);
        if (q[pellanor::kCombinedMag] > -100) {
          EXPECT_LE(AngleApart(measured.sumPhase[k], q[pellanor::kCombinedPhase]), 1e-9);
        }
      }
    }
  }
}

// The Zobel of a voice coil RE + jωLe is R = RE, C = Le/RE², and the coil
// with it is RE over the whole range.
TEST(MeasuredResponse, ZobelFlattensTheVoiceCoil) {
  struct Case {
    const char* name;
    double RE, Le, from, to;
    int points;
    bool resonance;  // the motional impedance of RlcDriver in series
  };
  const Case cases[] = {
      {"a woofer's coil", 6.2, 1.1e-3, 10, 20000, 200, false},
      {"a tweeter's coil", 3.4, 0.05e-3, 500, 40000, 150, false},
      {"a short file", 7.0, 0.5e-3, 2000, 5000, 12, false},
      {"a woofer with its resonance at 41 Hz", 6.2, 0.6e-3, 10, 20000, 300, true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto zma = dir.Path() / "coil.zma";
    const auto frd = dir.Path() / "coil.frd";
    const std::vector<double> f = LogPoints(c.from, c.to, c.points);
    RlcDriver rlc;
    rlc.RE = c.RE, rlc.Le = c.Le;
    const auto coil = [&](double x) {
      return c.resonance ? rlc.At(x) : Complex(c.RE, 2 * M_PI * x * c.Le);
    };
    WriteCurve(zma, f, coil, false);
    WriteCurve(
        frd, f, [](double) { return Complex(1, 0); }, true);
    const pellanor::MeasuredDriver d = LoadedDriver(frd.string(), zma.string());
    ASSERT_TRUE(d.zobel.has_value());
    EXPECT_NEAR(d.zobel->R, c.RE, 0.01 * c.RE);
    EXPECT_NEAR(d.zobel->C, c.Le / (c.RE * c.RE), 0.01 * c.Le / (c.RE * c.RE));
    if (c.resonance) continue;
    for (double x : LogPoints(c.from, c.to, 97)) {
      const Complex z(d.impedance->At(x).re, d.impedance->At(x).im);
      const core::ComplexValue withZobel = pellanor::WithZobel(
          core::ComplexValue{z.real(), z.imag()}, *d.zobel, pellanor::kTwoPi * x);
      EXPECT_NEAR(std::abs(Complex(withZobel.re, withZobel.im)), c.RE, 0.01 * c.RE) << x;
    }
  }
  // A flat resistor and a falling impedance have no rise to compensate.
  for (const auto& [name, z] : std::vector<std::pair<const char*, std::function<Complex(double)>>>{
           {"a resistor", [](double) { return Complex(8, 0); }},
           {"a capacitor's fall", [](double x) { return Complex(8, -1000 / x); }}}) {
    SCOPED_TRACE(name);
    const auto zma = dir.Path() / "flat.zma";
    WriteCurve(zma, LogPoints(20, 20000, 50), z, false);
    WriteCurve(
        dir.Path() / "flat.frd", LogPoints(20, 20000, 50), [](double) { return Complex(1, 0); },
        true);
    const pellanor::MeasuredDriver d =
        LoadedDriver((dir.Path() / "flat.frd").string(), zma.string());
    EXPECT_TRUE(d.coil.has_value());
    EXPECT_FALSE(d.zobel.has_value());
  }
}

// Between the file's points: linear in log frequency, in the magnitude (dB
// or ohms) and in the unwrapped phase; not a number outside its range.
TEST(MeasuredResponse, CurvesBetweenTheirPoints) {
  TempDir dir;
  const auto frd = dir.Path() / "w.frd";
  std::ofstream(frd) << "100 80 170\n200 86 -170\n400 90 -150\n";
  const auto zma = dir.Path() / "w.zma";
  std::ofstream(zma) << "100 6 0\n400 12 90\n";
  const pellanor::MeasuredDriver d = LoadedDriver(frd.string(), zma.string());
  const pellanor::MeasuredCurve& r = *d.response;
  EXPECT_EQ(r.phase, (std::vector<double>{170, 190, 210}));  // unwrapped
  struct Case {
    double f, dB, degrees;
  };
  for (const Case& c : {Case{100, 80, 170}, Case{200, 86, 190}, Case{400, 90, 210},
                        Case{std::sqrt(2.0) * 100, 83, 180}, Case{std::sqrt(2.0) * 200, 88, 200},
                        Case{400 * (1 + 1e-12), 90, 210}}) {
    SCOPED_TRACE(c.f);
    const core::ComplexValue v = r.At(c.f);
    const Complex h(v.re, v.im);
    EXPECT_NEAR(20 * std::log10(std::abs(h)), c.dB, 1e-9);
    EXPECT_LE(AngleApart(std::arg(h) * kTestDegrees, c.degrees), 1e-9);
  }
  for (double outside : {99.0, 401.0, 0.0, -5.0, std::nan("")}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(std::isnan(r.At(outside).re));
    EXPECT_TRUE(std::isnan(d.impedance->At(outside).im));
  }
  const core::ComplexValue z = d.impedance->At(200);  // half way: 9 ohms at 45°
  EXPECT_NEAR(std::abs(Complex(z.re, z.im)), 9, 1e-12);
  EXPECT_NEAR(std::arg(Complex(z.re, z.im)) * kTestDegrees, 45, 1e-9);
  EXPECT_FALSE(d.response->minimumPhase);

  // Outside a file's range whatever depends on it is not a number.
  pellanor::MeasuredDrivers drivers;
  drivers.way[pellanor::kWoofer] = d;
  const pellanor::CrossoverSetup setup = pellanor::kTwoWayDefaults;
  const pellanor::MeasuredResponseSet set = pellanor::ComputeMeasuredResponses(
      setup, pellanor::DesignNetwork(setup), drivers, {50, 200, 1000});
  EXPECT_TRUE(std::isnan(set.network.value[0][pellanor::kLowMag]));
  EXPECT_TRUE(std::isnan(set.network.value[0][pellanor::kInputImpedance]));
  EXPECT_FALSE(std::isnan(set.network.value[0][pellanor::kHighMag]));  // into its resistor
  EXPECT_FALSE(std::isnan(set.network.value[1][pellanor::kLowMag]));
  EXPECT_TRUE(std::isnan(set.wayLevel[pellanor::kWoofer][2]));
  EXPECT_FALSE(set.complete);
  EXPECT_TRUE(set.sumLevel.empty());
}

}  // namespace
}  // namespace pellanor_test
