// Every program's frequency grid starts exactly at its lower end and ends
// exactly at its upper one: the interactive plots' grids and the grids the
// export subcommands write for --points, --from and --to.
#include <gtest/gtest.h>

#include <sstream>

#include "box/export.h"
#include "core/grid.h"
#include "morvelin/export.h"
#include "pellanor/export.h"
#include "pellanor/response.h"
#include "selvaran/export.h"
#include "tests/support/csv.h"
#include "tests/support/export_run.h"
#include "vortamen/export.h"

namespace {

using testing_support::SubcommandRun;

// Gives pellanor's subcommand the signature of the box programs' runners, so the export test can
// drive all four from one table. argv points into the strings of `args`, which outlive the call. A
// result without a value becomes -1, which fails the test's check for status 0.
SubcommandRun Pellanor(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"pellanor", "export", "--format=csv"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  SubcommandRun r;
  r.status =
      pellanor::RunSubcommand(static_cast<int>(argv.size()), argv.data(), out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The first column of a CSV, as numbers.
std::vector<double> Frequencies(const std::string& csv) {
  const auto rows = testing_support::ReadCsv(csv);
  std::vector<double> f;
  if (!rows) return f;
  // Row 0 is the header. A cell that is not a number becomes -1 rather than being dropped, so
  // later points keep their index and the count still matches the rows.
  for (size_t r = 1; r < rows->size(); ++r)
    f.push_back(testing_support::CsvNumber(rows->at(r).at(0)).value_or(-1));
  return f;
}

TEST(GridEnds, InteractiveGridsOfEveryProgram) {
  struct Case {
    const char* name;
    std::vector<double> grid;
    double from, to;
  };
  const core::GridArray& box = core::FrequencyGrid();
  const Case cases[] = {
      {"the box programs' plots", {box.begin(), box.end()}, 10, 400},
      {"pellanor's response table", pellanor::FrequencyGrid(20, pellanor::kResponsePoints), 20,
       20000},
      {"pellanor's graphs", pellanor::FrequencyGrid(10, pellanor::kResponsePoints), 10, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.grid.size(), 65u);
    // Equality, not nearness: an end worked out through logarithms or powers could miss its round
    // value by the last bit.
    EXPECT_EQ(c.grid.front(), c.from);
    EXPECT_EQ(c.grid.back(), c.to);
    // Entry 63 is the last but one of 65, so the upper end may be reached once only, not repeated.
    EXPECT_LT(c.grid[63], c.to);
  }
}

TEST(GridEnds, ExportGridsOfEveryProgram) {
  using Runner = std::function<SubcommandRun(const std::vector<std::string>&)>;
  const std::pair<const char*, Runner> programs[] = {
      {"vortamen", testing_support::RunnerOf(vortamen::ExportDefinition(), "export")},
      {"selvaran", testing_support::RunnerOf(selvaran::ExportDefinition(), "export")},
      {"morvelin", testing_support::RunnerOf(morvelin::ExportDefinition(), "export")},
      {"pellanor", Pellanor},
  };
  struct Case {
    std::vector<std::string> args;
    double from, to;
    size_t count;
    std::vector<std::pair<size_t, double>> exact;  // inner points that are exactly these
  };
  // The inner points follow from logarithmic spacing. 67 points make 66 steps over the three
  // decades from 20 to 20000, 22 to a decade, so point 22 is 200 and point 44 is 2000.
  const Case cases[] = {
      {{"--points=67", "--from=20", "--to=20000"}, 20, 20000, 67, {{22, 200}, {44, 2000}}},
      {{"--points=65", "--from=20", "--to=20000"}, 20, 20000, 65, {}},
      {{"--points=3", "--from=10", "--to=1000"}, 10, 1000, 3, {{1, 100}}},
      {{"--points=1000", "--from=12.3", "--to=4567.8"}, 12.3, 4567.8, 1000, {}},
  };
  for (const auto& [program, run] : programs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + testing_support::Joined(c.args));
      const SubcommandRun r = run(c.args);
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<double> f = Frequencies(r.out);
      // Must stop the test on a mismatch, since front(), back() and the indexing below need that
      // many entries.
      ASSERT_EQ(f.size(), c.count);
      EXPECT_EQ(f.front(), c.from);
      EXPECT_EQ(f.back(), c.to);
      EXPECT_LT(f[c.count - 2], c.to);
      for (const auto& [k, value] : c.exact) EXPECT_EQ(f[k], value) << k;
    }
  }
}

}  // namespace
