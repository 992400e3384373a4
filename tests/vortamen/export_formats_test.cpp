// vortamen export: each format read back by a reader of its own (JSON by
// nlohmann, CSV by the tests' reader, FRD/ZMA line by line with strtod), the
// numbers equal to the model the plot draws from and to the screen, and one
// response of each box checked against its closed form.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <locale>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "core/air.h"
#include "platform/utf8.h"
#include "tests/support/csv.h"
#include "tests/support/export_run.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/harness.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"
#include "vortamen/plots.h"

namespace vortamen_test {
namespace {

using vortamen::BoxKind;

using testing_support::CsvColumn;
using testing_support::CsvRow;
using testing_support::FrequencyFile;
using testing_support::ReadFrequencyFile;

class ExportFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    // A: closed, B: vented, C: the default PR box with a second-order equalizer.
    vortamen::SystemSlot pr = vortamen::DefaultSystem();
    pr.eq.EqOrder = 2;
    systems_ = {LosslessBox(BoxKind::Closed, 20.0), LosslessBox(BoxKind::Vented, 40.0, 35.0), pr};
    WriteExportSession(session_, systems_);
  }
  std::string Session() const { return "--session=" + session_.string(); }

  TempDir dir_;
  fs::path session_ = dir_.Path() / "in.ses";
  std::vector<vortamen::SystemSlot> systems_;
};

TEST_F(ExportFormats, CsvColumnsAreThePlottedCurvesAtTheGridPoints) {
  const fs::path out = dir_.Path() / "all.csv";
  std::vector<CsvRow> rows;
  ASSERT_NO_FATAL_FAILURE(testing_support::ReadGridCsv(
      Export({Session(), "--systems=cab", "--output=" + out.string()}), out, rows));

  // The plot's own evaluation of A to C, and its graphs at the offered power.
  const auto air = core::DefaultAir();
  const vortamen::PlotData data = box::EvaluatePlot<vortamen::Program>(7, systems_, air);
  ASSERT_EQ(data.systems.size(), 3u);
  const double V = std::sqrt(data.basis.power * data.basis.resistance);

  testing_support::HeadlessGraph headless;
  for (size_t i = 0; i < 3; ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    testing_support::ExpectCommonCurveColumns(rows, L, data.curves[i]);
    // The one-system graphs of the SPL and the excursion: the exported
    // values fall on the plotted pixel rows.
    vortamen::PlotData one =
        box::EvaluatePlot<vortamen::Program>(static_cast<uint8_t>(1u << i), systems_, air);
    const double Vone = std::sqrt(one.basis.power * one.basis.resistance);
    ASSERT_EQ(Vone, V);  // same driver: the same drive
    testing_support::ExpectColumnsOnThePlottedRows(
        headless.g, rows, L,
        {{'S', "SPL (dB)", graph::kScaleSpl},
         {'D', "cone excursion (mm RMS)", graph::kScaleExcursion},
         {'A', "impedance magnitude (ohm)", graph::kScaleImpedance}},
        [&](char key) {
          return box::BuildGraph<vortamen::Program>(headless.g, one, key, V, "80.0");
        });
  }
  // The vent and PR curves only where the box has them.
  const auto& header = rows.at(0);
  EXPECT_EQ(std::count(header.begin(), header.end(), "B vent air speed (%c)"), 1);
  EXPECT_EQ(std::count(header.begin(), header.end(), "C PR excursion (mm RMS)"), 1);
  EXPECT_EQ(std::count_if(header.begin(), header.end(),
                          [](const std::string& h) {
                            return h.rfind("A vent", 0) == 0 || h.rfind("A PR", 0) == 0;
                          }),
            0);
  const std::vector<double> vent = CsvColumn(rows, "B vent air speed (%c)");
  for (size_t k = 0; k < 65; ++k) EXPECT_EQ(vent[k], data.curves[1].ventOrPRPerVolt[k] * V);
}

