// morvelin export: each format read back by a reader of its own (JSON by
// nlohmann, CSV by the tests' reader, FRD/ZMA line by line with strtod), the
// numbers equal to the curves the plot draws and to the miscellaneous window
// of the running program, and the response of an empty uniform line checked
// against the closed form of an open pipe.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/air.h"
#include "graph/graph.h"
#include "morvelin/export.h"
#include "morvelin/fields.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "morvelin/plots.h"
#include "tests/morvelin/harness.h"
#include "tests/support/export_run.h"

namespace morvelin_test {
namespace {

using morvelin::kDefaultSystem;
using morvelin::SystemSlot;
using testing_support::CsvColumn;
using testing_support::CsvRow;
using testing_support::SubcommandRun;

SubcommandRun Export(const std::vector<std::string>& args) {
  return testing_support::RunBoxSubcommand(morvelin::ExportDefinition(), "export", args);
}

void WriteSessionFile(const fs::path& file, const std::vector<SystemSlot>& systems) {
  testing_support::WriteSlots(file, systems, kDefaultSystem,
                              [](const SystemSlot& s) { return morvelin::EncodeSlot(s); });
}

// An empty uniform line of 1.5 m without a coupling volume or equalizers.
SystemSlot EmptyUniformLine() {
  SystemSlot s = kDefaultSystem;
  s.PackingDensity = 0.0;
  s.Flare = 1.0;
  s.CouplingVolume = 0.0;
  s.LineLength = 1.5;
  s.eq.EqOrder = 0;
  s.passive.PassiveType = core::kPassiveNone;
  return s;
}

// The four systems of the tests: A the built-in one (filled, uniform); B a
// flared line with a coupling volume, a second-order equalizer and both
// passive elements; C the empty uniform line; D a shorter, denser line.
std::vector<SystemSlot> Systems() {
  SystemSlot b = kDefaultSystem;
  b.Flare = 3.0;
  b.CouplingVolume = 0.01;
  b.eq.EqOrder = 2;
  b.passive = {core::kPassiveBoth, 0.0012, 0.0004, 0.0};
  SystemSlot d = kDefaultSystem;
  d.LineLength = 0.8;
  d.PackingDensity = 16.0;
  return {kDefaultSystem, b, EmptyUniformLine(), d};
}

class MorvelinExport : public ::testing::Test {
 protected:
  void SetUp() override {
    systems_ = Systems();
    WriteSessionFile(session_, systems_);
    for (size_t i = 0; i < systems_.size(); ++i)
      ready_.push_back(morvelin::AsAtStart(systems_[i], i));
  }
  std::string Session() const { return "--session=" + session_.string(); }

