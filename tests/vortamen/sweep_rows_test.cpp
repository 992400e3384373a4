// vortamen sweep's rows against the exact model: for a few combinations of
// every box type the test works out the row from the model's own curves
// (the cut-offs of the misc window, the highest system level on the grid,
// the largest vent or PR output at the drive, the SPL limits at 40 Hz, the
// vent length) and compares. The vectorised evaluation agrees to 1e-9 dB;
// --exact gives the same rows from the exact path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/driver.h"
#include "core/grid.h"
#include "tests/models/vortamen_systems.h"
#include "tests/support/sweep_expected.h"
#include "tests/support/temp_dir.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/sweep_harness.h"
#include "vortamen/export.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace vortamen_test {
namespace {

using vortamen::BoxKind;
using vortamen::SystemSlot;

struct Expected {
  double f3B, f3S, usableF3, dip, ripple, output, maxSpl, ventLength;
};

constexpr double kHalfPower = -3.010299956639812;  // dB, 10·log10(0.5)

// The system level of `s` (with the box window's tuning rule) at frequency
// f, from the exact model.
double LevelAt(SystemSlot s, double f) {
  vortamen::ApplyTuningRule(s);
  return vortamen::EvaluateAt(s, core::DefaultAir(), std::span(&f, 1)).systemMag[0];
}

// The usable cut-off and the dip from the exact curves on the grid: the
// lowest grid point from which every level is at or above half power, the
// crossing below it by halving on the exact model, and the lowest level from
// that point up.
void UsableFromCurves(const SystemSlot& s, const vortamen::SystemCurves& c, Expected& e) {
  const core::GridArray& grid = core::FrequencyGrid();
  size_t first = grid.size();
  while (first > 0 && c.systemMag[first - 1] >= kHalfPower) --first;
  e.usableF3 = e.dip = NAN;
  if (first == grid.size()) return;
  double lowest = 0.0;
  for (size_t k = first; k < grid.size(); ++k) lowest = std::min(lowest, c.systemMag[k]);
  e.dip = -lowest;
  if (first == 0) {
    e.usableF3 = grid[0];
    return;
  }
  double below = grid[first - 1], above = grid[first];
  for (int i = 0; i < 60; ++i) {
    const double middle = 0.5 * (below + above);
    (LevelAt(s, middle) >= kHalfPower ? above : below) = middle;
  }
  e.usableF3 = above;
}

// The row of `s` from the exact curves, at `watts`.
Expected FromCurves(SystemSlot s, double watts) {
  vortamen::ApplyTuningRule(s);
  const core::AirConditions air = core::DefaultAir();
  const vortamen::SystemCurves c = vortamen::EvaluateSystem(s, air);
  Expected e{};
  const vortamen::CutOffs cut = vortamen::ComputeCutOffs(s);
  e.f3B = cut.valid ? cut.f3B : NAN;
  e.f3S = cut.valid ? cut.f3S : NAN;
  UsableFromCurves(s, c, e);
  e.ripple = std::max(0.0, *std::max_element(c.systemMag.begin(), c.systemMag.end()));
  const double V = std::sqrt(watts * s.driver.RE);
  e.output = *std::max_element(c.ventOrPRPerVolt.begin(), c.ventOrPRPerVolt.end()) * V;
  const double f40 = 40.0;
  const vortamen::SystemCurves at = vortamen::EvaluateAt(s, air, std::span(&f40, 1));
  // The rated power's SPL, and the SPL at which the peak excursion under
  // sine drive (√2 times the RMS curve) reaches xmax.
  const double byPE = at.splPerVolt[0] + 10.0 * std::log10(s.driver.PE * s.driver.RE);
  const double byXmax =
      at.splPerVolt[0] +
      20.0 * std::log10(s.driver.xmax / (std::sqrt(2.0) * at.excursionPerVolt[0]));
  e.maxSpl = std::min(byPE, byXmax);
  e.ventLength = vortamen::VentLength(s.fB, s.VentDiameter / 2.0, s.VB, air.SoundSpeed);
  return e;
}

using testing_support::ExpectNear;

// A driver unlike the default, an equalizer, and losses, from the options.
const std::vector<std::string> kDriver{"--fs=28",  "--vas=95", "--qes=0.42", "--qms=4.1",
                                       "--re=5.6", "--sd=350", "--pe=150",   "--xmax=7.5",
                                       "--qas=30", "--qls=12", "--qps=40"};

SystemSlot DriverSlot(BoxKind kind) {
  SystemSlot s = vortamen::DefaultSystem();
  s.BoxType = static_cast<uint8_t>(kind);
  s.driver.fS = 28;
  s.driver.VAS = 95;
  s.driver.QES = 0.42;
  s.driver.QMS = 4.1;
  s.driver.RE = 5.6;
  s.driver.SD = 350;
  s.driver.PE = 150;
  s.driver.xmax = 7.5;
  s.QAS = 30;
  s.QLS = 12;
  s.QPS = 40;
  return s;
}

TEST(SweepRows, EveryTypeAgreesWithTheExactCurves) {
  struct Case {
    const char* name;
    BoxKind kind;
    std::vector<std::string> args;
    std::string outputColumn;  // vent air speed or PR excursion
    double watts = 150.0;      // the drive (the driver's PE unless given)
  };
  const Case cases[] = {
      {"closed", BoxKind::Closed, {"--type=closed", "--vb=20:120:50"}, ""},
      {"closed, order 2 equalizer",
       BoxKind::Closed,
       {"--type=closed", "--vb=30:90:30", "--eq-order=2", "--cr2=25", "--dmp=0.7"},
       ""},
      {"vented",
       BoxKind::Vented,
       {"--type=vented", "--vb=40:120:40", "--fb=22:34:6"},
       "vent air speed (%c)"},
      {"vented, order 3 equalizer, 50 W",
       BoxKind::Vented,
       {"--type=vented", "--vb=60:100:40", "--fb=25:30:5", "--eq-order=3", "--cr1=18", "--cr2=22",
        "--dmp=1.2", "--watts=50", "--vent-diameter=10"},
       "vent air speed (%c)",
       50.0},
      {"pr",
       BoxKind::PassiveRadiator,
       {"--type=pr", "--vb=50:100:50", "--fp=15:25:10", "--vp=40:80:40", "--pr-area=500"},
       "PR excursion (mm RMS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = kDriver;
    // A closed box has no vent or PR, so no loss QPS to set.
    if (c.kind == BoxKind::Closed) std::erase(args, std::string("--qps=40"));
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing_support::TempDir dir;
    args.push_back(BuiltInSession(dir.Path()));
    const SweepResult r = Sweep(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = SweepCsv(r.out);
    ASSERT_FALSE(rows.empty());
    for (const SweepCsvRow& row : rows) {
      SystemSlot s = DriverSlot(c.kind);
      for (const std::string& a : c.args) {
        auto value = [&](std::string_view name) { return std::stod(a.substr(name.size())); };
        if (a.rfind("--eq-order=", 0) == 0)
          s.eq.EqOrder = static_cast<uint16_t>(value("--eq-order="));
        if (a.rfind("--cr1=", 0) == 0) s.eq.Cr1 = value("--cr1=");
        if (a.rfind("--cr2=", 0) == 0) s.eq.Cr2 = value("--cr2=");
        if (a.rfind("--dmp=", 0) == 0) s.eq.Dmp = value("--dmp=");
        if (a.rfind("--vent-diameter=", 0) == 0) s.VentDiameter = value("--vent-diameter=");
        if (a.rfind("--pr-area=", 0) == 0) s.PRArea = value("--pr-area=");
      }
      s.VB = Field(row, "VB (l)");
      if (c.kind == BoxKind::Vented) s.fB = Field(row, "fB (Hz)");
      if (c.kind == BoxKind::PassiveRadiator) {
        s.fP = Field(row, "fP (Hz)");
        s.VP = Field(row, "VP (l)");
      }
      const Expected e = FromCurves(s, c.watts);
      SCOPED_TRACE("VB " + row.at("VB (l)"));
      EXPECT_EQ(row.at("note"), "");
      // The cut-offs are the misc window's own numbers, bit for bit.
      EXPECT_EQ(Field(row, "f3B (Hz)"), e.f3B);
      EXPECT_EQ(Field(row, "f3S (Hz)"), e.f3S);
      // The usable cut-off is a half-power point to the window's search's
      // precision; the dip from the same grid levels.
      const double usable = Field(row, "usable f3 (Hz)");
      ExpectNear(usable, e.usableF3, 1e-5 * e.usableF3, "usable f3");
      if (!std::isnan(usable) && usable != core::FrequencyGrid()[0]) {
        EXPECT_NEAR(LevelAt(s, usable), kHalfPower, 1e-3);
      }
      ExpectNear(Field(row, "dip (dB)"), e.dip, 1e-9, "dip");
      ExpectNear(Field(row, "ripple (dB)"), e.ripple, 1e-9, "ripple");
      ExpectNear(Field(row, "max SPL at 40 Hz (dB)"), e.maxSpl, 1e-9, "max SPL");
      if (!c.outputColumn.empty())
        ExpectNear(Field(row, c.outputColumn), e.output, 1e-9 * e.output, "output");
      if (c.kind == BoxKind::Vented) {
        EXPECT_EQ(Field(row, "vent length (cm)"), e.ventLength);
      }
      if (c.kind == BoxKind::PassiveRadiator) {
        SystemSlot t = s;
        vortamen::ApplyTuningRule(t);
        EXPECT_EQ(Field(row, "fB (Hz)"), t.fB);
      }
      if (c.kind == BoxKind::Closed) {
        EXPECT_EQ(Field(row, "fC (Hz)"), vortamen::ClosedBoxResonance(s));
      }
    }
  }
}

// The default system (the built-in session) swept over VB: the combination
// order and the values named in the range, and the exact path's rows agree
// with the vectorised ones.
TEST(SweepRows, ExactPathGivesTheSameRows) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  const std::vector<std::string> base{session, "--type=vented", "--vb=10:11:0.1", "--fb=30:40:5"};
  const SweepResult fast = Sweep(base);
  std::vector<std::string> exactArgs = base;
  exactArgs.push_back("--exact");
  const SweepResult exact = Sweep(exactArgs);
  ASSERT_EQ(fast.status, 0);
  ASSERT_EQ(exact.status, 0);
  const auto a = SweepCsv(fast.out), b = SweepCsv(exact.out);
  ASSERT_EQ(a.size(), 33u);
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(a[3 * 3].at("VB (l)"), "10.3");  // the decimal named, not 10.300000000000001
  EXPECT_EQ(a[3 * 3 + 2].at("fB (Hz)"), "40");
  EXPECT_EQ(a.back().at("VB (l)"), "11");
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    for (const auto& [name, field] : b[i]) {
      const double x = Field(a[i], name), y = Field(b[i], name);
      // The cut-off searches are the same arithmetic on either path.
      if (name == "f3B (Hz)" || name == "f3S (Hz)" || name == "usable f3 (Hz)") {
        EXPECT_EQ(a[i].at(name), b[i].at(name)) << name;
      }
      if (std::isnan(y)) {
        EXPECT_TRUE(std::isnan(x)) << name;
      } else {
        EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << name;
      }
    }
  }
}

// Designs that are not boxes keep their row (the box values, a note, no
// computed values); a cut-off search that ends far from half power has no
// cut-off, while the usable cut-off has one.
TEST(SweepRows, DesignsThatAreNotBoxes) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  struct Case {
    std::vector<std::string> args;
    std::string note;
  };
  const Case cases[] = {
      {{"--type=vented", "--vb=0", "--fb=40"}, "VB is 0"},
      {{"--type=vented", "--vb=20", "--fb=0"}, "fB is 0"},
      {{"--type=pr", "--vb=20", "--fp=25", "--vp=0"}, "VP is 0"},
      {{"--type=pr", "--vb=20", "--fp=0", "--vp=30"}, "fP is 0"},
      {{"--type=closed", "--vb=0"}, "VB is 0"},
      // A 2 cm vent tuning 5 litres to 120 Hz would be -0.16 cm long.
      {{"--type=vented", "--vb=5", "--fb=120", "--vent-diameter=2"}, "vent length <= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::vector<std::string> args = c.args;
    args.push_back(session);
    const SweepResult r = Sweep(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = SweepCsv(r.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("note"), c.note);
    EXPECT_EQ(rows[0].at("f3B (Hz)"), "");
    EXPECT_EQ(rows[0].at("usable f3 (Hz)"), "");
    EXPECT_EQ(rows[0].at("dip (dB)"), "");
    EXPECT_EQ(rows[0].at("ripple (dB)"), "");
    EXPECT_EQ(rows[0].at("max SPL at 40 Hz (dB)"), "");
    EXPECT_NE(rows[0].at("VB (l)"), "");
  }
  // The default driver in 109.7 l at 25.9 Hz dips below -3 dB in its
  // passband; the search settles near 0 Hz, where the misc window would
  // show 0.00 Hz.
  SystemSlot withLosses = vortamen::DefaultSystem();
  withLosses.BoxType = static_cast<uint8_t>(BoxKind::Vented);
  withLosses.VB = 109.7;
  withLosses.fB = 25.9;
  vortamen::ApplyTuningRule(withLosses);
  const vortamen::CutOffs cut = vortamen::ComputeCutOffs(withLosses);
  ASSERT_TRUE(cut.valid);
  ASSERT_LT(cut.f3B, 1.0);
  const SweepResult r = Sweep({session, "--type=vented", "--vb=109.7", "--fb=25.9"});
  const auto rows = SweepCsv(r.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("f3B (Hz)"), "");
  EXPECT_EQ(rows[0].at("note"), "");
  EXPECT_NE(rows[0].at("ripple (dB)"), "");
  // Its usable cut-off lies above the dip, at half power.
  const double usable = Field(rows[0], "usable f3 (Hz)");
  EXPECT_GT(usable, 20.0);
  EXPECT_NEAR(LevelAt(withLosses, usable), kHalfPower, 1e-3);
}

// The lowest f3 is the lowest usable cut-off: a response that rises above
// -3 dB, sags below it and comes back (the window's search reports its first
// crossing) ranks by where it stays above. Lossless vented boxes with a 10 cm
// vent: VB 157 l at 17 Hz crosses -3 dB at 15.46 Hz, falls to -8.3 dB at
// 25.7 Hz and stays above -3 dB only from 80 Hz; every one of the best five
// stays at or above -3 dB from its usable f3 to 400 Hz. So do the best five of
// the default losses, which the window's cut-offs ranked by a sag to -3.9 dB.
TEST(SweepRows, LowestF3PassesOverResponsesThatSag) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  const std::vector<std::string> lossless{session,        "--type=vented",     "--vb=10:200:1",
                                          "--fb=10:60:1", "--qas=99999",       "--qls=99999",
                                          "--qps=99999",  "--vent-diameter=10"};
  SystemSlot sagging = vortamen::DefaultSystem();
  sagging.BoxType = static_cast<uint8_t>(BoxKind::Vented);
  sagging.QAS = sagging.QLS = sagging.QPS = vortamen::kLossless;
  sagging.VentDiameter = 10.0;
  sagging.VB = 157.0;
  sagging.fB = 17.0;
  EXPECT_NEAR(LevelAt(sagging, 25.7), -8.3, 0.05);

  const SweepResult all = Sweep(lossless);
  ASSERT_EQ(all.status, 0) << all.err;
  const auto rows = SweepCsv(all.out);
  ASSERT_EQ(rows.size(), 191u * 51u);
  const SweepCsvRow& row = rows[(157 - 10) * 51 + (17 - 10)];
  ASSERT_EQ(row.at("VB (l)"), "157");
  ASSERT_EQ(row.at("fB (Hz)"), "17");
  EXPECT_NEAR(Field(row, "f3S (Hz)"), 15.46, 0.005);
  const double sagEnds = Field(row, "usable f3 (Hz)");
  EXPECT_NEAR(sagEnds, 80.3, 0.05);
  EXPECT_NEAR(LevelAt(sagging, sagEnds), kHalfPower, 1e-3);

  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"lossless", lossless},
      {"default losses", {session, "--type=vented", "--vb=10:80:0.5", "--fb=20:60:0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--top=5", "--by=f3"});
    const SweepResult r = Sweep(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto top = SweepCsv(r.out);
    ASSERT_EQ(top.size(), 5u);
    for (const SweepCsvRow& t : top) {
      SCOPED_TRACE("VB " + t.at("VB (l)") + ", fB " + t.at("fB (Hz)"));
      SystemSlot s = sagging;
      if (std::string(c.name) != "lossless") s = vortamen::DefaultSystem();
      s.BoxType = static_cast<uint8_t>(BoxKind::Vented);
      s.VB = Field(t, "VB (l)");
      s.fB = Field(t, "fB (Hz)");
      const double usable = Field(t, "usable f3 (Hz)");
      EXPECT_LT(usable, sagEnds);
      EXPECT_LE(Field(t, "dip (dB)"), -kHalfPower);
      // 400 frequencies from just above the usable f3 to 400 Hz: none
      // below half power (beyond the grid's rounding of the response).
      double lowest = 0.0;
      for (int i = 1; i <= 400; ++i)
        lowest = std::min(lowest, LevelAt(s, usable * std::pow(400.0 / usable, i / 400.0)));
      EXPECT_GE(lowest, kHalfPower - 0.01);
    }
  }
}

