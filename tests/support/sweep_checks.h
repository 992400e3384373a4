// Checks every box program's sweep must pass, whatever its designs: the
// conditions and the front against a brute-force filter of the whole table,
// the parts put together again byte for byte, the header block read by a
// CSV reader that skips '#' comments, the curves of the best rows against
// single exports of their designs, and the refusals of the options that do
// not go together. A program's test gives how to run its sweep and a
// small sweep of its own.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "box/sweep_command.h"
#include "tests/support/csv.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

using SweepRunner = std::function<SubcommandRun(const std::vector<std::string>& args)>;

// A program's `sweep ARGS...` in-process, without a terminal.
using SweepCommand = int (*)(std::span<const std::string_view> args, std::ostream& out,
                             std::ostream& err, const box::SweepTerminal& terminal);
inline SubcommandRun RunSweep(SweepCommand command, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = command(views, out, err, {});
  return {status, out.str(), err.str()};
}
inline SweepRunner SweepRunnerOf(SweepCommand command) {
  return [command](const std::vector<std::string>& args) { return RunSweep(command, args); };
}

// The text without its comment lines (those beginning with '#').
inline std::string Uncommented(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[start] != '#') out.append(text, start, end - start);
    start = end;
  }
  return out;
}

// A sweep's CSV table: the header's names and the rows' raw lines and fields.
struct SweepTable {
  std::vector<std::string> names;  // "usable f3 (Hz)", ..., "note"
  std::vector<std::string> lines;  // each row as written
  std::vector<CsvRow> rows;
  size_t Column(const std::string& start) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].rfind(start + " (", 0) == 0 || names[i] == start) return i;
    ADD_FAILURE() << "no column " << start;
    return 0;
  }
  double Value(size_t row, size_t column) const {
    return CsvNumber(rows[row][column]).value_or(NAN);
  }
};

inline SweepTable TableOf(const std::string& csv) {
  SweepTable t;
  const std::string table = Uncommented(csv);
  size_t start = 0;
  bool head = true;
  while (start < table.size()) {
    const size_t end = table.find('\n', start);
    const std::string line = table.substr(start, end - start);
    start = end == std::string::npos ? table.size() : end + 1;
    const auto fields = ReadCsv(line);
    if (!fields || fields->size() != 1) {
      ADD_FAILURE() << "not a CSV line: " << line;
      continue;
    }
    if (head) {
      t.names = (*fields)[0];
      head = false;
      continue;
    }
    EXPECT_EQ((*fields)[0].size(), t.names.size()) << line;
    t.lines.push_back(line);
    t.rows.push_back((*fields)[0]);
  }
  return t;
}

// One condition as a test applies it: its options, the column it looks at
// and the test it makes of a value.
struct ConditionCase {
  std::vector<std::string> options;
  std::vector<std::string> columns;  // every one must meet the test
  std::function<bool(double)> meets;
};

// Each condition leaves exactly the rows of the whole table that meet it,
// as written; with --keep-all the others stay with a note naming it.
inline void ExpectConditionsFilterTheTable(const SweepRunner& sweep,
                                           const std::vector<std::string>& base,
                                           const std::vector<ConditionCase>& cases) {
  const SubcommandRun all = sweep(base);
  ASSERT_EQ(all.status, 0) << all.err;
  const SweepTable whole = TableOf(all.out);
  ASSERT_GT(whole.rows.size(), 10u);
  const size_t note = whole.names.size() - 1;
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(Joined(c.options));
    std::vector<std::string> kept, marked;
    for (size_t r = 0; r < whole.rows.size(); ++r) {
      bool meets = whole.rows[r][note].empty();
      for (const std::string& column : c.columns) {
        const double v = whole.Value(r, whole.Column(column));
        meets = meets && std::isfinite(v) && c.meets(v);
      }
      if (meets) kept.push_back(whole.lines[r]);
      marked.push_back(whole.lines[r]);
      if (!meets && whole.rows[r][note].empty()) marked.back() += "fails";
    }
    std::vector<std::string> args = base;
    args.insert(args.end(), c.options.begin(), c.options.end());
    const SubcommandRun r = sweep(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TableOf(r.out).lines, kept);
    // Some rows meet it, some do not: the case tells something.
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), whole.rows.size());
    args.push_back("--keep-all");
    const SweepTable keptAll = TableOf(sweep(args).out);
    ASSERT_EQ(keptAll.lines.size(), whole.lines.size());
    for (size_t i = 0; i < marked.size(); ++i) {
      if (marked[i].ends_with("fails")) {
        const std::string& line = keptAll.lines[i];
        EXPECT_EQ(line.substr(0, line.rfind(',') + 1),
                  whole.lines[i].substr(0, line.rfind(',') + 1));
        EXPECT_EQ(keptAll.rows[i][note].rfind("fails ", 0), 0u) << line;
      } else {
        EXPECT_EQ(keptAll.lines[i], marked[i]);
      }
    }
  }
}