  TempDir dir_;
  fs::path session_ = dir_.Path() / "in.ses";
  std::vector<SystemSlot> systems_, ready_;
};

// A, displayed at the start, plots with the derived values its windows store;
// the others as stored.
TEST_F(MorvelinExport, SystemsArePreparedAsTheStartPreparesThem) {
  EXPECT_DOUBLE_EQ(ready_[0].rhoL, 100000.0 / (300.0 * 300.0));
  EXPECT_NE(ready_[0].Sns, kDefaultSystem.Sns);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_EQ(morvelin::EncodeSlot(ready_[i]), morvelin::EncodeSlot(systems_[i])) << i;
}

TEST_F(MorvelinExport, CsvColumnsAreThePlottedCurves) {
  const fs::path out = dir_.Path() / "all.csv";
  std::vector<CsvRow> rows;
  ASSERT_NO_FATAL_FAILURE(testing_support::ReadGridCsv(
      Export({Session(), "--systems=DCBA", "--output=" + out.string()}), out, rows));

  const auto air = core::MorvelinDefaultAir();
  const morvelin::PlotData all = box::EvaluatePlot<morvelin::Program>(15, ready_, air);
  ASSERT_EQ(all.curves.size(), 4u);
  const box::DriveBasis basis = all.basis;
  const double V = std::sqrt(basis.power * basis.resistance);
  testing_support::HeadlessGraph headless;
  for (size_t i = 0; i < 4; ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    testing_support::ExpectCommonCurveColumns(rows, L, all.common[i]);
    const std::vector<double> exit = CsvColumn(rows, L + " line exit air speed (%cL)");
    ASSERT_EQ(exit.size(), 65u);
    for (size_t k = 0; k < 65; ++k) EXPECT_EQ(exit[k], all.curves[i].exitSpeedPerVolt[k] * V) << k;

    // The one system's graphs: the exported values fall on the plotted
    // pixel rows.
    const morvelin::PlotData one =
        box::EvaluatePlot<morvelin::Program>(static_cast<uint8_t>(1u << i), ready_, air);
    const box::DriveBasis oneBasis = one.basis;
    ASSERT_EQ(std::sqrt(oneBasis.power * oneBasis.resistance), V);  // one driver
    testing_support::ExpectColumnsOnThePlottedRows(
        headless.g, rows, L,
        {
            {'S', "SPL (dB)", graph::kScaleSpl},
            {'D', "cone excursion (mm RMS)", graph::kScaleExcursion},
            {'A', "impedance magnitude (ohm)", graph::kScaleImpedance},
            {'L', "line exit air speed (%cL)", graph::kScaleExcursion},
            {'M', "box magnitude (dB)", graph::kScaleLevel},  // the first curve
        },
        [&](char key) {
          return box::BuildGraph<morvelin::Program>(headless.g, one, key, V, "100.0");
        });
  }
}

// More frequencies than one evaluation takes are the model's at each of
// them: a point exported among 200 others is the model at that frequency.
TEST_F(MorvelinExport, AnyGridIsTheModelAtItsFrequencies) {
  const SubcommandRun r =
      Export({Session(), "--systems=B", "--points=200", "--from=5", "--to=2000"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  ASSERT_EQ(f.size(), 200u);
  EXPECT_EQ(f.front(), 5.0);
  EXPECT_EQ(f.back(), 2000.0);
  const std::vector<double> phase = CsvColumn(*rows, "B system phase (deg)");
  const std::vector<double> z = CsvColumn(*rows, "B impedance magnitude (ohm)");
  const morvelin::LineModel model = morvelin::SetupLineModel(ready_[1], core::MorvelinDefaultAir());
  for (size_t k : {size_t{0}, size_t{64}, size_t{65}, size_t{130}, size_t{199}}) {
    SCOPED_TRACE(f[k]);
    const std::array<double, 1> at{f[k]};
    const morvelin::SystemCurves c = morvelin::ComputeCurvesAt(model, at);
    EXPECT_EQ(phase[k], c.values[morvelin::kTotalPhase][0]);
    EXPECT_EQ(z[k], c.values[morvelin::kImpedanceMag][0]);
  }
  // The grid's own points, evaluated in another order, are the grid's values.
  const morvelin::SystemCurves onGrid = morvelin::ComputeSystemCurves(model);
  const auto& grid = core::FrequencyGrid();
  const std::array<double, 2> two{grid[50], grid[7]};
  const morvelin::SystemCurves some = morvelin::ComputeCurvesAt(model, two);
  EXPECT_EQ(some.values[morvelin::kImpedancePhase][0],
            onGrid.values[morvelin::kImpedancePhase][50]);
  EXPECT_EQ(some.exitSpeedPerVolt[1], onGrid.exitSpeedPerVolt[7]);
}

TEST_F(MorvelinExport, JsonHoldsTheFieldsTheMiscValuesAndTheCurves) {
  const SubcommandRun r = Export({Session(), "--systems=ABCD", "--format=json", "--watts=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["program"], "morvelin");
  EXPECT_EQ(j["watts"], 20.0);
  ASSERT_EQ(j["systems"].size(), 4u);
  const nlohmann::json& a = j["systems"][0];
  EXPECT_EQ(a["id"], "Default");
  // The line and fibre windows' units: cm², litres, mm.
  const nlohmann::json& b = j["systems"][1];
  EXPECT_EQ(b["system"], "B");
  EXPECT_EQ(b["inputs"]["S0"]["value"], systems_[1].S0 * 10000.0);
  EXPECT_EQ(b["inputs"]["S0"]["unit"], "cm2");
  EXPECT_EQ(b["inputs"]["CouplingVolume"]["value"], systems_[1].CouplingVolume * 1000.0);
  EXPECT_EQ(b["inputs"]["CouplingVolume"]["unit"], "l");
  EXPECT_EQ(b["inputs"]["FiberDiameter"]["value"], systems_[1].FiberDiameter * 1000.0);
  EXPECT_EQ(b["inputs"]["Flare"]["value"], 3.0);
  EXPECT_EQ(b["inputs"]["L"]["value"], 1.2);
  EXPECT_EQ(b["inputs"]["C"]["value"], 400.0);
  EXPECT_EQ(b["inputs"]["EqOrder"]["value"], 2);
  EXPECT_FALSE(b["inputs"].contains("Rs"));  // morvelin has no source resistance

  // The miscellaneous window's values of each system as its curves are
  // computed from them: A's worked out again at the start, the others' as
  // stored (the stored values of the built-in line are not those its
  // entries give, so B to D differ from what the window would work out).
  const auto air = core::MorvelinDefaultAir();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& derived = j["systems"][i]["derived"];
    const SystemSlot& used = ready_[i];
    EXPECT_EQ(derived["CMS"]["value"].get<double>(), used.CMS * 1000.0);
    EXPECT_EQ(derived["MMS"]["value"].get<double>(), used.MMS * 1000.0);
    EXPECT_EQ(derived["RMS"]["value"].get<double>(), used.RMS);
    EXPECT_EQ(derived["Bl"]["value"].get<double>(), used.Bl);
    EXPECT_EQ(derived["Sns"]["value"].get<double>(), used.Sns);
    EXPECT_EQ(derived["QTS"]["value"].get<double>(),
              core::ComputeQTS(used.driver.QES, used.driver.QMS));
    EXPECT_EQ(derived["rhoL"]["value"].get<double>(), used.rhoL);
    const double lambda = morvelin::SetupLineModel(used, air).lambda;
    EXPECT_EQ(derived["lambda"]["value"].get<double>(), lambda);
    const core::DriverDerived worked = core::ComputeDriverDerived(systems_[i].driver, air);
    EXPECT_EQ(derived["Sns"]["value"].get<double>() == worked.Sns, i == 0);
  }
  // An empty line has no fibre drag.
  EXPECT_EQ(j["systems"][2]["derived"]["lambda"]["value"].get<double>(), 0.0);

  const morvelin::SystemCurves c =
      morvelin::ComputeSystemCurves(morvelin::SetupLineModel(ready_[1], air));
  const double V = std::sqrt(20.0 * systems_[1].driver.RE);
  const nlohmann::json& curves = b["curves"];
  ASSERT_EQ(curves["SPL"]["values"].size(), 65u);
  EXPECT_EQ(curves["line exit air speed"]["unit"], "%cL");
  for (size_t k = 0; k < 65; ++k) {
    EXPECT_EQ(curves["equalizer phase"]["values"][k].get<double>(),
              c.values[morvelin::kEqPhase][k]);
    EXPECT_EQ(curves["SPL"]["values"][k].get<double>(),
              c.splPerVolt[k] + testing_support::DriveLevel(V));
    EXPECT_EQ(curves["cone excursion"]["values"][k].get<double>(), c.excursionPerVolt[k] * V);
    EXPECT_EQ(curves["line exit air speed"]["values"][k].get<double>(), c.exitSpeedPerVolt[k] * V);
  }
}

// The miscellaneous window of the running program shows the JSON's values to
// its digits.
TEST_F(MorvelinExport, JsonMiscValuesAreTheScreens) {
  for (size_t system : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(system);
    TempDir dir;
    WriteSessionFile(dir.Path() / "morvelin.ses", {systems_[system]});
    const SubcommandRun r =
        Export({"--session=" + (dir.Path() / "morvelin.ses").string(), "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json derived =
        nlohmann::ordered_json::parse(r.out)["systems"][0]["derived"];
    morvelin_test::Session run(dir.Path());
    std::string misc;
    run.Then([&] {
      for (int row = 19; row <= 23; ++row) misc += run.Line(row) + "\n";
    });
    run.Type("q");
    ASSERT_TRUE(run.Go());
    std::vector<std::string> names;
    for (const auto& [name, entry] : derived.items()) {
      SCOPED_TRACE(name);
      names.push_back(name);
      testing_support::ExpectShownToItsDigits(misc, name, entry["value"].get<double>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CMS", "MMS", "RMS", "Bl", "Sns", "QTS", "rhoL",
                                               "lambda"}));
  }
}

// The maximum SPL compares the peak excursion under sine drive (√2 times
// the RMS curve) with xmax; over the four systems and the range each limit
// sets some rows.
TEST_F(MorvelinExport, MaximumSplTakesThePeakExcursionToXmax) {
  const SubcommandRun r =
      Export({Session(), "--systems=ABCD", "--points=9", "--from=10", "--to=400", "--watts=100"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  int byExcursion = 0;
  for (size_t i = 0; i < systems_.size(); ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    const core::DriverData& d = systems_[i].driver;
    byExcursion += testing_support::ExpectMaximumSplByThePeakRule(*rows, L, d.PE, d.xmax, 100);
  }
  EXPECT_GT(byExcursion, 0);
  EXPECT_LT(byExcursion, 4 * 9);
}

TEST_F(MorvelinExport, FrdAndZmaLinesAreSplAndImpedance) {
  const auto air = core::MorvelinDefaultAir();
  const morvelin::SystemCurves c =
      morvelin::ComputeSystemCurves(morvelin::SetupLineModel(ready_[3], air));
  const double V = std::sqrt(100.0 * systems_[3].driver.RE);
  testing_support::ExpectFrdAndZmaLines(
      Export, {Session(), "--systems=d"}, dir_.Path(), {"morvelin", "system D", "100 W"},
      [&](bool frd, size_t k) {
        return frd ? std::array{c.splPerVolt[k] + testing_support::DriveLevel(V),
                                c.values[morvelin::kTotalPhase][k]}
                   : std::array{c.values[morvelin::kImpedanceMag][k],
                                c.values[morvelin::kImpedancePhase][k]};
      });
}

// An empty uniform line open at its far end is a pipe of wave number
// k = ω/cL and characteristic impedance Z0 = ρL·cL/S0: the cone's volume
// velocity Uc enters it against the pressure j·Z0·tan(kL)·Uc and leaves at
// the exit as Ue = Uc/cos(kL). The driver: V = RE·i + Bl·v and
// Bl·i = Zm·v + Sd·p with Uc = Sd·v. The net volume velocity Uc − Ue gives
// the SPL at 1 m, ρ·ω·|Uc − Ue|/(2π·20 µPa). System C is not displayed at the
// start, so the model takes its stored derived values.
TEST_F(MorvelinExport, EmptyUniformLineAgainstTheOpenPipe) {
  const SystemSlot& s = systems_[2];
  const auto air = core::MorvelinDefaultAir();
  const SubcommandRun r =
      Export({Session(), "--systems=C", "--points=40", "--from=15", "--to=300", "--watts=10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  const std::vector<double> spl = CsvColumn(*rows, "C SPL (dB)");
  const std::vector<double> zMag = CsvColumn(*rows, "C impedance magnitude (ohm)");
  const std::vector<double> zPhase = CsvColumn(*rows, "C impedance phase (deg)");
  const std::vector<double> excursion = CsvColumn(*rows, "C cone excursion (mm RMS)");
  const std::vector<double> exit = CsvColumn(*rows, "C line exit air speed (%cL)");
  ASSERT_EQ(f.size(), 40u);
  using Complex = std::complex<double>;
  const Complex j(0.0, 1.0);
  const double Sd = s.driver.SD / 10000.0;
  const double volts = std::sqrt(10.0 * s.driver.RE);
  const double Z0 = s.rhoL * s.cL / s.S0;
  for (size_t n = 0; n < f.size(); ++n) {
    SCOPED_TRACE(f[n]);
    const double w = 2.0 * std::numbers::pi * f[n];
    const double kL = w / s.cL * s.LineLength;
    const Complex Zm = s.RMS + j * (w * s.MMS - 1.0 / (w * s.CMS));
    const Complex back = j * Z0 * std::tan(kL) * Sd * Sd;  // force per cone velocity
    // i = (V − Bl·v)/RE into Bl·i = (Zm + back)·v.
    const Complex v = s.Bl * volts / (s.driver.RE * (Zm + back) + s.Bl * s.Bl);
    const Complex i = (volts - s.Bl * v) / s.driver.RE;
    const Complex Uc = Sd * v, Ue = Uc / std::cos(kL);
    const double level =
        20.0 * std::log10(air.AirDensity * w * std::abs(Uc - Ue) / (2.0 * std::numbers::pi * 2e-5));
    const Complex Z = volts / i;
    EXPECT_NEAR(spl[n], level, 1e-8);
    EXPECT_NEAR(zMag[n], std::abs(Z), 1e-9 * std::abs(Z));
    EXPECT_NEAR(zPhase[n], std::arg(Z) * 180.0 / std::numbers::pi, 1e-7);
    EXPECT_NEAR(excursion[n], std::abs(v) / w * 1000.0, 1e-9 * excursion[n]);
    const double speed = std::abs(Ue) / (s.S0 * s.cL) * 100.0;
    EXPECT_NEAR(exit[n], speed, 1e-9 * speed);
  }
}

// A level of no signal (a magnitude of exactly zero: the second-order
// equalizer without damping at its corner, 400 Hz, on the grid) is not a
// number: empty in the CSV, null in the JSON, left out of the FRD; so is the
// group delay taken across it. Every other point keeps its numbers.
TEST_F(MorvelinExport, NoSignalIsNoLevel) {
  SystemSlot s = kDefaultSystem;
  s.eq = {2, 20.0, 400.0, 0.0};
  WriteSessionFile(session_, {s});
  const auto& grid = core::FrequencyGrid();
  ASSERT_EQ(grid.back(), 400.0);
  const fs::path out = dir_.Path() / "zero.csv";
  const SubcommandRun csv = Export({Session(), "--output=" + out.string()});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = testing_support::ReadCsv(testing_support::ReadText(out));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 66u);
  const std::vector<std::string> empty{"equalizer magnitude (dB)", "system magnitude (dB)",
                                       "SPL (dB)", "maximum SPL (dB)", "group delay (ms)"};
  for (const std::string& name : empty) {
    SCOPED_TRACE(name);
    const std::vector<double> v = CsvColumn(*rows, "A " + name);
    ASSERT_EQ(v.size(), 65u);
    EXPECT_TRUE(std::isnan(v[64])) << v[64];
    for (size_t k = 0; k < 64; ++k) EXPECT_TRUE(std::isfinite(v[k]) && v[k] > -1e300) << k;
  }
  const std::vector<double> box = CsvColumn(*rows, "A box magnitude (dB)");
  EXPECT_TRUE(std::isfinite(box[64]));

  const SubcommandRun frd = Export({Session(), "--format=frd"});
  ASSERT_EQ(frd.status, 0) << frd.err;
  const testing_support::FrequencyFile f = testing_support::ReadFrequencyFile(frd.out);
  ASSERT_EQ(f.points.size(), 64u);
  EXPECT_LT(f.points.back()[0], 400.0);
  EXPECT_EQ(frd.err,
            "morvelin export: 1 of 65 points left out: their value is not a finite "
            "number\n");

  const SubcommandRun j = Export({Session(), "--format=json"});
  ASSERT_EQ(j.status, 0) << j.err;
  const nlohmann::json parsed = nlohmann::json::parse(j.out);
  const nlohmann::json& curves = parsed["systems"][0]["curves"];
  for (const std::string& name : empty) {
    const std::string curve = name.substr(0, name.find(" ("));
    SCOPED_TRACE(curve);
    EXPECT_TRUE(curves[curve]["values"][64].is_null());
    EXPECT_TRUE(curves[curve]["values"][63].is_number());
  }
}

}  // namespace
}  // namespace morvelin_test