// The base system comes from the session file's chosen slot; options
// replace its values.
TEST(SweepRows, BaseSystemFromTheSession) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "v.ses";
  SystemSlot b = DriverSlot(BoxKind::PassiveRadiator);
  WriteExportSession(file, {vortamen::DefaultSystem(), b});
  const std::string session = "--session=" + file.string();
  const SweepResult fromB = Sweep({session, "--system=b", "--type=vented", "--vb=50", "--fb=30"});
  std::vector<std::string> options = kDriver;
  options.insert(options.end(), {session, "--type=vented", "--vb=50", "--fb=30"});
  const SweepResult fromOptions = Sweep(options);
  ASSERT_EQ(fromB.status, 0) << fromB.err;
  EXPECT_EQ(fromB.out, fromOptions.out);
  const SweepResult fromA = Sweep({session, "--type=vented", "--vb=50", "--fb=30"});
  EXPECT_NE(fromA.out, fromB.out);
}

TEST(SweepRows, JsonHoldsTheSameRows) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  const std::vector<std::string> args{session, "--type=vented", "--vb=0:40:20", "--fb=30:40:10"};
  const SweepResult csv = Sweep(args);
  std::vector<std::string> jsonArgs = args;
  jsonArgs.push_back("--format=json");
  const SweepResult json = Sweep(jsonArgs);
  ASSERT_EQ(json.status, 0);
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["type"], "vented");
  EXPECT_EQ(j["designs"], 6);
  EXPECT_EQ(j["complete"], true);
  EXPECT_EQ(j["units"]["vent air speed"], "%c");
  const auto rows = SweepCsv(csv.out);
  ASSERT_EQ(j["rows"].size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& o = j["rows"][i];
    EXPECT_EQ(o["note"], rows[i].at("note"));
    for (const char* name : {"VB", "fB", "f3B", "f3S", "ripple", "vent length"}) {
      const std::string unit = j["units"][name];
      const double v = Field(rows[i], std::string(name) + " (" + unit + ")");
      if (std::isnan(v)) {
        EXPECT_TRUE(o[name].is_null()) << name;
      } else {
        EXPECT_EQ(o[name].get<double>(), v) << name;
      }
    }
  }
}

