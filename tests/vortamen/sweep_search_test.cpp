// vortamen sweep as a design search: the conditions and the front against a
// brute-force filter of the whole table, the parts and their merge against
// the whole sweep, the curves of the best rows against single exports of
// their designs, the header block read back by a CSV reader, and the options
// that do not go together.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/sweep_checks.h"
#include "tests/support/temp_dir.h"
#include "tests/vortamen/export_harness.h"
#include "tests/vortamen/sweep_harness.h"

namespace vortamen_test {
namespace {

namespace ts = testing_support;

// Most tests here run the sweep command more than once and compare its outputs, so the expected
// rows come from the program's own whole table or single exports rather than from stored numbers.
// Vented builds the argument list for a grid of 132 vented designs, and each test appends the
// options it is about. RunSweep turns the harness result into the form the shared checks take as a
// callback, while tests that need only the raw result call Sweep directly. The tests share no
// state, since the fixture makes a new folder and session for each.
ts::SubcommandRun RunSweep(const std::vector<std::string>& args) {
  const SweepResult r = Sweep(args);
  return {r.status, r.out, r.err};
}

class SweepSearch : public ::testing::Test {
 protected:
  // Options in `more` go after the defaults, and a repeated option replaces the earlier one:
  // Vented({"--vb=10"}) sweeps one volume, not the twelve from 5 to 60.
  std::vector<std::string> Vented(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{session_, "--type=vented", "--vb=5:60:5", "--fb=20:60:4",
                                  "--vent-diameter=6"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Must stay declared before session_: members are initialized in declaration order, and session_
  // is written into this folder.
  ts::TempDir dir_;
  std::string session_ = BuiltInSession(dir_.Path());
};

TEST_F(SweepSearch, ConditionsAreAFilterOfTheWholeTable) {
  // Each case gives the option, the column it acts on and the same test in C++. The bounds matter:
  // the --max options and <= keep a row equal to the limit, while < and > drop it.
  const std::vector<ts::ConditionCase> cases{
      {{"--max-dip=2"}, {"dip"}, [](double v) { return v <= 2.0; }},
      {{"--max-peak=0.5"}, {"ripple"}, [](double v) { return v <= 0.5; }},
      {{"--max-air-speed=4"}, {"vent air speed"}, [](double v) { return v <= 4.0; }},
      {{"--max-excursion=24"}, {"cone excursion"}, [](double v) { return v <= 24.0; }},
      {{"--max-volume=30"}, {"total volume"}, [](double v) { return v <= 30.0; }},
      {{"--where=f3<40"}, {"usable f3"}, [](double v) { return v < 40.0; }},
      {{"--where=max-spl>=101"}, {"max SPL at 40 Hz"}, [](double v) { return v >= 101.0; }},
      {{"--where=VL<=30"}, {"vent length"}, [](double v) { return v <= 30.0; }},
      {{"--where=excursion>23.5"}, {"cone excursion"}, [](double v) { return v > 23.5; }},
  };
  ts::ExpectConditionsFilterTheTable(RunSweep, Vented({"--vb=0:60:5"}), cases);
  // Two conditions together: the rows meeting both.
  const ts::SweepTable whole = ts::TableOf(RunSweep(Vented()).out);
  // A comma inside one --where joins conditions that must both hold. One is strict and one
  // inclusive, and the loop below repeats them exactly.
  const ts::SweepTable both = ts::TableOf(RunSweep(Vented({"--where=VL>20,dip<=2.5"})).out);
  std::vector<std::string> expected;
  for (size_t r = 0; r < whole.rows.size(); ++r)
    if (whole.Value(r, whole.Column("vent length")) > 20 &&
        whole.Value(r, whole.Column("dip")) <= 2.5)
      expected.push_back(whole.lines[r]);
  // Whole lines are compared, so a condition may neither reorder the rows nor change how a number
  // is printed. The check after it keeps two empty lists from passing as equal.
  EXPECT_EQ(both.lines, expected);
  EXPECT_FALSE(expected.empty());
}

TEST_F(SweepSearch, ParetoIsTheFrontOfTheWholeTable) {
  ts::ExpectParetoIsTheFront(RunSweep, Vented({"--vb=0:60:5"}),
                             {{"f3", "volume", "usable f3", "total volume"},
                              {"max-spl", "excursion", "max SPL at 40 Hz", "cone excursion", true},
                              {"dip", "VB", "dip", "VB"}});
  // With a condition: the front of the rows that meet it.
  const ts::SweepTable front =
      ts::TableOf(RunSweep(Vented({"--pareto=f3,volume", "--max-dip=2"})).out);
  // Checks that no row of the front breaks the condition. Completeness of a front is what the call
  // above tests.
  const ts::SweepTable filtered = ts::TableOf(RunSweep(Vented({"--max-dip=2"})).out);
  for (const std::string& line : front.lines)
    EXPECT_NE(std::find(filtered.lines.begin(), filtered.lines.end(), line), filtered.lines.end());
}

TEST_F(SweepSearch, PartsMergeIntoTheWholeSweep) {
  // The designs do not divide evenly by five: 61 volumes by 11 tunings are 671, which is 5 x 134 +
  // 1, and the default grid's 132 are 5 x 26 + 2. With --top and --pareto the merge cannot just
  // join the parts, because a row that is best in its own part may lose to one from another.
  ts::ExpectPartsMergeToTheWhole(
      RunSweep,
      {Vented({"--vb=0:60:1"}), Vented({"--vb=0:60:1", "--format=json"}),
       Vented({"--top=7", "--by=max-spl"}), Vented({"--top=5", "--format=json"}),
       Vented({"--pareto=f3,volume"}), Vented({"--pareto=f3,volume", "--format=json"}),
       Vented({"--max-dip=2", "--keep-all"}), Vented({"--where=f3<45", "--top=3"})},
      5);
  // More parts than designs: some are empty, and still put together.
  ts::ExpectPartsMergeToTheWhole(RunSweep, {Vented({"--vb=10", "--fb=30:40:5"})}, 4);
}

TEST_F(SweepSearch, MergeRefusesWhatIsNotTheSweepsParts) {
  ts::TempDir dir;
  // Saves what a sweep prints under the given name and returns the path. The status is not checked
  // here; the successful merge at the end vouches for parts one and two.
  auto part = [&](const std::string& name, std::vector<std::string> args) {
    const SweepResult r = Sweep(args);
    const std::string file = (dir.Path() / name).string();
    ts::WriteBytes(file, std::vector<uint8_t>(r.out.begin(), r.out.end()));
    return file;
  };
  const std::string one = part("1", Vented({"--part=1/2"}));
  const std::string two = part("2", Vented({"--part=2/2"}));
  // Same designs and same part number as `two`, but another drive, so only the sweep's settings
  // tell them apart.
  const std::string other = part("o", Vented({"--part=2/2", "--watts=50"}));
  const std::string whole = part("w", Vented());
  const std::string json = part("j", Vented({"--part=2/2", "--format=json"}));
  const SweepResult full = Sweep(Vented({"--part=2/2"}));
  const std::string cut = (dir.Path() / "cut").string();
  // Half of a valid second part, less one more byte: an output of 1000 bytes leaves 499. The
  // beginning is intact, so the file still looks like a part of this sweep.
  const std::string text = full.out.substr(0, full.out.size() / 2);
  ts::WriteBytes(cut, std::vector<uint8_t>(text.begin(), text.end() - 1));
  struct Case {
    std::vector<std::string> files;
    std::string said;
  };
  // Every case includes the valid part one, so the refusal comes from the file beside it or, in
  // the last case, from the absence of part two.
  const Case cases[] = {
      {{one, other}, "a part of another sweep"},
      {{one, json}, "a part of another sweep"},
      {{one, whole}, "a whole sweep"},
      {{one, cut}, "not complete"},
      {{one, (dir.Path() / "none").string()}, "does not exist"},
      {{one, dir.Path().string()}, "not a regular file"},
      {{one}, "2 parts, and 1 files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> args{"--merge"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    // A refused merge must leave standard output empty, so that a redirected result never holds
    // half a table.
    const SweepResult r = Sweep(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The parts may be given in any order. This also shows that one and two do belong together.
  EXPECT_EQ(Sweep({"--merge", two, one}).status, 0);
}

// The curves after the table are those a single export of each design
// writes, at the sweep's drive.
TEST_F(SweepSearch, CurvesAreTheExportsOfTheBestDesigns) {
  // JSON carries the curves in the same document, while CSV needs a folder for them, so the sweep
  // runs once in each format with the same drive.
  const SweepResult json = Sweep(Vented({"--top=2", "--curves=2", "--format=json", "--watts=40"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  // Must stop the test on failure, as the loop indexes both entries.
  ASSERT_EQ(j["curves"].size(), 2u);
  // The subfolder "c" is not made here, so the sweep has to create it.
  ts::TempDir folder;
  const SweepResult csv = Sweep(Vented(
      {"--top=2", "--curves=2", "--watts=40", "--curves-dir=" + (folder.Path() / "c").string()}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Rebuilds the design from the default system, with the vent diameter that Vented passes and
    // the volume and tuning read from the row. The curves can match only while the fixture's
    // session describes that same default system.
    vortamen::SystemSlot s = vortamen::DefaultSystem();
    s.BoxType = static_cast<uint8_t>(vortamen::BoxKind::Vented);
    s.VentDiameter = 6;
    s.VB = j["rows"][i]["VB"];
    s.fB = j["rows"][i]["fB"];
    const auto file = dir_.Path() / ("design" + std::to_string(i) + ".ses");
    WriteExportSession(file, {s});
    const ExportRun e = Export({"--session=" + file.string(), "--watts=40", "--format=json"});
    ASSERT_EQ(e.status, 0) << e.err;
    const auto exported = nlohmann::json::parse(e.out)["systems"][0]["curves"];
    // Rows are numbered from 1, in the JSON and in the file names: i = 0 is row 1 and row-1.csv.
    EXPECT_EQ(j["curves"][i]["row"], i + 1);
    EXPECT_EQ(j["curves"][i]["curves"], exported);
    const ExportRun c = Export({"--session=" + file.string(), "--watts=40"});
    EXPECT_EQ(ts::ReadText(folder.Path() / "c" / ("row-" + std::to_string(i + 1) + ".csv")), c.out);
  }
  EXPECT_EQ(j["frequencies"].size(), 65u);
}

TEST_F(SweepSearch, HeaderBlockAndTableReadByACsvReaderWithComments) {
  // The row count is the grid's size: volumes 5 to 60 in steps of 5 are 12, tunings 20 to 60 in
  // steps of 4 are 11, so 132 rows.
  ts::ExpectCsvReaderReadsTheTable(RunSweep, Vented(), "VB (l)", 12 * 11, "Default");
}

TEST_F(SweepSearch, OptionsThatDoNotGoTogetherAreRefused) {
  // Each case adds its options to a valid sweep and names a piece of the message expected. Part
  // numbers run from 1 to the count, hence 0/3 and 4/3. The --merge case is refused because the
  // base arguments already hold a session and sweep options.
  ts::ExpectRefused(
      RunSweep, "vortamen", Vented(),
      {
          {{"--by=f3"}, "--by needs --top"},
          {{"--top=3", "--by=price"}, "--by accepts one of"},
          {{"--top=3", "--pareto=f3,volume"}, "--top and --pareto"},
          {{"--pareto=f3"}, "--pareto"},
          {{"--pareto=f3,f3"}, "--pareto"},
          {{"--pareto=f3,price"}, "--pareto"},
          {{"--where=price<3"}, "--where names a column"},
          {{"--where=f3~3"}, "--where accepts"},
          {{"--where=f3<abc"}, "--where compares"},
          {{"--where=<3"}, "--where accepts"},
          {{"--keep-all"}, "--keep-all needs a condition"},
          {{"--keep-all", "--max-dip=1", "--pareto=f3,volume"}, "--keep-all"},
          {{"--curves=2"}, "--curves-dir"},
          {{"--curves-dir=x"}, "--curves-dir is for --curves"},
          {{"--curves=2", "--format=json", "--curves-dir=x"}, "--curves-dir is for --format=csv"},
          {{"--curves=2", "--format=json", "--part=1/2"}, "--curves is for a whole sweep"},
          {{"--curves=0", "--format=json"}, "--curves"},
          {{"--part=0/3"}, "--part"},
          {{"--part=4/3"}, "--part"},
          {{"--part=a/b"}, "--part"},
          {{"--part=3"}, "--part"},
          {{"--spl-at=0"}, "--spl-at"},
          {{"--max-dip=-1"}, "--max-dip"},
          {{"--merge", "a"}, "--merge takes only the files"},
      });
  // A closed box has no vent, so the air speed can be neither limited nor ranked by.
  ts::ExpectRefused(RunSweep, "vortamen", {session_, "--type=closed", "--vb=10:20:5"},
                    {{{"--max-air-speed=5"}, "--max-air-speed"},
                     {{"--top=2", "--by=vent-speed"}, "--by accepts one of"}});
  ts::ExpectRefused(RunSweep, "vortamen", {}, {{{"--merge"}, "--merge needs the files"}});
}

// A driver field swept: every design has its own driver, and its rows are
// those of the sweeps of one value each.
TEST_F(SweepSearch, AnyFieldIsSweptByItsName) {
  // Two volumes, two values of fS and the 11 default tunings make 44 rows. QES has a single value.
  const SweepResult both = Sweep(Vented({"--vb=20:30:10", "--FS=30:40:10", "--QES=0.3"}));
  ASSERT_EQ(both.status, 0) << both.err;
  const ts::SweepTable t = ts::TableOf(both.out);
  // The loop below takes the first cell of a row as its fS, so a different column order must stop
  // the test here.
  ASSERT_EQ(t.names[0], "fS (Hz)");
  ASSERT_EQ(t.rows.size(), 2u * 2u * 11u);
  for (const char* fs : {"30", "40"}) {
    SCOPED_TRACE(fs);
    const ts::SweepTable one =
        ts::TableOf(Sweep(Vented({"--vb=20:30:10", std::string("--fs=") + fs, "--qes=0.3"})).out);
    std::vector<std::string> lines;
    // A sweep with one fixed fS has no column for it, so the first cell and its comma are cut off
    // before comparing: "30,20,..." becomes "20,...".
    for (size_t r = 0; r < t.rows.size(); ++r)
      if (t.rows[r][0] == fs) lines.push_back(t.lines[r].substr(t.lines[r].find(',') + 1));
    EXPECT_EQ(lines, one.lines);
  }
  // The export's name in lower case works too, and any case.
  EXPECT_EQ(Sweep(Vented({"--VentDiameter=6"})).out, Sweep(Vented({"--ventdiameter=6"})).out);
  // Vented already sets the diameter with --vent-diameter, so giving the same value by field name
  // must change nothing in the output.
  EXPECT_EQ(Sweep(Vented({"--ventdiameter=6"})).out, Sweep(Vented()).out);
}

}  // namespace
}  // namespace vortamen_test