// The front of two columns is the rows no other row beats on both (as good
// on each, better on one), in order of the first, then of the second, then
// combination order.
struct ParetoCase {
  std::string a, b;              // the names --pareto takes
  std::string columnA, columnB;  // the header's names before the units
  bool largerA = false, largerB = false;
};
inline void ExpectParetoIsTheFront(const SweepRunner& sweep, const std::vector<std::string>& base,
                                   const std::vector<ParetoCase>& cases) {
  const SubcommandRun all = sweep(base);
  ASSERT_EQ(all.status, 0) << all.err;
  const SweepTable whole = TableOf(all.out);
  const size_t note = whole.names.size() - 1;
  for (const ParetoCase& c : cases) {
    SCOPED_TRACE(c.a + "," + c.b);
    const size_t ca = whole.Column(c.columnA), cb = whole.Column(c.columnB);
    auto key = [&](size_t r, size_t column, bool larger) {
      const double v = whole.Value(r, column);
      return larger ? -v : v;
    };
    auto ranked = [&](size_t r) {
      return whole.rows[r][note].empty() && !std::isnan(key(r, ca, c.largerA)) &&
             !std::isnan(key(r, cb, c.largerB));
    };
    std::vector<size_t> front;
    for (size_t r = 0; r < whole.rows.size(); ++r) {
      if (!ranked(r)) continue;
      bool beaten = false;
      for (size_t o = 0; o < whole.rows.size() && !beaten; ++o) {
        if (!ranked(o)) continue;
        const double ra = key(r, ca, c.largerA), rb = key(r, cb, c.largerB);
        const double oa = key(o, ca, c.largerA), ob = key(o, cb, c.largerB);
        beaten = oa <= ra && ob <= rb && (oa < ra || ob < rb);
      }
      if (!beaten) front.push_back(r);
    }
    std::stable_sort(front.begin(), front.end(), [&](size_t x, size_t y) {
      if (key(x, ca, c.largerA) != key(y, ca, c.largerA))
        return key(x, ca, c.largerA) < key(y, ca, c.largerA);
      return key(x, cb, c.largerB) < key(y, cb, c.largerB);
    });
    std::vector<std::string> expected;
    for (size_t r : front) expected.push_back(whole.lines[r]);
    std::vector<std::string> args = base;
    args.push_back("--pareto=" + c.a + "," + c.b);
    const SubcommandRun r = sweep(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TableOf(r.out).lines, expected);
    EXPECT_GE(expected.size(), 2u);
  }
}

// The N parts of each sweep, given to --merge in a shuffled order, are the
// whole sweep byte for byte.
inline void ExpectPartsMergeToTheWhole(const SweepRunner& sweep,
                                       const std::vector<std::vector<std::string>>& sweeps,
                                       size_t parts) {
  TempDir dir;
  std::mt19937 random(3);
  for (const std::vector<std::string>& s : sweeps) {
    SCOPED_TRACE(Joined(s));
    const SubcommandRun whole = sweep(s);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::vector<std::string> files;
    for (size_t k = 1; k <= parts; ++k) {
      std::vector<std::string> args = s;
      args.push_back("--part=" + std::to_string(k) + "/" + std::to_string(parts));
      const SubcommandRun part = sweep(args);
      ASSERT_EQ(part.status, 0) << part.err;
      files.push_back((dir.Path() / ("part-" + std::to_string(k))).string());
      WriteBytes(files.back(), std::vector<uint8_t>(part.out.begin(), part.out.end()));
      EXPECT_NE(part.out, whole.out);
    }
    std::shuffle(files.begin(), files.end(), random);
    std::vector<std::string> merge{"--merge"};
    merge.insert(merge.end(), files.begin(), files.end());
    const SubcommandRun merged = sweep(merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_TRUE(merged.out == whole.out) << merged.out.substr(0, 2000) << "\n----\n"
                                         << whole.out.substr(0, 2000);
    // Without one part, or with one twice, nothing is written.
    std::vector<std::string> short_{"--merge"};
    short_.insert(short_.end(), files.begin(), files.end() - 1);
    const SubcommandRun missing = sweep(short_);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    short_.push_back(files.front());
    const SubcommandRun twice = sweep(short_);
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.out, "");
  }
}