TEST_F(ExportFormats, JsonHoldsInputsMiscValuesAndCurves) {
  const ExportRun r = Export({Session(), "--systems=ab", "--format=json", "--watts=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["watts"], 20.0);
  ASSERT_EQ(j["systems"].size(), 2u);
  const nlohmann::json& a = j["systems"][0];
  EXPECT_EQ(a["system"], "A");
  EXPECT_EQ(a["inputs"]["VB"]["value"], 20.0);
  EXPECT_EQ(a["inputs"]["VB"]["unit"], "l");
  EXPECT_EQ(a["inputs"]["QAS"]["value"], vortamen::kLossless);
  EXPECT_EQ(a["derived"]["fC"]["value"], vortamen::ClosedBoxResonance(systems_[0]));
  // A lossless box has no finite QBS: null, as JSON has no infinity.
  EXPECT_TRUE(a["derived"]["QBS"]["value"].is_null());
  const vortamen::CutOffs cut = vortamen::ComputeCutOffs(systems_[0]);
  ASSERT_TRUE(cut.valid);
  EXPECT_EQ(a["derived"]["f3B"]["value"], cut.f3B);
  const nlohmann::json& b = j["systems"][1];
  EXPECT_EQ(b["derived"]["VL"]["value"], vortamen::VentLength(35.0, systems_[1].VentDiameter / 2.0,
                                                              40.0, core::DefaultAir().SoundSpeed));
  const auto curves = vortamen::EvaluateSystem(systems_[1], core::DefaultAir());
  const nlohmann::json& mag = b["curves"]["system magnitude"];
  EXPECT_EQ(mag["unit"], "dB");
  ASSERT_EQ(mag["values"].size(), 65u);
  for (size_t k = 0; k < 65; ++k) EXPECT_EQ(mag["values"][k].get<double>(), curves.systemMag[k]);
  // 20 W into the largest RE.
  const double V = std::sqrt(20.0 * systems_[0].driver.RE);
  EXPECT_EQ(b["curves"]["SPL"]["values"][10].get<double>(),
            curves.splPerVolt[10] + 20.0 * std::log10(V));
}

// The miscellaneous window of the running program shows the JSON's values to
// its digits.
TEST_F(ExportFormats, JsonMiscValuesAreTheScreens) {
  const ExportRun r = Export({Session(), "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json derived = nlohmann::json::parse(r.out)["systems"][0]["derived"];
  fs::copy_file(session_, dir_.Path() / "vortamen.ses");
  vortamen_test::Session run(dir_.Path());
  std::string misc;
  run.Then([&] {
    for (int row = 18; row <= 23; ++row) misc += run.Line(row) + "\n";
  });
  run.Type("q");
  ASSERT_TRUE(run.Go());
  for (const char* name : {"fC", "f3B", "f3S", "CMS", "MMS", "RMS", "Bl", "Sns", "QTS"}) {
    SCOPED_TRACE(name);
    testing_support::ExpectShownToItsDigits(misc, name, derived[name]["value"].get<double>());
  }
  EXPECT_NE(misc.find("QBS = "), std::string::npos);
}

TEST_F(ExportFormats, FrdAndZmaLinesAreSplAndImpedance) {
  const auto air = core::DefaultAir();
  const auto curves = vortamen::EvaluateSystem(systems_[1], air);
  const double V = std::sqrt(80.0 * systems_[1].driver.RE);
  ASSERT_EQ(systems_[1].driver.PE, 80.0);
  testing_support::ExpectFrdAndZmaLines(
      Export, {Session(), "--systems=B"}, dir_.Path(), {"vortamen", "system B", "80 W"},
      [&](bool frd, size_t k) {
        return frd ? std::array{curves.splPerVolt[k] + 20.0 * std::log10(V), curves.systemPhase[k]}
                   : std::array{curves.impedanceMag[k], curves.impedancePhase[k]};
      });
}

// The maximum SPL compares the peak excursion with xmax. The built-in PR box
// at 10 Hz: its cone reaches xmax at 58.70 dB, far below the SPL PE gives.
// The three boxes of the fixture at 20 W over the range: each limit sets
// some rows.
TEST_F(ExportFormats, MaximumSplTakesThePeakExcursionToXmax) {
  TempDir builtIn;
  ExportRun r = Export({BuiltInSession(builtIn.Path()), "--points=5", "--from=10", "--to=40"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const vortamen::SystemSlot pr = vortamen::DefaultSystem();
  EXPECT_EQ(testing_support::ExpectMaximumSplByThePeakRule(*rows, "A", pr.driver.PE, pr.driver.xmax,
                                                           pr.driver.PE),
            4);
  EXPECT_NEAR(CsvColumn(*rows, "A maximum SPL (dB)")[0], 58.70, 0.005);

  r = Export({Session(), "--systems=ABC", "--points=9", "--from=10", "--to=400", "--watts=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  for (size_t i = 0; i < systems_.size(); ++i) {
    const std::string L(1, static_cast<char>('A' + i));
    SCOPED_TRACE(L);
    const core::DriverData& d = systems_[i].driver;
    const int byExcursion =
        testing_support::ExpectMaximumSplByThePeakRule(*rows, L, d.PE, d.xmax, 20.0);
    EXPECT_GT(byExcursion, 0);
    EXPECT_LT(byExcursion, 9);
  }
}

// The decimal point stays '.' under a locale that writes ',' (the C++
// global locale always; the C locale where one is installed).
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};
TEST_F(ExportFormats, DecimalPointWhateverTheLocale) {
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const std::locale savedCpp =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  const ExportRun r = Export({Session(), "--format=zma", "--watts=12.5"});
  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(savedCpp);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find(','), std::string::npos);
  const FrequencyFile f = ReadFrequencyFile(r.out);
  ASSERT_EQ(f.points.size(), 65u);
  EXPECT_EQ(f.points[1][0], core::FrequencyGrid()[1]);
  EXPECT_NE(f.comments[2].find("12.5 W"), std::string::npos);
}

// A lossless closed box is the second-order high-pass of fC and QTC; a
// lossless vented box at its tuning has |G| = h²/α with a still cone.
TEST_F(ExportFormats, ResponsesAgainstTheirClosedForms) {
  const vortamen::SystemSlot& closed = systems_[0];
  const core::DriverData& d = closed.driver;
  const double alpha = d.VAS / closed.VB;
  const double fC = d.fS * std::sqrt(1.0 + alpha);
  const double QTC = core::ComputeQTS(d.QES, d.QMS) * std::sqrt(1.0 + alpha);
  ExportRun r = Export({Session(), "--points=7", "--from=15", "--to=300"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> f = CsvColumn(*rows, "frequency (Hz)");
  const std::vector<double> mag = CsvColumn(*rows, "A box magnitude (dB)");
  const std::vector<double> phase = CsvColumn(*rows, "A box phase (deg)");
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f.front(), 15.0);
  EXPECT_EQ(f.back(), 300.0);
  for (size_t k = 0; k < f.size(); ++k) {
    SCOPED_TRACE(f[k]);
    const double u = f[k] / fC;
    const double re = 1.0 - u * u, im = u / QTC;
    EXPECT_NEAR(mag[k], 20.0 * std::log10(u * u / std::hypot(re, im)), 1e-9);
    EXPECT_NEAR(phase[k], 180.0 - std::atan2(im, re) * 180.0 / std::numbers::pi, 1e-9);
  }

  const vortamen::SystemSlot& vented = systems_[1];
  const double h = vented.fB / vented.driver.fS;
  const double alphaV = vented.driver.VAS / vented.VB;
  r = Export({Session(), "--systems=B", "--points=3", "--from=17.5", "--to=70"});
  ASSERT_EQ(r.status, 0) << r.err;
  rows = testing_support::ReadCsv(r.out);
  ASSERT_TRUE(rows);
  const std::vector<double> fv = CsvColumn(*rows, "frequency (Hz)");
  ASSERT_NEAR(fv[1], 35.0, 1e-12);
  EXPECT_NEAR(CsvColumn(*rows, "B box magnitude (dB)")[1], 20.0 * std::log10(h * h / alphaV), 1e-6);
  const std::vector<double> x = CsvColumn(*rows, "B cone excursion (mm RMS)");
  EXPECT_LT(x[1], 1e-6 * std::max(x[0], x[2]));
}

// A driver ID holding control characters (a line break, a carriage return,
// an escape) is written with each of them as '?', so the FRD's comment
// stays one line and no control sequence reaches a terminal.
TEST_F(ExportFormats, ControlCharactersOfTheIdAreShownAsQuestionMarks) {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  core::SetDriverId(s.driver, std::string_view("W\nf\r\x1b[2JZ\x7f", 10));
  WriteExportSession(session_, {s});
  const ExportRun frd = Export({Session(), "--format=frd"});
  ASSERT_EQ(frd.status, 0) << frd.err;
  const FrequencyFile f = ReadFrequencyFile(frd.out);
  ASSERT_EQ(f.comments.size(), 3u);
  EXPECT_EQ(f.comments[1], "* system A: W?f??[2JZ?");
  EXPECT_EQ(f.points.size(), 65u);
  const ExportRun j = Export({Session(), "--format=json"});
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_EQ(nlohmann::json::parse(j.out)["systems"][0]["id"], "W?f??[2JZ?");
}

// True when every byte of `text` belongs to a well-formed UTF-8 character.
bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const std::optional<platform::Utf8Char> c = platform::DecodeUtf8(text, at);
    if (!c) return false;
    at += c->size;
  }
  return true;
}

// An ID holding bytes of the PC character set above 0x7F (as typed into the
// driver window) is written in every text output as the UTF-8 of the glyphs
// the screen shows, its control characters still as '?'.
TEST_F(ExportFormats, IdIsWrittenAsTheGlyphsTheScreenShows) {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  core::SetDriverId(s.driver, "Caf\x82 \x9B\xE9\t1");
  WriteExportSession(session_, {s});
  const std::string shown = "Caf\u00E9 \u00A2\u0398?1";  // "Café ¢Θ?1"
  const struct {
    const char* format;
    bool comments;  // FRD and ZMA: the ID in the second comment line
  } cases[] = {{"frd", true}, {"zma", true}, {"json", false}, {"csv", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const ExportRun r = Export({Session(), std::string("--format=") + c.format});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(IsUtf8(r.out));
    if (c.comments) {
      const FrequencyFile f = ReadFrequencyFile(r.out);
      ASSERT_EQ(f.comments.size(), 3u);
      EXPECT_EQ(f.comments[1], "* system A: " + shown);
    } else if (std::string_view(c.format) == "json") {
      EXPECT_EQ(nlohmann::json::parse(r.out)["systems"][0]["id"], shown);
    }
  }
}

}  // namespace
}  // namespace vortamen_test
