// morvelin sweep: every row of random lines (flared or not, filled or
// empty, with and without coupling volume, equalizers and passive
// equalizers) is a single export of its design (the levels to 1e-9 dB, the
// usable cut-off to the last bit), and the search's conditions, front, parts
// and header hold as in every program.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "morvelin/export.h"
#include "morvelin/fields.h"
#include "morvelin/model.h"
#include "morvelin/sweep_command.h"
#include "morvelin/sweep_model.h"
#include "tests/models/random_values.h"
#include "tests/morvelin/harness.h"
#include "tests/support/sweep_checks.h"
#include "tests/support/sweep_expected.h"

namespace morvelin_test {
namespace {

namespace ts = testing_support;
using morvelin::SystemSlot;

// Runs the sweep command on a list of arguments and hands back its status, output and error text,
// which the tests below read.
const ts::SweepRunner Sweep = ts::SweepRunnerOf(&morvelin::RunSweepCommand);

// Writes a full session file with the given system in the first slot and the default in the
// others, and returns the option that names it. The file name is fixed, so a second call with the
// same folder replaces the session of the first.
std::string SessionWith(const std::filesystem::path& dir, const SystemSlot& a) {
  const std::filesystem::path file = dir / "a.ses";
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < morvelin::kSlotCount; ++i) {
    const auto rec = morvelin::EncodeSlot(i == 0 ? a : morvelin::kDefaultSystem);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  testing_support::WriteBytes(file, bytes);
  return "--session=" + file.string();
}

// Draws a design from the seeded generator. The order of the draws is part of the result: a draw
// added, removed or moved changes the later designs of a seed, and with them what the tests cover.
// Flare, coupling volume and packing take their special values 1 or 0 by a separate draw, because
// a continuous range would practically never hit them. The divisors turn the drawn figures into
// the units the slot stores, such as 60 to 300 cm² into 0.006 to 0.03 m².
SystemSlot RandomLine(models_test::RandomValues& r) {
  SystemSlot s = morvelin::kDefaultSystem;
  s.LineLength = r.Real(0.6, 3.0);
  s.S0 = r.Real(60, 300) / 10000.0;
  s.Flare = r.Below(3) == 0 ? 1.0 : r.Real(0.3, 4.0);
  s.CouplingVolume = r.Below(2) == 0 ? 0.0 : r.Real(0.5, 6) / 1000.0;
  s.PackingDensity = r.Below(4) == 0 ? 0.0 : r.Real(2, 20);
  s.cL = r.Real(220, 340);
  s.Porosity = r.Real(0.85, 1.0);
  s.FiberDiameter = r.Real(0.01, 0.05) / 1000.0;
  s.rhof = r.Real(500, 1500);
  s.DragA = r.Real(10, 40);
  s.DragExp = r.Real(1.0, 2.0);
  s.eq.EqOrder = static_cast<uint16_t>(r.Below(4));
  s.eq.Cr1 = r.Real(15, 40);
  s.eq.Cr2 = r.Real(15, 40);
  s.eq.Dmp = r.Real(0.5, 1.5);
  s.passive.PassiveType = static_cast<uint8_t>(r.Below(4));
  s.passive.L = r.Real(0, 3) / 1000.0;
  s.passive.C = r.Real(200, 2000) / 1e6;
  return s;
}

using testing_support::ExpectNear;

TEST(MorvelinSweep, RowsAreSingleExportsOfTheirDesigns) {
  testing_support::TempDir dir;
  models_test::RandomValues random(61);
  size_t rows = 0, refined = 0;
  for (int trial = 0; trial < 16; ++trial) {
    SCOPED_TRACE(trial);
    const SystemSlot base = RandomLine(random);
    const double watts = random.Real(1, 100);
    // Rounding to a tenth keeps the range short in decimals: a drawn 1.2734 becomes 1.3 and the
    // option 1.3:1.9:0.3, which gives the three rows 1.3, 1.6 and 1.9.
    const double length = std::round(base.LineLength * 10.0) / 10.0;
    const ts::SubcommandRun r =
        Sweep({SessionWith(dir.Path(), base), "--watts=" + batch::FormatNumber(watts),
               "--linelength=" + batch::FormatNumber(length) + ":" +
                   batch::FormatNumber(length + 0.6) + ":0.3",
               "--spl-at=31.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ts::SweepTable t = ts::TableOf(r.out);
    ASSERT_EQ(t.rows.size(), 3u);
    for (size_t i = 0; i < t.rows.size(); ++i) {
      SystemSlot s = base;
      // The length is read back from the row, not worked out again from the range, so that the
      // export computes the very design the row reports.
      s.LineLength = t.Value(i, t.Column("LineLength"));
      SCOPED_TRACE("LineLength " + t.rows[i][0]);
      ASSERT_EQ(t.rows[i].back(), "");
      ++rows;
      const box::ExportSource source = morvelin::ExportSourceOf(s, 0);
      const ts::ExpectedRow e = ts::FromExport(source, watts, 31.5);
      const double usable = t.Value(i, t.Column("usable f3"));
      // NaN stands for a design without a usable cut-off and equals nothing, itself included, so
      // it needs its own branch. A number has to agree exactly, without a tolerance.
      if (std::isnan(e.usableF3)) {
        EXPECT_TRUE(std::isnan(usable));
      } else {
        EXPECT_EQ(usable, e.usableF3);
      }
      // Counts the cut-offs that are numbers other than 10. The check after the loop wants more
      // than ten of them, so that the exact comparison above cannot pass on trivial rows alone.
      refined += !std::isnan(e.usableF3) && e.usableF3 != 10.0;
      ExpectNear(t.Value(i, t.Column("ripple")), e.ripple, 1e-9, "ripple");
      ExpectNear(t.Value(i, t.Column("dip")), e.dip, 1e-9, "dip");
      ExpectNear(t.Value(i, t.Column("max SPL at 31.5 Hz")), e.maxSpl, 1e-9, "max SPL");
      // The levels in dB have an absolute tolerance, but excursion and air speed a relative one:
      // an expected 0.5 may differ by 5e-10.
      ExpectNear(t.Value(i, t.Column("cone excursion")), e.excursion, 1e-9 * e.excursion,
                 "excursion");
      ExpectNear(t.Value(i, t.Column("line exit air speed")), e.outlets[0], 1e-9 * e.outlets[0],
                 "exit speed");
      EXPECT_DOUBLE_EQ(t.Value(i, t.Column("total volume")), morvelin::TotalVolume(s));
    }
  }
  // 16 trials of three rows each. A change to the trials or to the range has to change this count
  // too.
  EXPECT_EQ(rows, 48u);
  EXPECT_GT(refined, 10u);
}

// The level one frequency at a time, which the sweep refines its cut-off
// on, has the bits of the curves at every frequency; so have the search's
// curves on the grid and its SPL and excursion at one frequency.
TEST(MorvelinSweep, LevelAtOneFrequencyIsTheCurvesBits) {
  models_test::RandomValues random(9);
  const core::AirConditions air = core::MorvelinDefaultAir();
  for (int trial = 0; trial < 60; ++trial) {
    const SystemSlot s = morvelin::AsAtStart(RandomLine(random), 0);
    const morvelin::LineModel m = morvelin::SetupLineModel(s, air);
    const morvelin::SystemCurves c = morvelin::ComputeSystemCurves(m);
    // Compared as bit patterns because == would accept 0.0 for -0.0 and reject a NaN against the
    // same NaN.
    for (size_t k = 0; k < core::kGridPoints; ++k)
      EXPECT_EQ(std::bit_cast<uint64_t>(morvelin::SystemLevelAt(m, core::FrequencyGrid()[k])),
                std::bit_cast<uint64_t>(c.values[morvelin::kTotalMag][k]))
          << trial << " " << k;
    const morvelin::SystemCurves search = morvelin::ComputeSearchCurves(m);
    // Only the length of the first range is given to std::equal, so the second must be at least as
    // long.
    auto same = [](const auto& a, const auto& b) {
      return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
      });
    };
    EXPECT_TRUE(same(search.values[morvelin::kTotalMag], c.values[morvelin::kTotalMag])) << trial;
    EXPECT_TRUE(same(search.excursionPerVolt, c.excursionPerVolt)) << trial;
    EXPECT_TRUE(same(search.exitSpeedPerVolt, c.exitSpeedPerVolt)) << trial;
    // A frequency that will hardly ever lie on the grid. The span makes it a list of one, so each
    // curve of the result has its value at index 0.
    const double f = random.Real(5, 500);
    const morvelin::SystemCurves at = morvelin::ComputeCurvesAt(m, std::span(&f, 1));
    EXPECT_EQ(std::bit_cast<uint64_t>(morvelin::SystemLevelAt(m, f)),
              std::bit_cast<uint64_t>(at.values[morvelin::kTotalMag][0]));
    const morvelin::PerVolt perVolt = morvelin::PerVoltAt(m, f);
    EXPECT_EQ(std::bit_cast<uint64_t>(perVolt.spl), std::bit_cast<uint64_t>(at.splPerVolt[0]));
    EXPECT_EQ(std::bit_cast<uint64_t>(perVolt.excursion),
              std::bit_cast<uint64_t>(at.excursionPerVolt[0]));
  }
}

// The line's volume: the exponential taper's integral (a uniform line's
// S0·L) and the coupling volume.
TEST(MorvelinSweep, TotalVolumeIsTheTapersIntegral) {
  // The uniform line first: 0.01 · 2.0 + 0.002 = 0.022 m³, returned as 22 litres. It is a case of
  // its own because the closed form of the taper's integral, S0·L·(1 - 1/F)/ln F, becomes 0/0 at a
  // flare of 1.
  SystemSlot s = morvelin::kDefaultSystem;
  s.LineLength = 2.0;
  s.S0 = 0.01;
  s.CouplingVolume = 0.002;
  s.Flare = 1.0;
  EXPECT_DOUBLE_EQ(morvelin::TotalVolume(s), 22.0);
  // Area S0·F^(-x/L) summed over 100000 slices.
  s.Flare = 3.0;
  // Each slice is sampled at its middle. Sampling at the left edge would be about 7e-5 litres off
  // even with this many slices, far beyond the tolerance of 1e-7. With a flare of 3 both sides
  // come to about 14.14 litres.
  double sum = 0.0;
  constexpr int kSlices = 100000;
  for (int i = 0; i < kSlices; ++i)
    sum += s.S0 * std::pow(s.Flare, -(i + 0.5) / kSlices) * s.LineLength / kSlices;
  EXPECT_NEAR(morvelin::TotalVolume(s), 1000.0 * (sum + s.CouplingVolume), 1e-7);
}

// Gives each test a folder of its own with a session of default systems, and a search small enough
// to run many times.
class MorvelinSearch : public ::testing::Test {
 protected:
  // Six lengths (1, 1.4 and so on to 3) by five areas (100 to 300) make 30 designs. The extra
  // options go after the ranges.
  std::vector<std::string> Small(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{session_, "--linelength=1:3:0.4", "--s0=100:300:50"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  testing_support::TempDir dir_;
  // Must stay declared after dir_: members are initialized in the order of declaration, and this
  // one writes its file into that folder.
  std::string session_ = SessionWith(dir_.Path(), morvelin::kDefaultSystem);
};

TEST_F(MorvelinSearch, ConditionsFrontPartsAndHeader) {
  // Each entry holds an option, the column it bears on and the test its values must pass. The
  // --max options include their limit, while the volume<40 of --where leaves it out.
  ts::ExpectConditionsFilterTheTable(
      Sweep, Small(),
      {
          {{"--max-air-speed=0.5"}, {"line exit air speed"}, [](double v) { return v <= 0.5; }},
          {{"--max-peak=1"}, {"ripple"}, [](double v) { return v <= 1.0; }},
          {{"--where=volume<40"}, {"total volume"}, [](double v) { return v < 40.0; }},
          {{"--max-dip=2.8"}, {"dip"}, [](double v) { return v <= 2.8; }},
          {{"--max-excursion=20"}, {"cone excursion"}, [](double v) { return v <= 20.0; }},
          {{"--max-volume=30"}, {"total volume"}, [](double v) { return v <= 30.0; }},
      });
  ts::ExpectParetoIsTheFront(
      Sweep, Small(),
      {{"f3", "volume", "usable f3", "total volume"},
       {"max-spl", "exit-speed", "max SPL at 40 Hz", "line exit air speed", true}});
  ts::ExpectPartsMergeToTheWhole(
      Sweep, {Small({"--format=json"}), Small({"--top=3"}), Small({"--pareto=f3,volume"})}, 4);
  // 6 * 5 is the number of designs in Small() and has to follow its ranges.
  ts::ExpectCsvReaderReadsTheTable(Sweep, Small(), "LineLength (m)", 6 * 5, "Default");
}

// A line has no chambers to choose: what is refused is a value out of its
// field's range or not whole, a chamber's option, and a column a line has not.
TEST_F(MorvelinSearch, RefusedOptions) {
  // Each entry pairs the options with words expected in the message. Where another option is the
  // wrong one, a valid --linelength=1 goes with it, so that the refusal is not about a missing
  // range.
  ts::ExpectRefused(Sweep, "morvelin", {session_},
                    {
                        {{"--linelength=100000"}, "--linelength accepts FROM:TO:STEP"},
                        {{"--linelength=1:3:0"}, "--linelength accepts FROM:TO:STEP"},
                        {{"--passivetype=1.5"}, "--passivetype accepts whole numbers"},
                        {{"--linelength=1", "--rear=pr"}, "unknown option '--rear=pr'"},
                        {{"--linelength=1", "--top=2", "--by=gain"}, "--by accepts"},
                        {{"--linelength=1", "--pareto=f3,gain"}, "--pareto accepts"},
                    });
}

TEST_F(MorvelinSearch, CurvesAreTheExportsOfTheBestDesigns) {
  // LineLength and S0 are the two fields that Small() varies, and f3 is the figure the designs are
  // ranked by.
  ts::ExpectCurvesAreExports(Sweep, ts::RunnerOf(morvelin::ExportDefinition(), "export"), Small(),
                             {"LineLength", "S0"}, "f3");
}

}  // namespace
}  // namespace morvelin_test
