// selvaran sweep: every row of random designs of each rear chamber, front
// chamber and connection is a single export of its design (the levels to
// 1e-9 dB, the cut-offs and the passband's edges to the last bit), and the
// search's conditions, front, parts and header hold as in every program.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "selvaran/curves.h"
#include "selvaran/export.h"
#include "selvaran/fields.h"
#include "selvaran/misc_calc.h"
#include "selvaran/sweep_command.h"
#include "tests/models/random_values.h"
#include "tests/selvaran/harness.h"
#include "tests/support/sweep_checks.h"
#include "tests/support/sweep_expected.h"

namespace selvaran_test {
namespace {

namespace ts = testing_support;
using selvaran::FrontKind;
using selvaran::RearKind;
using selvaran::SystemSlot;

// Random designs go through the whole sweep command here: a design is written to a session file,
// the command runs on it through Sweep, and the printed table is read back by column name. The
// rows are held against figures worked out from an export source of the same design, so command
// and library must agree. A second test skips the command and compares the library's ways of
// working out a level bit for bit. The fixture tests run one small search through the shared
// checks, with a different set of options for each.
const ts::SweepRunner Sweep = ts::SweepRunnerOf(&selvaran::RunSweepCommand);

// A session file with `a` in system A, as the option that names it.
std::string SessionWith(const fs::path& dir, const SystemSlot& a) {
  const fs::path file = dir / "a.ses";
  // Only the first slot carries the design; the other three are defaults that fill the file. The
  // file name is the same on each call, so a directory holds one session at a time and a sweep
  // must run before the next design is written.
  std::array<SystemSlot, 4> slots{a, selvaran::DefaultSystem(), selvaran::DefaultSystem(),
                                  selvaran::DefaultSystem()};
  WriteBytes(file, FileOf(slots));
  return "--session=" + file.string();
}

// The draws come from r in the order of the assignments, so adding, dropping or moving one changes
// the later values for the same seed. Fields are drawn whether or not the chosen chambers use
// them, which keeps the number of draws the same for each kind.
SystemSlot RandomDesign(models_test::RandomValues& r, RearKind rear, FrontKind front,
                        bool parallel) {
  SystemSlot s = selvaran::DefaultSystem();
  s.RearType = static_cast<uint8_t>(rear);
  s.FrontType = static_cast<uint8_t>(front);
  s.Connection = parallel ? 1 : 0;
  s.QAS = r.Q(5, 60);
  s.QLS = r.Q(3, 30);
  s.QPS = r.Q(5, 60);
  s.VB = r.Real(8, 60);
  s.fB = r.Real(20, 60);
  s.fP = r.Real(15, 40);
  s.VP = r.Real(10, 80);
  s.SP = r.Real(100, 500);
  s.VD = r.Real(6, 12);
  s.eq.EqOrder = static_cast<uint16_t>(r.Below(4));
  s.eq.Cr1 = r.Real(15, 40);
  s.eq.Cr2 = r.Real(15, 40);
  s.eq.Dmp = r.Real(0.5, 1.5);
  // The front volume is drawn in litres and stored a thousand times smaller, while VB stays in
  // litres: a draw of 20 is stored as 0.020. The total volume check below multiplies by 1000 to
  // get back.
  s.VBF = r.Real(5, 40) / 1000.0;
  s.VDF = r.Real(5, 10) / 100.0;
  s.QAF = r.Q(3, 30);
  s.SPF = r.Real(100, 400) / 10000.0;
  s.VPF = r.Real(5, 50) / 1000.0;
  s.fPF = r.Real(30, 80);
  s.QPF = r.Q(3, 30);
  // The vent length is worked out from a tuning drawn between 50 and 110 instead of being drawn
  // itself. VBF and VDF must already be set, as the length depends on both.
  s.VLF = selvaran::FrontVentLengthFor(r.Real(50, 110), s.VBF, s.VDF, core::DefaultAir().SoundSpeed)
              .VLF;
  s.passive.PassiveType = static_cast<uint8_t>(r.Below(4));
  s.passive.L = r.Real(0, 3) / 1000.0;
  s.passive.C = r.Real(200, 2000) / 1e6;
  s.passive.Rs = r.Real(0, 1);
  return s;
}

using testing_support::ExpectNear;

TEST(SelvaranSweep, RowsAreSingleExportsOfTheirDesigns) {
  TempDir dir;
  models_test::RandomValues random(25);
  const std::pair<RearKind, const char*> rears[] = {
      {RearKind::Pr, "pr"}, {RearKind::Vented, "vented"}, {RearKind::Closed, "closed"}};
  const std::pair<FrontKind, const char*> fronts[] = {{FrontKind::pVent, "pvent"},
                                                      {FrontKind::Mvent, "mvent"},
                                                      {FrontKind::Pr, "pr"},
                                                      {FrontKind::None, "none"}};
  size_t rows = 0, bands = 0, usable = 0;
  for (const auto& [rear, rearName] : rears) {
    for (const auto& [front, frontName] : fronts) {
      for (bool parallel : {false, true}) {
        // A parallel connection needs a rear outlet and a front chamber, and the command refuses
        // the option without them. Of the 24 combinations 6 drop out, which leaves 18 sweeps of 4
        // rows, so at most 72 rows.
        if (parallel && (rear == RearKind::Closed || front == FrontKind::None)) continue;
        SCOPED_TRACE(std::string(rearName) + " " + frontName + (parallel ? " parallel" : ""));
        const SystemSlot base = RandomDesign(random, rear, front, parallel);
        const double watts = random.Real(1, 80);
        // The range is written in whole litres, so the start is rounded first. A VB of 23.4 gives
        // 23:35:4, which is the four rows 23, 27, 31 and 35.
        const double vb = std::round(base.VB);
        std::vector<std::string> args{SessionWith(dir.Path(), base),
                                      std::string("--rear=") + rearName,
                                      std::string("--front=") + frontName,
                                      "--vb=" + std::to_string(static_cast<int>(vb)) + ":" +
                                          std::to_string(static_cast<int>(vb) + 12) + ":4",
                                      "--watts=" + batch::FormatNumber(watts)};
        if (parallel) args.push_back("--connection=parallel");
        const ts::SubcommandRun r = Sweep(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const ts::SweepTable t = ts::TableOf(r.out);
        ASSERT_EQ(t.rows.size(), 4u);
        // Outlet columns differ with the chambers, so they are found by their wording and cut
        // before the unit: a heading that starts "front vent air speed (" is kept as "front vent
        // air speed". They stay in table order, because they are paired by index with the export's
        // outlets.
        std::vector<std::string> outlets;
        for (const std::string& name : t.names)
          if (name.find(" PR excursion (") != std::string::npos ||
              name.find(" vent air speed (") != std::string::npos)
            outlets.push_back(name.substr(0, name.find(" (")));
        for (size_t i = 0; i < t.rows.size(); ++i) {
          SystemSlot s = base;
          // The volume is taken from the printed row, not worked out again from the range, so the
          // export is of the design the row says it is. Everything else comes from the base
          // design.
          s.VB = t.Value(i, t.Column("VB"));
          const box::ExportSource source = selvaran::ExportSourceOf(s, 0);
          // This must stop the test, not just fail, because the loop over outlets below relies on
          // the two lists having the same length.
          ASSERT_EQ(source.extras.size(), outlets.size());
          SCOPED_TRACE("VB " + t.rows[i][0]);
          const std::string& note = t.rows[i].back();
          // The last column is a note. A row that has one carries no figures, so its gain must
          // read as NaN, and it is not counted in rows.
          if (!note.empty()) {
            EXPECT_TRUE(std::isnan(t.Value(i, t.Column("gain")))) << note;
            continue;
          }
          ++rows;
          // The command got watts as text and this gets the double itself, so the tolerances below
          // also rely on the text giving the number back closely enough. The 40.0 is the frequency
          // named in the max SPL column.
          const ts::ExpectedRow e = ts::FromExport(source, watts, 40.0);
          // NaN never equals itself, so a missing cut-off needs its own branch: the table must
          // then have NaN too. Otherwise the values must be equal, with no tolerance.
          auto exact = [&](const char* column, double want) {
            const double got = t.Value(i, t.Column(column));
            if (std::isnan(want)) {
              EXPECT_TRUE(std::isnan(got)) << column << ": " << got;
            } else {
              EXPECT_EQ(got, want) << column;
            }
          };
          exact("usable f3", e.usableF3);
          exact("low f3", e.f3Low);
          exact("high f3", e.f3High);
          ExpectNear(t.Value(i, t.Column("gain")), e.gain, 1e-9, "gain");
          ExpectNear(t.Value(i, t.Column("ripple")), e.ripple, 1e-9, "ripple");
          ExpectNear(t.Value(i, t.Column("dip")), e.dip, 1e-9, "dip");
          ExpectNear(t.Value(i, t.Column("max SPL at 40 Hz")), e.maxSpl, 1e-9, "max SPL");
          // Levels have a fixed tolerance in dB, but excursions and outlet figures have one in
          // proportion to their size: an excursion of 5 may be off by 5e-9.
          ExpectNear(t.Value(i, t.Column("cone excursion")), e.excursion, 1e-9 * e.excursion,
                     "excursion");
          for (size_t o = 0; o < outlets.size(); ++o)
            ExpectNear(t.Value(i, t.Column(outlets[o])), e.outlets[o], 1e-9 * e.outlets[o],
                       outlets[o].c_str());
          // VBF is filled in even for a design without a front chamber, so it must be left out
          // there. With VB 30 and VBF 0.020 the total is 50, or 30 without a front.
          EXPECT_DOUBLE_EQ(t.Value(i, t.Column("total volume")),
                           s.VB + (front == FrontKind::None ? 0.0 : s.VBF * 1000.0));
          // The exact checks also pass when both sides are NaN. These counts show that enough rows
          // had a real edge to compare.
          bands += !std::isnan(e.f3High) && e.f3High < 400.0;
          usable += !std::isnan(e.usableF3);
        }
      }
    }
  }
  // Most designs are boxes, and the edges were refined, not only taken from
  // the grid's ends.
  EXPECT_GT(rows, 50u);
  EXPECT_GT(bands, 20u);
  EXPECT_GT(usable, 5u);
}

// The level one frequency at a time, which the sweep refines its cut-offs
// on, has the bits of the curves at every frequency; so have the search's
// curves on the grid and its SPL and excursion at one frequency.
TEST(SelvaranSweep, LevelAtOneFrequencyIsTheCurvesBits) {
  models_test::RandomValues random(5);
  const core::AirConditions air = core::DefaultAir();
  for (int trial = 0; trial < 60; ++trial) {
    // The front kinds are picked from 0, 1, 2 and 4, so 3 never comes up. Unlike the first test,
    // parallel may fall on a closed rear or a missing front, since no command line is involved.
    const SystemSlot s = selvaran::Program::AsAtStart(
        RandomDesign(random, static_cast<RearKind>(random.Below(3)),
                     static_cast<FrontKind>(std::array{0, 1, 2, 4}[random.Below(4)]),
                     random.Below(2) == 1),
        0);
    // One prepared system serves the grid, the search curves and the single frequencies below,
    // while c is computed from the design itself and is the reference.
    const selvaran::PreparedSystem p = selvaran::PrepareSystem(s, air);
    const selvaran::SystemCurves c = selvaran::ComputeSystemCurves(s, air);
    for (size_t k = 0; k < core::kGridPoints; ++k)
      EXPECT_EQ(std::bit_cast<uint64_t>(selvaran::SystemLevelAt(p, core::FrequencyGrid()[k])),
                std::bit_cast<uint64_t>(c.systemMag[k]))
          << trial << " " << k;
    const selvaran::SystemCurves search = selvaran::ComputeSearchCurves(p);
    // Comparing bits is stricter than == for zeros, as 0.0 and -0.0 differ, and it lets two NaNs
    // with the same bits match.
    auto same = [](const core::GridArray& a, const core::GridArray& b) {
      return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
      });
    };
    EXPECT_TRUE(same(search.systemMag, c.systemMag)) << trial;
    EXPECT_TRUE(same(search.excursionPerVolt, c.excursionPerVolt)) << trial;
    EXPECT_TRUE(same(search.rearPerVolt, c.rearPerVolt)) << trial;
    EXPECT_TRUE(same(search.frontPerVolt, c.frontPerVolt)) << trial;
    // This frequency is not taken from the grid, so agreement cannot come from grid values alone.
    // The curves are computed for a span of one, hence index 0.
    const double f = random.Real(5, 500);
    const selvaran::SystemCurves at = selvaran::ComputeCurvesAt(s, air, std::span(&f, 1));
    EXPECT_EQ(std::bit_cast<uint64_t>(selvaran::SystemLevelAt(p, f)),
              std::bit_cast<uint64_t>(at.systemMag[0]));
    const selvaran::PerVolt perVolt = selvaran::PerVoltAt(p, f);
    EXPECT_EQ(std::bit_cast<uint64_t>(perVolt.spl), std::bit_cast<uint64_t>(at.splPerVolt[0]));
    EXPECT_EQ(std::bit_cast<uint64_t>(perVolt.excursion),
              std::bit_cast<uint64_t>(at.excursionPerVolt[0]));
  }
}

class SelvaranSearch : public ::testing::Test {
 protected:
  // The base search has 6 volumes (10, 14 up to 30) and 6 tunings (40, 48 up to 80), so 36
  // designs. Extra options go after these.
  std::vector<std::string> Small(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{session_, "--vb=10:30:4", "--fbf=40:80:8"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The directory must be declared before session_, whose initializer writes a file into it;
  // members are initialized in order of declaration.
  TempDir dir_;
  std::string session_ = SessionWith(dir_.Path(), selvaran::DefaultSystem());
};

TEST_F(SelvaranSearch, ConditionsFrontPartsAndHeader) {
  // Each case gives an option, the column it acts on and the test for a row's value. Names need
  // not match: --max-peak is judged on the ripple column. The --max limits include the limit
  // itself, while f3-high<60 leaves out exactly 60.
  ts::ExpectConditionsFilterTheTable(
      Sweep, Small(),
      {
          {{"--where=gain>=1"}, {"gain"}, [](double v) { return v >= 1.0; }},
          {{"--max-air-speed=6"}, {"front vent air speed"}, [](double v) { return v <= 6.0; }},
          {{"--where=f3-high<60"}, {"high f3"}, [](double v) { return v < 60.0; }},
          {{"--max-volume=40"}, {"total volume"}, [](double v) { return v <= 40.0; }},
          {{"--max-excursion=9.8"}, {"cone excursion"}, [](double v) { return v <= 9.8; }},
          {{"--max-peak=6"}, {"ripple"}, [](double v) { return v <= 6.0; }},
      });
  ts::ExpectParetoIsTheFront(Sweep, Small(),
                             {{"gain", "excursion", "gain", "cone excursion", true},
                              {"f3-low", "excursion", "low f3", "cone excursion"}});
  // The ranked and Pareto searches are the harder ones to merge: the best four of one part need
  // not be among the best four of the whole.
  ts::ExpectPartsMergeToTheWhole(
      Sweep, {Small(), Small({"--top=4", "--by=gain"}), Small({"--pareto=f3-low,volume"})}, 3);
  ts::ExpectCsvReaderReadsTheTable(Sweep, Small(), "VB (l)", 6 * 6, "Default");
}

TEST_F(SelvaranSearch, CurvesAreTheExportsOfTheBestDesigns) {
  // VB and fBF are the two values that Small varies, so this list must change along with its
  // ranges.
  ts::ExpectCurvesAreExports(Sweep, ts::RunnerOf(selvaran::ExportDefinition(), "export"), Small(),
                             {"VB", "fBF"}, "gain");
}

TEST_F(SelvaranSearch, OptionsForChambersTheSystemHasNot) {
  // Cases about a chamber name its kind themselves, so they do not lean on the default session.
  // For --passivetype, 4 is one past the 0 to 3 that the random designs use, and 1.5 lies within
  // that range but is not whole.
  ts::ExpectRefused(Sweep, "selvaran", {session_, "--vb=10"},
                    {
                        {{"--rear=closed", "--fb=30"}, "--fb is for --rear=vented"},
                        {{"--rear=vented", "--fp=30"}, "--fp is for --rear=pr"},
                        {{"--rear=closed", "--qps=7"}, "--qps is for"},
                        {{"--front=none", "--vbf=10"}, "--vbf is for a front chamber"},
                        {{"--front=pr", "--fbf=40"}, "--fbf is for --front=pvent"},
                        {{"--front=pvent", "--fpf=40"}, "--fpf is for --front=pr"},
                        {{"--rear=closed", "--connection=parallel"}, "--connection is for"},
                        {{"--front=none", "--connection=cascade"}, "--connection is for"},
                        {{"--rear=box"}, "--rear"},
                        {{"--passivetype=4"}, "--passivetype"},
                        {{"--passivetype=1.5"}, "--passivetype accepts whole numbers"},
                        {{"--vbf=10000"}, "--vbf"},
                        {{"--max-excursion=1", "--top=2", "--by=vent-speed"}, "--by accepts"},
                    });
}

}  // namespace
}  // namespace selvaran_test
