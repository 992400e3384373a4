// selvaran export: each format read back by a reader of its own (JSON by
// nlohmann, CSV by the tests' reader, FRD/ZMA line by line with strtod), the
// numbers equal to the curves the plot draws and to the miscellaneous window
// of the running program, and one band-pass response checked against its
// closed form at the front chamber's tuning.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <nlohmann/json.hpp>
#include <numbers>

#include "batch/args.h"
#include "box/derived.h"
#include "core/air.h"
#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "selvaran/curves.h"
#include "selvaran/export.h"
#include "selvaran/misc_calc.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"
#include "tests/selvaran/harness.h"
#include "tests/support/export_run.h"

namespace selvaran_test {
namespace {

using selvaran::FrontKind;
using selvaran::RearKind;
using selvaran::SystemSlot;
using testing_support::CsvColumn;
using testing_support::CsvRow;
using testing_support::SubcommandRun;

constexpr double kLossless = selvaran::kLossless;

SubcommandRun Export(const std::vector<std::string>& args) {
  return testing_support::RunBoxSubcommand(selvaran::ExportDefinition(), "export", args);
}

void WriteSession(const fs::path& file, const std::vector<SystemSlot>& systems) {
  testing_support::WriteSlots(file, systems, selvaran::DefaultSystem(),
                              [](const SystemSlot& s) { return selvaran::EncodeSlot(s); });
}

// A slot as the program holds it after the start: the derived driver values
// and the acoustic elements of the built-in air.
SystemSlot Ready(SystemSlot s) {
  const core::AirConditions air = core::DefaultAir();
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  selvaran::RecomputeElements(s, air);
  return s;
}

// The four systems of the tests: A the built-in one (PR rear, pipe vent in
// front, third-order equalizer); B a vented rear with a PR in front in
// Parallel behind both passive elements; C a lossless closed rear with a
// lumped front vent and nothing ahead of the driver; D a closed box.
std::vector<SystemSlot> Systems() {
  SystemSlot b = selvaran::DefaultSystem();
  b.RearType = static_cast<uint8_t>(RearKind::Vented);
  b.FrontType = static_cast<uint8_t>(FrontKind::Pr);
  b.Connection = 1;
  b.passive = {core::kPassiveBoth, 0.0012, 0.0004, 0.5};
  b.eq.EqOrder = 2;
  SystemSlot c = selvaran::DefaultSystem();
  c.RearType = static_cast<uint8_t>(RearKind::Closed);
  c.FrontType = static_cast<uint8_t>(FrontKind::Mvent);
  c.QAS = c.QLS = c.QPS = c.QAF = kLossless;
  c.VB = 15.0;
  c.VBF = 0.03;
  c.eq.EqOrder = 0;
  SystemSlot d = selvaran::DefaultSystem();
  d.RearType = static_cast<uint8_t>(RearKind::Closed);
  d.FrontType = static_cast<uint8_t>(FrontKind::None);
  d.VB = 40.0;
  return {selvaran::DefaultSystem(), b, c, d};
}

class SelvaranExport : public ::testing::Test {
 protected:
  void SetUp() override {
    systems_ = Systems();
    WriteSession(session_, systems_);
    for (const SystemSlot& s : systems_) ready_.push_back(Ready(s));
  }
  std::string Session() const { return "--session=" + session_.string(); }