// Python's csv module, every line beginning with '#' skipped (as pandas'
// comment='#' skips them), reads the table: the column names, as many rows
// as the sweep has designs, the numbers; and the header block's lines are
// "KEY: VALUE" with the driver's ID and values as JSON.
inline void ExpectCsvReaderReadsTheTable(const SweepRunner& sweep,
                                         const std::vector<std::string>& args,
                                         const std::string& firstColumn, size_t designs,
                                         const std::string& driverId) {
  const char* python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) GTEST_SKIP() << python << " is missing";
  const SubcommandRun r = sweep(args);
  ASSERT_EQ(r.status, 0) << r.err;
  TempDir dir;
  const std::filesystem::path csv = dir.Path() / "sweep.csv", script = dir.Path() / "read.py";
  WriteBytes(csv, std::vector<uint8_t>(r.out.begin(), r.out.end()));
  const std::string code =
      "import csv, json, math, sys\n"
      "lines = open(sys.argv[1], encoding='utf-8').read().splitlines()\n"
      "rows = list(csv.reader(l for l in lines if not l.startswith('#')))\n"
      "header = dict(l[2:].split(': ', 1) for l in lines if l.startswith('# '))\n"
      "driver = json.loads(header['driver'])\n"
      "numbers = [float(v) for row in rows[1:] for v in row[:-1] if v != '']\n"
      "assert all(math.isfinite(v) for v in numbers)\n"
      "print(rows[0][0], len(rows) - 1, driver['id'], header['evaluated'], len(numbers) > 0)\n";
  WriteBytes(script, std::vector<uint8_t>(code.begin(), code.end()));
  const std::string command =
      std::string(python) + " '" + script.string() + "' '" + csv.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  std::array<char, 4096> buffer;
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    said.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_EQ(said, firstColumn + " " + std::to_string(designs) + " " + driverId + " " +
                      std::to_string(designs) + " of " + std::to_string(designs) +
                      " designs True\n");
}

// The curves after the table (--curves) are those a single export of each
// row's design writes at the sweep's drive, in the JSON and as the CSV files
// of --curves-dir: the design is the session of `base` (its first word,
// "--session=FILE") with the row's values of the fields `swept` (their
// export names) given by --set.
inline void ExpectCurvesAreExports(const SweepRunner& sweep, const SubcommandRunner& exportRun,
                                   const std::vector<std::string>& base,
                                   const std::vector<std::string>& swept, const std::string& by) {
  constexpr size_t kRows = 2;
  const std::string watts = "--watts=20";
  std::vector<std::string> args = base;
  args.insert(args.end(), {"--top=2", "--by=" + by, "--curves=2", watts});
  std::vector<std::string> json = args;
  json.push_back("--format=json");
  const SubcommandRun j = sweep(json);
  ASSERT_EQ(j.status, 0) << j.err;
  const nlohmann::json table = nlohmann::json::parse(j.out);
  ASSERT_EQ(table["curves"].size(), kRows);
  TempDir folder;
  args.push_back("--curves-dir=" + (folder.Path() / "c").string());
  const SubcommandRun csv = sweep(args);
  ASSERT_EQ(csv.status, 0) << csv.err;
  for (size_t i = 0; i < kRows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    std::vector<std::string> design{base.front(), watts};
    for (const std::string& name : swept) {
      const nlohmann::json& v = table["rows"][i][name];
      ASSERT_TRUE(v.is_number()) << name << ": " << v.dump();
      design.push_back("--set=A." + name + "=" + v.dump());
    }
    std::vector<std::string> asJson = design;
    asJson.push_back("--format=json");
    const SubcommandRun e = exportRun(asJson);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(table["curves"][i]["row"], i + 1);
    EXPECT_EQ(table["curves"][i]["curves"], nlohmann::json::parse(e.out)["systems"][0]["curves"]);
    const SubcommandRun c = exportRun(design);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(ReadText(folder.Path() / "c" / ("row-" + std::to_string(i + 1) + ".csv")), c.out);
  }
}

// Command lines refused with one line naming the option, status 2, nothing
// written.
struct RefusedCase {
  std::vector<std::string> args;
  std::string mention;
};
inline void ExpectRefused(const SweepRunner& sweep, const std::string& program,
                          const std::vector<std::string>& base,
                          const std::vector<RefusedCase>& cases) {
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    std::vector<std::string> args = base;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SubcommandRun r = sweep(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind(program + " sweep: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
  }
}

}  // namespace testing_support