// Random designs of every box type, each row against a single export of its
// design: the cut-offs f3B and f3S the export writes to the last bit, the
// levels to 1e-9 dB, the vent's or PR's output and the cone excursion to a
// relative 1e-9, the total volume exactly. The usable f3, which the export
// does not write, is where the export's level crosses half power, to the
// precision of the window's search that refines it (1e-3 dB).
TEST(SweepRows, RandomDesignsAreSingleExports) {
  testing_support::TempDir dir;
  models_test::RandomValues random(2501);
  const std::pair<BoxKind, const char*> kinds[] = {
      {BoxKind::Closed, "closed"}, {BoxKind::Vented, "vented"}, {BoxKind::PassiveRadiator, "pr"}};
  size_t rows = 0, refined = 0;
  for (const auto& [kind, name] : kinds) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(trial));
      SystemSlot base = models_test::RandomBoxSystem(random);
      base.BoxType = static_cast<uint8_t>(kind);
      base.fP = random.Real(10.0, 60.0);
      const double watts = random.Real(1.0, base.driver.PE);
      const int vb = static_cast<int>(std::round(base.VB));
      const std::filesystem::path file = dir.Path() / "a.ses";
      WriteExportSession(file, {base});
      const SweepResult r =
          Sweep({"--session=" + file.string(), std::string("--type=") + name,
                 "--vb=" + std::to_string(vb) + ":" + std::to_string(vb + 12) + ":4",
                 "--watts=" + batch::FormatNumber(watts)});
      ASSERT_EQ(r.status, 0) << r.err;
      const auto table = SweepCsv(r.out);
      ASSERT_EQ(table.size(), 4u);
      for (const SweepCsvRow& row : table) {
        SystemSlot s = base;
        s.VB = Field(row, "VB (l)");
        SCOPED_TRACE("VB " + row.at("VB (l)"));
        if (!row.at("note").empty()) continue;
        ++rows;
        const box::ExportSource source = vortamen::ExportSourceOf(s);
        const testing_support::ExpectedRow e = testing_support::FromExport(source, watts, 40.0);
        for (const char* cut : {"f3B", "f3S"}) {
          double exported = NAN;
          for (const box::NamedValue& v : source.derived)
            if (v.name == cut) exported = v.value;
          ExpectNear(Field(row, std::string(cut) + " (Hz)"), exported, 0.0, cut);
        }
        const double usable = Field(row, "usable f3 (Hz)");
        EXPECT_EQ(std::isnan(usable), std::isnan(e.usableF3)) << usable;
        if (!std::isnan(usable) && usable != core::FrequencyGrid()[0]) {
          EXPECT_NEAR(testing_support::ExportLevel(source, usable), kHalfPower, 1e-3);
          EXPECT_NEAR(usable, e.usableF3, 1e-4 * e.usableF3);
        }
        refined += !std::isnan(e.usableF3) && e.usableF3 != core::FrequencyGrid()[0];
        ExpectNear(Field(row, "dip (dB)"), e.dip, 1e-9, "dip");
        ExpectNear(Field(row, "ripple (dB)"), e.ripple, 1e-9, "ripple");
        ExpectNear(Field(row, "max SPL at 40 Hz (dB)"), e.maxSpl, 1e-9, "max SPL");
        ExpectNear(Field(row, "cone excursion (mm peak)"), e.excursion, 1e-9 * e.excursion,
                   "excursion");
        ASSERT_EQ(source.extras.size(), kind == BoxKind::Closed ? 0u : 1u);
        if (kind != BoxKind::Closed) {
          const char* column =
              kind == BoxKind::Vented ? "vent air speed (%c)" : "PR excursion (mm RMS)";
          ExpectNear(Field(row, column), e.outlets[0], 1e-9 * e.outlets[0], column);
        }
        EXPECT_EQ(Field(row, "total volume (l)"), s.VB);
      }
    }
  }
  EXPECT_GT(rows, 40u);
  EXPECT_GT(refined, 20u);
}

}  // namespace
}  // namespace vortamen_test