  TempDir dir_;
  fs::path session_ = dir_.Path() / "in.ses";
  std::vector<SystemSlot> systems_, ready_;
};

TEST_F(SelvaranExport, CsvColumnsAreThePlottedCurves) {
  const fs::path out = dir_.Path() / "all.csv";
  std::vector<CsvRow> rows;
  ASSERT_NO_FATAL_FAILURE(testing_support::ReadGridCsv(
      Export({Session(), "--systems=dcba", "--output=" + out.string()}), out, rows));

  const auto air = core::DefaultAir();
  const selvaran::PlotData all = box::EvaluatePlot<selvaran::Program>(15, ready_, air);
  ASSERT_EQ(all.curves.size(), 4u);
  const double V = std::sqrt(all.basis.power * all.basis.resistance);
  testing_support::HeadlessGraph headless;

  // The outlets each system's chambers give, as columns and as graphs.
  struct Outlet {
    const char* column;
    char key;
    core::GridArray selvaran::SystemCurves::*values;
  };
  const std::vector<std::vector<Outlet>> outlets{
      {{"rear PR excursion (mm RMS)", 'R', &selvaran::SystemCurves::rearPerVolt},
       {"front vent air speed (%c)", 'F', &selvaran::SystemCurves::frontPerVolt}},
      {{"rear vent air speed (%c)", 'V', &selvaran::SystemCurves::rearPerVolt},
       {"front PR excursion (mm RMS)", 'F', &selvaran::SystemCurves::frontPerVolt}},
      {{"front vent air speed (%c)", 'F', &selvaran::SystemCurves::frontPerVolt}},
      {},
  };
  const auto& header = rows.at(0);
  for (size_t i = 0; i < 4; ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    const selvaran::SystemCurves& c = all.curves[i];
    testing_support::ExpectCommonCurveColumns(rows, L, c);
    // Outlet columns only for the outlets the system has.
    EXPECT_EQ(std::count_if(header.begin(), header.end(),
                            [&](const std::string& h) {
                              return h.starts_with(L + " rear") || h.starts_with(L + " front");
                            }),
              static_cast<std::ptrdiff_t>(outlets[i].size()));

    // The one system's graphs: the exported values fall on the plotted
    // pixel rows.
    const selvaran::PlotData one =
        box::EvaluatePlot<selvaran::Program>(static_cast<uint8_t>(1u << i), ready_, air);
    ASSERT_EQ(std::sqrt(one.basis.power * one.basis.resistance), V);  // one driver
    std::vector<testing_support::PlottedColumn> graphs{
        {'S', "SPL (dB)", graph::kScaleSpl},
        {'D', "cone excursion (mm RMS)", graph::kScaleExcursion},
        {'A', "impedance magnitude (ohm)", graph::kScaleImpedance},
        {'M', "box magnitude (dB)", graph::kScaleLevel},  // a single system's first curve
    };
    for (const Outlet& o : outlets[i]) {
      graphs.emplace_back(o.key, o.column, graph::kScaleExcursion);
      const std::vector<double> values = CsvColumn(rows, L + " " + o.column);
      for (size_t k = 0; k < 65; ++k) EXPECT_EQ(values[k], (c.*o.values)[k] * V) << k;
    }
    testing_support::ExpectColumnsOnThePlottedRows(headless.g, rows, L, graphs, [&](char key) {
      return box::BuildGraph<selvaran::Program>(headless.g, one, key, V, "80.0");
    });
  }
}

// More frequencies than one evaluation takes are the model's at each of
// them: a grid point exported among 200 others has the grid's values.
TEST_F(SelvaranExport, AnyGridIsTheModelAtItsFrequencies) {
  const auto& grid = core::FrequencyGrid();
  const SubcommandRun r =
      Export({Session(), "--systems=B", "--points=129", "--from=10", "--to=400"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  ASSERT_EQ(f.size(), 129u);
  const std::vector<double> mag = CsvColumn(*rows, "B system magnitude (dB)");
  const std::vector<double> front = CsvColumn(*rows, "B front PR excursion (mm RMS)");
  for (size_t k : {size_t{0}, size_t{64}, size_t{65}, size_t{100}, size_t{128}}) {
    SCOPED_TRACE(f[k]);
    const std::array<double, 1> at{f[k]};
    const selvaran::SystemCurves c = selvaran::ComputeCurvesAt(ready_[1], core::DefaultAir(), at);
    EXPECT_EQ(mag[k], c.systemMag[0]);
    EXPECT_EQ(front[k], c.frontPerVolt[0] * std::sqrt(80.0 * 6.0));
  }
  // The grid's own points, evaluated alone, are the grid's values.
  const selvaran::SystemCurves onGrid =
      selvaran::ComputeSystemCurves(ready_[1], core::DefaultAir());
  const std::array<double, 2> two{grid[40], grid[3]};
  const selvaran::SystemCurves some = selvaran::ComputeCurvesAt(ready_[1], core::DefaultAir(), two);
  EXPECT_EQ(some.impedanceMag[0], onGrid.impedanceMag[40]);
  EXPECT_EQ(some.impedanceMag[1], onGrid.impedanceMag[3]);
  EXPECT_EQ(some.rearPerVolt[1], onGrid.rearPerVolt[3]);
}

TEST_F(SelvaranExport, JsonHoldsTheFieldsTheMiscValuesAndTheCurves) {
  const SubcommandRun r = Export({Session(), "--systems=ABCD", "--format=json", "--watts=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["program"], "selvaran");
  EXPECT_EQ(j["watts"], 20.0);
  ASSERT_EQ(j["systems"].size(), 4u);
  const auto air = core::DefaultAir();
  const nlohmann::json& a = j["systems"][0];
  EXPECT_EQ(a["id"], "Default");
  // The front box window's units: litres, cm², cm, and the tuning in Hz.
  EXPECT_EQ(a["inputs"]["VBF"]["value"], systems_[0].VBF * 1000.0);
  EXPECT_EQ(a["inputs"]["VBF"]["unit"], "l");
  EXPECT_EQ(a["inputs"]["SPF"]["value"], systems_[0].SPF * 10000.0);
  EXPECT_EQ(a["inputs"]["VDF"]["value"], systems_[0].VDF * 100.0);
  EXPECT_EQ(a["inputs"]["fBF"]["value"], selvaran::FrontVentTuning(systems_[0], air.SoundSpeed));
  EXPECT_EQ(a["inputs"]["fBF"]["unit"], "Hz");
  EXPECT_EQ(j["systems"][1]["inputs"]["L"]["value"], 1.2);
  EXPECT_EQ(j["systems"][1]["inputs"]["C"]["value"], 400.0);
  EXPECT_EQ(j["systems"][1]["inputs"]["Rs"]["value"], 0.5);
  EXPECT_EQ(j["systems"][1]["inputs"]["Connection"]["value"], 1);

  // The box areas of the miscellaneous window, named as it names them.
  struct Area {
    size_t system;
    std::vector<std::pair<std::string, double>> values;  // NaN: null
  };
  const double nan = std::nan("");
  const Area areas[] = {
      {0,
       {{"QBS", selvaran::RearQBS(systems_[0])},
        {"fB", selvaran::RearBoxValue(systems_[0], air).line.value},
        {"QBF", systems_[0].QAF},
        {"front VL", systems_[0].VLF * 100.0}}},
      {1,
       {{"VL", selvaran::RearBoxValue(systems_[1], air).line.value},
        {"QBF", selvaran::FrontBoxValues(systems_[1]).qbf.value},
        {"front fB", selvaran::FrontBoxValues(systems_[1]).second.value}}},
      // Lossless: ∞, which JSON has as null.
      {2,
       {{"QBS", nan}, {"fC", selvaran::RearBoxValue(systems_[2], air).line.value}, {"QBF", nan}}},
      {3, {{"fC", selvaran::RearBoxValue(systems_[3], air).line.value}}},
  };
  for (const Area& area : areas) {
    SCOPED_TRACE(area.system);
    const nlohmann::json& derived = j["systems"][area.system]["derived"];
    for (const auto& [name, value] : area.values) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(derived.contains(name)) << derived.dump();
      if (std::isnan(value))
        EXPECT_TRUE(derived[name]["value"].is_null());
      else
        EXPECT_EQ(derived[name]["value"].get<double>(), value);
    }
  }
  EXPECT_FALSE(j["systems"][3]["derived"].contains("QBF"));  // no front chamber
  EXPECT_FALSE(j["systems"][3]["curves"].contains("front vent air speed"));

  const selvaran::SystemCurves c = selvaran::ComputeSystemCurves(ready_[1], air);
  const double V = std::sqrt(20.0 * 6.0);
  const nlohmann::json& curves = j["systems"][1]["curves"];
  ASSERT_EQ(curves["SPL"]["values"].size(), 65u);
  EXPECT_EQ(curves["impedance phase"]["unit"], "deg");
  for (size_t k = 0; k < 65; ++k) {
    EXPECT_EQ(curves["impedance phase"]["values"][k].get<double>(), c.impedancePhase[k]);
    EXPECT_EQ(curves["SPL"]["values"][k].get<double>(),
              c.splPerVolt[k] + testing_support::DriveLevel(V));
    EXPECT_EQ(curves["rear vent air speed"]["values"][k].get<double>(), c.rearPerVolt[k] * V);
  }
}

// The miscellaneous window of the running program shows the JSON's values to
// its digits, area by area (columns 1 to 39 the driver, 40 to 59 the rear
// box, 60 on the front box).
TEST_F(SelvaranExport, JsonMiscValuesAreTheScreens) {
  for (size_t system : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(system);
    TempDir dir;
    WriteSession(dir.Path() / "selvaran.ses", {systems_[system]});
    const SubcommandRun r =
        Export({"--session=" + (dir.Path() / "selvaran.ses").string(), "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json derived = nlohmann::json::parse(r.out)["systems"][0]["derived"];
    selvaran_test::Session run(dir.Path());
    std::array<std::string, 3> area;
    run.Then([&] {
      for (int row = 21; row <= 23; ++row) {
        area[0] += run.Span(1, row, 39) + "\n";
        area[1] += run.Span(40, row, 20) + "\n";
        area[2] += run.Span(60, row, 19) + "\n";
      }
    });
    run.Type("q");
    ASSERT_TRUE(run.Go());
    int compared = 0;
    for (const auto& [name, entry] : derived.items()) {
      SCOPED_TRACE(name);
      const bool front = name.starts_with("front ");
      const std::string label = front ? name.substr(6) : name;
      const bool driver = name == "CMS" || name == "MMS" || name == "RMS" || name == "Bl" ||
                          name == "Sns" || name == "QTS";
      const std::string& text = driver ? area[0] : (front || name == "QBF") ? area[2] : area[1];
      testing_support::ExpectShownToItsDigits(text, label, entry["value"].get<double>());
      ++compared;
    }
    EXPECT_EQ(compared, 10);  // six driver values, two of each box
  }
}

// The maximum SPL compares the peak excursion under sine drive (√2 times
// the RMS curve) with xmax; over the four systems and the range each limit
// sets some rows.
TEST_F(SelvaranExport, MaximumSplTakesThePeakExcursionToXmax) {
  const SubcommandRun r =
      Export({Session(), "--systems=ABCD", "--points=9", "--from=10", "--to=400", "--watts=80"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  int byExcursion = 0;
  for (size_t i = 0; i < systems_.size(); ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    const core::DriverData& d = systems_[i].driver;
    byExcursion += testing_support::ExpectMaximumSplByThePeakRule(*rows, L, d.PE, d.xmax, 80);
  }
  EXPECT_GT(byExcursion, 0);
  EXPECT_LT(byExcursion, 4 * 9);
}

TEST_F(SelvaranExport, FrdAndZmaLinesAreSplAndImpedance) {
  const selvaran::SystemCurves c = selvaran::ComputeSystemCurves(ready_[0], core::DefaultAir());
  const double V = std::sqrt(80.0 * 6.0);
  testing_support::ExpectFrdAndZmaLines(
      Export, {Session()}, dir_.Path(), {"selvaran", "system A", "80 W"}, [&](bool frd, size_t k) {
        return frd ? std::array{c.splPerVolt[k] + testing_support::DriveLevel(V), c.systemPhase[k]}
                   : std::array{c.impedanceMag[k], c.impedancePhase[k]};
      });
}

// A driver's moving parts from its small-signal parameters in air of density
// `rho` and sound speed `c`, as the closed forms below take them.
struct Mechanics {
  double Sd, CMS, MMS, RMS, Bl;
};
Mechanics MechanicsOf(const core::DriverData& d, double rho, double c) {
  const double Sd = d.SD / 10000.0, wS = 2.0 * std::numbers::pi * d.fS;
  const double CMS = d.VAS / 1000.0 / (rho * c * c * Sd * Sd);
  const double MMS = 1.0 / (wS * wS * CMS);
  return {Sd, CMS, MMS, wS * MMS / d.QMS, std::sqrt(wS * MMS * d.RE / d.QES)};
}

// A lossless fourth-order band-pass (closed rear, lumped vent in front) at
// the front chamber's tuning ω0: the chamber and its vent hold the cone
// still, so the voice coil is a plain RE, the force Bl·V/RE stands on the
// front chamber's pressure alone, and the vent carries that pressure over
// its mass 1/(ω0²·CAF): |U| = Bl·V·ω0·VBF/(RE·Sd·ρc²) and the SPL at 1 m is
// ρ·ω0·|U|/(2π·20 µPa).
TEST_F(SelvaranExport, BandPassAtTheFrontTuningAgainstItsClosedForm) {
  const SystemSlot& s = systems_[2];
  const auto air = core::DefaultAir();
  const double rho = air.AirDensity, c = air.SoundSpeed;
  const core::DriverData& d = s.driver;
  const auto [Sd, CMS, MMS, RMS, Bl] = MechanicsOf(d, rho, c);
  // The Helmholtz resonance of the chamber with its vent and end corrections.
  const double area = std::numbers::pi / 4.0 * s.VDF * s.VDF;
  const double w0 = c * std::sqrt(area / (s.VBF * (s.VLF + 0.7315 * s.VDF)));
  const double f0 = w0 / (2.0 * std::numbers::pi);

  const std::string points = "--points=3";
  const std::string from = "--from=" + batch::FormatNumber(f0 / 1.5);
  const std::string to = "--to=" + batch::FormatNumber(f0 * 1.5);
  const SubcommandRun r = Export({Session(), "--systems=C", points, from, to, "--watts=10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  ASSERT_NEAR(f[1], f0, 1e-9 * f0);
  const double V = std::sqrt(10.0 * d.RE);
  const double U = Bl * V * w0 * s.VBF / (d.RE * Sd * rho * c * c);
  EXPECT_NEAR(CsvColumn(*rows, "C SPL (dB)")[1],
              20.0 * std::log10(rho * w0 * U / (2.0 * std::numbers::pi * 2e-5)), 1e-6);
  EXPECT_NEAR(CsvColumn(*rows, "C impedance magnitude (ohm)")[1], d.RE, 1e-6);
  EXPECT_NEAR(CsvColumn(*rows, "C impedance phase (deg)")[1], 0.0, 1e-5);
  const std::vector<double> x = CsvColumn(*rows, "C cone excursion (mm RMS)");
  EXPECT_LT(x[1], 1e-6 * std::min(x[0], x[2]));
  // The vent's air speed, |U|/area in percent of c.
  const double speed = 100.0 * U / area / c;
  EXPECT_NEAR(CsvColumn(*rows, "C front vent air speed (%c)")[1], speed, 1e-7 * speed);
}

// The same band-pass over the band as its circuit: the cone's volume
// velocity Ud = Sd·v works against the closed rear chamber's compliance
// CAB = VB/ρc² and the front chamber's CAF = VBF/ρc² in parallel with the
// vent's mass MAF = ρ·(VLF + 0.7315·VDF)/SVF; the driver is
// V = RE·i + Bl·v and Bl·i = (Zm + Sd²/(jω·CAB) + Sd²·Zf)·v. The vent
// alone radiates: Uv = pf/(jω·MAF), the SPL at 1 m ρ·ω·|Uv|/(2π·20 µPa)
// and the phase that of jω·Uv.
TEST_F(SelvaranExport, LosslessBandPassOverTheBandAgainstItsCircuit) {
  const SystemSlot& s = ready_[2];
  const auto air = core::DefaultAir();
  const double rho = air.AirDensity, c = air.SoundSpeed;
  const core::DriverData& d = s.driver;
  const auto [Sd, CMS, MMS, RMS, Bl] = MechanicsOf(d, rho, c);
  const double CAB = s.VB / 1000.0 / (rho * c * c), CAF = s.VBF / (rho * c * c);
  const double SVF = std::numbers::pi / 4.0 * s.VDF * s.VDF;
  const double MAF = rho * (s.VLF + 0.7315 * s.VDF) / SVF;

  const SubcommandRun r =
      Export({Session(), "--systems=C", "--points=40", "--from=12", "--to=350", "--watts=10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  const std::vector<double> spl = CsvColumn(*rows, "C SPL (dB)");
  const std::vector<double> phase = CsvColumn(*rows, "C system phase (deg)");
  const std::vector<double> zMag = CsvColumn(*rows, "C impedance magnitude (ohm)");
  const std::vector<double> zPhase = CsvColumn(*rows, "C impedance phase (deg)");
  const std::vector<double> excursion = CsvColumn(*rows, "C cone excursion (mm RMS)");
  const std::vector<double> vent = CsvColumn(*rows, "C front vent air speed (%c)");
  ASSERT_EQ(f.size(), 40u);
  using Complex = std::complex<double>;
  const Complex j(0.0, 1.0);
  const double V = std::sqrt(10.0 * d.RE);
  const auto degrees = [](Complex z) { return std::arg(z) * 180.0 / std::numbers::pi; };
  for (size_t n = 0; n < f.size(); ++n) {
    SCOPED_TRACE(f[n]);
    const double w = 2.0 * std::numbers::pi * f[n];
    const Complex Zf = 1.0 / (j * w * CAF + 1.0 / (j * w * MAF));
    const Complex Zm = RMS + j * (w * MMS - 1.0 / (w * CMS));
    const Complex Zt = Zm + Sd * Sd / (j * w * CAB) + Sd * Sd * Zf;
    const Complex v = Bl * V / (d.RE * Zt + Bl * Bl);
    const Complex i = (V - Bl * v) / d.RE;
    const Complex Uv = Sd * v * Zf / (j * w * MAF);
    const double level =
        20.0 * std::log10(rho * w * std::abs(Uv) / (2.0 * std::numbers::pi * 2e-5));
    EXPECT_NEAR(spl[n], level, 1e-8);
    EXPECT_NEAR(phase[n], degrees(j * w * Uv), 1e-7);
    EXPECT_NEAR(zMag[n], std::abs(V / i), 1e-9 * std::abs(V / i));
    EXPECT_NEAR(zPhase[n], degrees(V / i), 1e-7);
    EXPECT_NEAR(excursion[n], std::abs(v) / w * 1000.0, 1e-9 * excursion[n]);
    const double speed = 100.0 * std::abs(Uv) / SVF / c;
    EXPECT_NEAR(vent[n], speed, 1e-9 * speed);
  }
}

}  // namespace
}  // namespace selvaran_test
