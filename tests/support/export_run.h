// A box program's `export` and `plot` run in-process, and readers for what
// they write: a CSV column by its header, the lines of an FRD or ZMA file;
// the wrong command lines every box program refuses, run as a table; and the
// checks the programs' export tests share: the CSV's curve columns and the
// pixel rows the plot draws of them, the FRD and ZMA lines, the values a
// screen shows, the PNG of `plot` against the one the running program saves.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/output.h"
#include "box/common_curves.h"
#include "box/export.h"
#include "box/plot.h"
#include "box/session_input.h"
#include "core/grid.h"
#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/csv.h"
#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"
#include "tui/ui.h"

namespace testing_support {

struct SubcommandRun {
  int status = -1;
  std::string out, err;
};

// `PROGRAM SUBCOMMAND ARGS...` as the program's main runs it.
inline SubcommandRun RunBoxSubcommand(const box::BoxProgramDef& def, std::string_view subcommand,
                                      const std::vector<std::string>& args) {
  const std::string program(def.program), sub(subcommand);
  std::vector<const char*> argv{program.c_str(), sub.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  SubcommandRun r;
  r.status =
      box::RunSubcommand(def, static_cast<int>(argv.size()), argv.data(), out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A subcommand's run with its options: in-process, as the program's main
// runs it.
using SubcommandRunner = std::function<SubcommandRun(const std::vector<std::string>&)>;

// `PROGRAM SUBCOMMAND ARGS...` of the box program `def` as a runner.
inline SubcommandRunner RunnerOf(box::BoxProgramDef def, std::string_view subcommand) {
  return [def = std::move(def), sub = std::string(subcommand)](
             const std::vector<std::string>& args) { return RunBoxSubcommand(def, sub, args); };
}

// A command line's words each followed by a space, to name it in a trace.
inline std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += a + " ";
  return line;
}

// 20·log10(V), the level a drive of V volts adds to the SPL per volt,
// computed at run time as the program computes it: the compiler's value of a
// constant expression may differ from the library's in the last bit.
inline double DriveLevel(double V) {
  volatile double atRunTime = V;
  return 20.0 * std::log10(atRunTime);
}

// A whole file as text.
inline std::string ReadText(const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// A session file of whole records: `records[i]` in slot i.
inline void WriteRecords(const std::filesystem::path& file,
                         const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  WriteBytes(file, bytes);
}

// A session file of four slots: `systems` in A, B, ..., the rest `fill`.
template <class Slot, class Encode>
void WriteSlots(const std::filesystem::path& file, const std::vector<Slot>& systems,
                const Slot& fill, Encode encode) {
  std::vector<std::vector<uint8_t>> records;
  for (size_t i = 0; i < 4; ++i) {
    const auto rec = encode(i < systems.size() ? systems[i] : fill);
    records.emplace_back(rec.begin(), rec.end());
  }
  WriteRecords(file, records);
}

// A session file of the built-in systems of `def` in `dir` (what the
// program takes where it finds no session file), as the option naming it.
inline std::string BuiltInSession(const box::BoxProgramDef& def, const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "built-in.ses";
  WriteRecords(file, std::vector<std::vector<uint8_t>>(4, def.defaults));
  return "--session=" + file.string();
}

// The line a subcommand of `def` ends with when it finds no session file
// here and uses the built-in systems.
inline std::string BuiltInNote(const box::BoxProgramDef& def, std::string_view subcommand) {
  return std::string(def.program) + " " + std::string(subcommand) + ": no " +
         std::string(def.sessionFile) + " here; using the built-in systems\n";
}

// The column of `name` in a CSV's rows as numbers (NaN for an empty field).
inline std::vector<double> CsvColumn(const std::vector<CsvRow>& rows, const std::string& name) {
  const auto& header = rows.at(0);
  const auto it = std::find(header.begin(), header.end(), name);
  EXPECT_NE(it, header.end()) << name;
  if (it == header.end()) return {};
  const size_t col = static_cast<size_t>(it - header.begin());
  std::vector<double> v;
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto n = CsvNumber(rows[r].at(col));
    EXPECT_TRUE(n.has_value()) << rows[r][col];
    v.push_back(n.value_or(0.0));
  }
  return v;
}

// The maximum SPL column of `system` ("A") row by row against its two limits
// worked out from the same rows' SPL and RMS cone excursion at the drive of
// `W` watts: the SPL the rated power PE gives, SPL + 10·log10(PE/W), and the
// SPL at which the peak excursion under sine drive, √2 times the RMS one,
// reaches xmax, SPL + 20·log10(xmax/(√2·excursion)). Returns how many rows
// the excursion limit sets.
inline int ExpectMaximumSplByThePeakRule(const std::vector<CsvRow>& rows, const std::string& system,
                                         double PE, double xmax, double W) {
  const std::vector<double> spl = CsvColumn(rows, system + " SPL (dB)");
  const std::vector<double> excursion = CsvColumn(rows, system + " cone excursion (mm RMS)");
  const std::vector<double> maximum = CsvColumn(rows, system + " maximum SPL (dB)");
  EXPECT_EQ(maximum.size(), spl.size());
  int byExcursion = 0;
  for (size_t k = 0; k < spl.size() && k < excursion.size() && k < maximum.size(); ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    const double thermal = spl[k] + 10.0 * std::log10(PE / W);
    const double peak = std::sqrt(2.0) * excursion[k];
    const double limited = spl[k] + 20.0 * std::log10(xmax / peak);
    EXPECT_NEAR(maximum[k], std::min(thermal, limited), 1e-9);
    byExcursion += limited < thermal;
  }
  return byExcursion;
}

// The "frequency value phase" lines of an FRD or ZMA text, and its comment
// lines.
struct FrequencyFile {
  std::vector<std::array<double, 3>> points;
  std::vector<std::string> comments;
};
inline FrequencyFile ReadFrequencyFile(const std::string& text) {
  FrequencyFile f;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '*') {
      f.comments.push_back(line);
      continue;
    }
    std::array<double, 3> p{};
    const char* s = line.c_str();
    char* end = nullptr;
    for (double& v : p) {
      v = std::strtod(s, &end);
      EXPECT_NE(end, s) << line;
      s = end;
    }
    EXPECT_EQ(*end, '\0') << line;
    f.points.push_back(p);
  }
  return f;
}

// The CSV `export` wrote to `out`, with status 0 and nothing on stdout:
// the header and the 65 points of the grid, whose frequencies the first
// column holds. Use it under ASSERT_NO_FATAL_FAILURE.
inline void ReadGridCsv(const SubcommandRun& r, const std::filesystem::path& out,
                        std::vector<CsvRow>& rows) {
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto read = ReadCsv(ReadText(out));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 66u);
  const auto& grid = core::FrequencyGrid();
  EXPECT_EQ(CsvColumn(*read, "frequency (Hz)"), std::vector<double>(grid.begin(), grid.end()));
  rows = *read;
}

// A system's CSV column ("S NAME") and the curve it must hold.
struct CurveColumn {
  std::string name;
  const core::GridArray& values;
};
inline void ExpectCurveColumns(const std::vector<CsvRow>& rows, const std::string& system,
                               std::initializer_list<CurveColumn> columns) {
  for (const CurveColumn& col : columns) {
    SCOPED_TRACE(col.name);
    EXPECT_EQ(CsvColumn(rows, system + " " + col.name),
              std::vector<double>(col.values.begin(), col.values.end()));
  }
}

// The eight columns of the curves every box program has, value for value.
inline void ExpectCommonCurveColumns(const std::vector<CsvRow>& rows, const std::string& system,
                                     const box::CommonCurves& c) {
  ExpectCurveColumns(rows, system,
                     {{"box magnitude (dB)", c.boxMag},
                      {"box phase (deg)", c.boxPhase},
                      {"equalizer magnitude (dB)", c.eqMag},
                      {"equalizer phase (deg)", c.eqPhase},
                      {"system magnitude (dB)", c.systemMag},
                      {"system phase (deg)", c.systemPhase},
                      {"impedance magnitude (ohm)", c.impedanceMag},
                      {"impedance phase (deg)", c.impedancePhase}});
}

// A graph on a headless machine of its own, to plan graphs as the running
// program plans them.
struct HeadlessGraph {
  platform::ScriptedBackend keys;
  platform::Machine machine{keys, {}};
  tui::Ui ui{machine};
  graph::Graph g{ui};
};

// A graph's PICK key, the CSV column its first curve is drawn from and the
// scale it is drawn on.
struct PlottedColumn {
  char key;
  std::string column;
  int scale;
};

// The graph of each key that `plan` makes of system `system` alone has its
// first curve on the pixel rows of the 65 values of the system's column.
inline void ExpectColumnsOnThePlottedRows(
    const graph::Graph& g, const std::vector<CsvRow>& rows, const std::string& system,
    const std::vector<PlottedColumn>& graphs,
    const std::function<std::optional<box::GraphPlan>(char key)>& plan) {
  for (const PlottedColumn& graph : graphs) {
    SCOPED_TRACE(graph.key);
    const std::optional<box::GraphPlan> p = plan(graph.key);
    ASSERT_TRUE(p);
    const std::vector<double> values = CsvColumn(rows, system + " " + graph.column);
    ASSERT_EQ(values.size(), 65u);
    for (size_t k = 0; k < 65; ++k)
      EXPECT_EQ(g.ValueToPixelY(graph.scale, values[k]), p->curves[0][k]) << k;
  }
}

// `exportRun` with `args`, --format=frd and then zma, and an --output in
// `dir`: status 0, nothing on stderr, three comment lines holding the
// texts of `comments` (the program, "system S", the power), and 65 lines at
// the grid's rising frequencies whose other two numbers are `expected(frd,
// k)`: the SPL's level and phase, or the impedance's magnitude and phase.
inline void ExpectFrdAndZmaLines(
    const SubcommandRunner& exportRun, const std::vector<std::string>& args,
    const std::filesystem::path& dir, const std::array<std::string, 3>& comments,
    const std::function<std::array<double, 2>(bool frd, size_t k)>& expected) {
  for (const std::string format : {"frd", "zma"}) {
    SCOPED_TRACE(format);
    const std::filesystem::path out = dir / ("exported." + format);
    std::vector<std::string> line = args;
    line.push_back("--format=" + format);
    line.push_back("--output=" + out.string());
    const SubcommandRun r = exportRun(line);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const FrequencyFile f = ReadFrequencyFile(ReadText(out));
    ASSERT_EQ(f.comments.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NE(f.comments[i].find(comments[i]), std::string::npos) << f.comments[i];
    ASSERT_EQ(f.points.size(), 65u);
    const bool frd = format == "frd";
    for (size_t k = 0; k < 65; ++k) {
      EXPECT_EQ(f.points[k][0], core::FrequencyGrid()[k]);
      if (k > 0) {
        EXPECT_GT(f.points[k][0], f.points[k - 1][0]);
      }
      const std::array<double, 2> e = expected(frd, k);
      EXPECT_EQ(f.points[k][1], e[0]) << k;
      EXPECT_EQ(f.points[k][2], e[1]) << k;
    }
  }
}

// `screen` shows "LABEL = NUMBER", and the number is `value` to its digits
// (within half of its last digit).
inline void ExpectShownToItsDigits(const std::string& screen, const std::string& label,
                                   double value) {
  std::smatch m;
  const std::regex re(label + R"(\s*=\s*(-?[0-9]+\.([0-9]+)))");
  ASSERT_TRUE(std::regex_search(screen, m, re)) << screen;
  const double shown = std::stod(m[1].str());
  const double half = 0.5 * std::pow(10.0, -static_cast<double>(m[2].length()));
  EXPECT_NEAR(value, shown, half * 1.0001);
}

// The exports of the session file `ses`, whose system A has no response or
// impedance that is a number and whose B has an infinite PE: A in every
// format ends with status 1 and one line saying it has no point that can be
// computed, and writes no file; B at 9999 W (no limit) is a CSV of the
// header and 65 points, which this returns (nothing when it is not a CSV).
inline std::vector<CsvRow> ExportsOfDamagedSession(const box::BoxProgramDef& def,
                                                   const std::filesystem::path& ses) {
  for (const char* format : {"--format=frd", "--format=zma", "--format=csv", "--format=json"}) {
    SCOPED_TRACE(format);
    const TempDir dir;
    const std::filesystem::path out = dir.Path() / "a.out";
    const SubcommandRun r = RunBoxSubcommand(
        def, "export", {"--session=" + ses.string(), format, "--output=" + out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("system A has no point"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  const SubcommandRun csv =
      RunBoxSubcommand(def, "export", {"--session=" + ses.string(), "--systems=B", "--watts=9999"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  const auto rows = ReadCsv(csv.out);
  EXPECT_TRUE(rows);
  if (!rows) return {};
  EXPECT_EQ(rows->size(), 66u);
  return *rows;
}

// A graph drawn twice: by keys in the running program, which saves it as a
// PNG (--save-plots), and by `plot` with options of the same meaning.
struct SavedPlotCase {
  const char* name;
  std::string keys;               // from the main menu to the graph
  std::vector<std::string> args;  // `plot`'s options but --session and --png
  platform::AdapterKind adapter;
};

// The files in `folder`; none where there is no folder.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::exists(folder))
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
  return files;
}

// Each case in a folder of its own: `draw(c, config, folder)` runs the
// program there with `config` (the case's adapter, plots saved in the
// folder's "saved") to the case's graph, where it saves one file; then
// `plot` with the case's options, the session file `sessionName` in the
// folder (none if empty) and a --png there ends with status 0, nothing on
// stdout or stderr, and writes that file byte for byte.
inline void ExpectPlotsAreTheSavedOnes(
    const std::vector<SavedPlotCase>& cases, std::string_view sessionName,
    const std::function<void(const SavedPlotCase& c, const platform::MachineConfig& config,
                             const std::filesystem::path& folder)>& draw,
    const SubcommandRunner& plot) {
  for (const SavedPlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    platform::MachineConfig config;
    config.adapter = c.adapter;
    config.savePlotsDir = (dir.Path() / "saved").string();
    draw(c, config, dir.Path());
    if (::testing::Test::HasFatalFailure()) return;
    const std::vector<std::filesystem::path> saved = FilesIn(dir.Path() / "saved");
    ASSERT_EQ(saved.size(), 1u);

    const std::filesystem::path png = dir.Path() / "plot.png";
    std::vector<std::string> args = c.args;
    if (!sessionName.empty()) args.push_back("--session=" + (dir.Path() / sessionName).string());
    args.push_back("--png=" + png.string());
    const SubcommandRun r = plot(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(png), ReadBytes(saved[0]));
  }
}

// A command line the subcommand refuses: its exit status and the text the
// one line on stderr must name.
struct WrongLine {
  std::vector<std::string> args;
  int status;
  std::string mention;
};

// What refusing `c` gives: its status, nothing on stdout, one line on stderr
// beginning with "PROGRAM SUB: " and naming the option, and nothing written
// in `dir`.
inline void ExpectRefused(const SubcommandRun& r, std::string_view program,
                          std::string_view subcommand, const WrongLine& c,
                          const std::filesystem::path& dir) {
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  const std::string prefix = std::string(program) + " " + std::string(subcommand) + ": ";
  EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a file was written";
}

// The wrong `export` lines of every box program; `pe` is system A's PE, the
// most --watts may be (a whole number of watts).
inline std::vector<WrongLine> WrongExportLines(int pe) {
  return {
      {{"--colour=red"}, 2, "--colour"},
      {{"--systems=E"}, 2, "--systems"},
      {{"--systems=AA"}, 2, "--systems"},
      {{"--systems="}, 2, "--systems"},
      {{"--format=xls"}, 2, "--format"},
      {{"--format"}, 2, "--format"},
      {{"--watts=abc"}, 2, "--watts"},
      {{"--watts=" + std::to_string(pe + 1)}, 2, "--watts"},
      {{"--watts=0"}, 2, "--watts"},
      {{"--watts=nan"}, 2, "--watts"},
      {{"--points=1"}, 2, "--points"},
      {{"--points=2.5"}, 2, "--points"},
      {{"--from=500"}, 2, "--from"},
      {{"--from=100", "--to=50"}, 2, "--from"},
      {{"--to=inf"}, 2, "--to"},
      {{"--systems=AB", "--format=frd"}, 2, "--systems"},
      {{"--systems=AB", "--format=zma"}, 2, "--systems"},
      {{"stray"}, 2, "stray"},
      {{"--output=/nonexistent-folder/x.csv"}, 1, "/nonexistent-folder/x.csv"},
      {{"--output=" + std::string(300, 'x')}, 1, "File name too long"},
  };
}

// The wrong `plot` lines of every box program; `missingKey` is a graph key
// the program's systems never have.
inline std::vector<WrongLine> WrongPlotLines(char missingKey) {
  return {
      {{"--graph=S"}, 2, "--png"},
      {{"--png=out.png"}, 2, "--graph"},
      {{"--graph=" + std::string(1, missingKey), "--png=out.png"}, 2, "--graph"},
      {{"--graph=SM", "--png=out.png"}, 2, "--graph"},
      {{"--graph=S", "--png=out.png", "--systems=E"}, 2, "--systems"},
      {{"--graph=S", "--png=out.png", "--adapter=mda"}, 2, "--adapter"},
      {{"--graph=S", "--png=out.png", "--watts=0"}, 2, "--watts"},
      {{"--graph=S", "--png=out.png", "--format=csv"}, 2, "--format"},
      {{"--graph=S", "--png=/nonexistent-folder/x.png"}, 1, "/nonexistent-folder/x.png"},
      {{"--graph=S", "--png=" + std::string(300, 'x')}, 1, "File name too long"},
  };
}

// Runs each line in a folder of its own with a session file of the built-in
// systems from another: the status, one line on stderr beginning with "PROGRAM SUB: " and
// naming the option, nothing on stdout, and no file written. A relative
// --png or --output is put in the folder; export lines with status 2 also
// get an --output there.
inline void ExpectRefusedWritingNothing(const box::BoxProgramDef& def, std::string_view subcommand,
                                        const std::vector<WrongLine>& lines) {
  for (const WrongLine& c : lines) {
    SCOPED_TRACE(std::string(subcommand) + " " + Joined(c.args));
    TempDir dir;
    // A relative file name of --png or --output, put in the folder.
    const auto inFolder = [&dir](const std::string& a) {
      for (std::string_view option : {"--png=", "--output="})
        if (a.starts_with(option) && a.size() > option.size() && a[option.size()] != '/')
          return std::string(option) + (dir.Path() / a.substr(option.size())).string();
      return a;
    };
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(inFolder(a));
    const TempDir sessionDir;
    args.push_back(BuiltInSession(def, sessionDir.Path()));
    if (subcommand == "export" && c.status == 2)
      args.push_back("--output=" + (dir.Path() / "out.csv").string());
    ExpectRefused(RunBoxSubcommand(def, subcommand, args), def.program, subcommand, c, dir.Path());
  }
}

// An output that cannot be written (the place beside it, where it is written
// first, is taken by a folder) ends with status 1 and one line naming it,
// and leaves the file that was there as it was; once the place is free the
// same line replaces the file. `args` are the subcommand's options but the
// output; `output` is "--output=" or "--png=". The session file read stays
// as it was.
inline void ExpectFailedWriteKeepsTheOldFile(const box::BoxProgramDef& def,
                                             std::string_view subcommand,
                                             std::vector<std::string> args,
                                             const std::string& output) {
  SCOPED_TRACE(subcommand);
  TempDir dir;
  const std::filesystem::path out = dir.Path() / "kept";
  WriteBytes(out, {'o', 'l', 'd'});
  std::filesystem::create_directory(batch::BesidePath(out.string()));
  args.push_back(BuiltInSession(def, dir.Path()));
  const std::vector<uint8_t> session = ReadBytes(dir.Path() / "built-in.ses");
  args.push_back(output + out.string());
  SubcommandRun r = RunBoxSubcommand(def, subcommand, args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(out), (std::vector<uint8_t>{'o', 'l', 'd'}));
  std::filesystem::remove(batch::BesidePath(out.string()));
  r = RunBoxSubcommand(def, subcommand, args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  EXPECT_EQ(ReadBytes(dir.Path() / "built-in.ses"), session);
}

// The program's real executable run in `dir` with no terminal and no TERM:
// standard input from /dev/null, the two outputs read back from files (or
// standard output into `stdoutTo`, then read back as nothing).
inline SubcommandRun RunExecutable(std::string_view program, const std::filesystem::path& dir,
                                   const std::vector<std::string>& args,
                                   const std::string& stdoutTo = "out.txt") {
  std::string command =
      "cd '" + dir.string() + "' && env -u TERM '" + ProgramPath(program).string() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " </dev/null >" + stdoutTo + " 2>err.txt";
  const int status = std::system(command.c_str());
  SubcommandRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(dir / "out.txt");
  r.err = ReadText(dir / "err.txt");
  std::filesystem::remove(dir / "out.txt");
  std::filesystem::remove(dir / "err.txt");
  return r;
}

// Each of `lines` (the subcommand and its options) run by the real
// executable without a terminal, in a folder without a session file, writes
// what the in-process run of a session file of the built-in systems writes,
// with the same exit status (and, when it reads the systems and succeeds,
// the line saying the built-in ones were used), and leaves the folder empty; a PNG written by
// the executable is the in-process one.
inline void ExpectExecutableAsInProcess(const box::BoxProgramDef& def,
                                        const std::vector<std::vector<std::string>>& lines) {
  ASSERT_TRUE(std::filesystem::exists(ProgramPath(def.program)));
  for (const auto& line : lines) {
    SCOPED_TRACE(Joined(line));
    TempDir dir;
    const SubcommandRun real = RunExecutable(def.program, dir.Path(), line);
    const std::vector<std::string> options(line.begin() + 1, line.end());
    std::vector<std::string> inProcess = options;
    const TempDir sessionDir;
    inProcess.push_back(BuiltInSession(def, sessionDir.Path()));
    const SubcommandRun in = RunBoxSubcommand(def, line[0], inProcess);
    EXPECT_EQ(real.status, in.status);
    EXPECT_EQ(real.out, in.out);
    const bool help = std::find(line.begin(), line.end(), "--help") != line.end();
    EXPECT_EQ(real.err, in.err + (in.status == 0 && !help ? BuiltInNote(def, line[0]) : ""));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  TempDir dir;
  const SubcommandRun real =
      RunExecutable(def.program, dir.Path(), {"plot", "--graph=S", "--png=real.png"});
  ASSERT_EQ(real.status, 0) << real.err;
  EXPECT_EQ(real.err, BuiltInNote(def, "plot"));
  const TempDir sessionDir;
  const SubcommandRun in =
      RunBoxSubcommand(def, "plot",
                       {"--graph=S", "--png=" + (dir.Path() / "in.png").string(),
                        BuiltInSession(def, sessionDir.Path())});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(ReadBytes(dir.Path() / "real.png"), ReadBytes(dir.Path() / "in.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / (std::string(def.program) + ".ses")));
}

// A session file a subcommand refuses: how it is made at a path, and what
// the one line saying so holds besides the path.
struct BadSession {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
  std::string reason;
};

// Every kind of file that is not a whole session file of `def`'s program:
// none, a folder, a FIFO, an empty, short or long file, each other box
// program's session file, and a name longer than the file system takes.
inline std::vector<BadSession> BadSessions(const box::BoxProgramDef& def) {
  namespace fs = std::filesystem;
  const size_t whole = 4 * def.recordSize;
  auto ofSize = [&def](size_t size) {
    return [&def, size](const fs::path& p) {
      std::vector<uint8_t> bytes;
      while (bytes.size() < size)
        bytes.insert(bytes.end(), def.defaults.begin(), def.defaults.end());
      bytes.resize(size);
      WriteBytes(p, bytes);
    };
  };
  std::vector<BadSession> cases{
      {"missing", [](const fs::path&) {}, std::strerror(ENOENT)},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, std::strerror(EISDIR)},
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("gone.ses", p); },
       std::strerror(ENOENT)},
      {"empty", ofSize(0), "is empty"},
      {"a record short", ofSize(whole - def.recordSize),
       "holds " + std::to_string(whole - def.recordSize) + " bytes"},
      {"a byte long", ofSize(whole + 1), "holds " + std::to_string(whole + 1) + " bytes"},
  };
  for (const box::SessionSize& other : box::kSessionSizes) {
    if (other.program == def.program) continue;
    cases.push_back({std::string(other.program) + "'s", ofSize(other.bytes),
                     "is a " + std::string(other.program) + " session file"});
  }
  return cases;
}

// Each bad session file given to `subcommand` (run by `run` with `args`)
// ends it with status 1, nothing on stdout and one line naming the file and
// the reason; the file stays as it was and nothing is written beside it.
inline void ExpectBadSessionsRefused(const box::BoxProgramDef& def, std::string_view subcommand,
                                     const SubcommandRunner& run,
                                     const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  std::vector<BadSession> cases = BadSessions(def);
  cases.push_back({"a name too long", [](const fs::path&) {}, std::strerror(ENAMETOOLONG)});
  for (const BadSession& c : cases) {
    SCOPED_TRACE(std::string(subcommand) + " of " + c.name);
    TempDir dir;
    const fs::path ses =
        dir.Path() / (c.name == "a name too long" ? std::string(300, 's') : "s.ses");
    c.make(ses);
    std::vector<std::string> line = args;
    line.push_back("--session=" + ses.string());
    const SubcommandRun r = run(line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const std::string prefix = std::string(def.program) + " " + std::string(subcommand) + ": ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(ses.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, c.name == "missing" || c.name == "a name too long" ? 0u : 1u);
  }
}

// The program's own session file here is read with the same rules: one that
// is not whole ends each subcommand (the real executable, run in its folder)
// with status 1 and one line naming it; one that is whole is used without a
// word.
inline void ExpectDefaultSessionChecked(const box::BoxProgramDef& def,
                                        const std::vector<std::vector<std::string>>& lines) {
  const std::string file(def.sessionFile);
  for (const auto& line : lines) {
    SCOPED_TRACE(Joined(line));
    for (const BadSession& c : BadSessions(def)) {
      if (c.name == "missing") continue;  // the built-in systems
      SCOPED_TRACE(c.name);
      TempDir dir;
      c.make(dir.Path() / file);
      const SubcommandRun r = RunExecutable(def.program, dir.Path(), line);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind(std::string(def.program) + " " + line[0] + ": ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    TempDir dir;
    WriteRecords(dir.Path() / file, std::vector<std::vector<uint8_t>>(4, def.defaults));
    const SubcommandRun r = RunExecutable(def.program, dir.Path(), line);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// An output that is the session file being read, by any name or link, is
// refused with status 2 and one line, and the session file stays whole;
// also the program's own file here, read without --session.
inline void ExpectSessionIsNoOutput(const box::BoxProgramDef& def, std::string_view subcommand,
                                    const std::string& outputOption,
                                    const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  SCOPED_TRACE(subcommand);
  struct Name {
    const char* name;
    std::function<fs::path(const fs::path& dir, const fs::path& ses)> make;
  };
  const Name names[] = {
      {"itself", [](const fs::path&, const fs::path& ses) { return ses; }},
      {"through its folder",
       [](const fs::path& dir, const fs::path& ses) {
         return dir / "." / ".." / dir.filename() / ses.filename();
       }},
      {"a second name",
       [](const fs::path& dir, const fs::path& ses) {
         fs::create_hard_link(ses, dir / "second");
         return dir / "second";
       }},
      {"a link to it",
       [](const fs::path& dir, const fs::path& ses) {
         fs::create_symlink(ses.filename(), dir / "link");
         return dir / "link";
       }},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    TempDir dir;
    const std::string option = BuiltInSession(def, dir.Path());
    const fs::path ses = dir.Path() / "built-in.ses";
    const std::vector<uint8_t> before = ReadBytes(ses);
    std::vector<std::string> line = args;
    line.push_back(option);
    line.push_back(outputOption + n.make(dir.Path(), ses).string());
    const SubcommandRun r = RunBoxSubcommand(def, subcommand, line);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(outputOption.substr(0, outputOption.size() - 1) +
                         " is the session file being read"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(ses), before);
    EXPECT_FALSE(fs::is_symlink(ses));
  }
  TempDir dir;
  const fs::path ses = dir.Path() / std::string(def.sessionFile);
  WriteRecords(ses, std::vector<std::vector<uint8_t>>(4, def.defaults));
  const std::vector<uint8_t> before = ReadBytes(ses);
  std::vector<std::string> line{std::string(subcommand)};
  line.insert(line.end(), args.begin(), args.end());
  line.push_back(outputOption + std::string(def.sessionFile));
  const SubcommandRun r = RunExecutable(def.program, dir.Path(), line);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("is the session file being read"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(ses), before);
}

// The output of `program`'s `subcommand` (`args` but the output, which
// `outputOption` names) goes where its path leads without replacing what
// is there: into a FIFO a reader takes it from, into the file a link names
// (the link stays, the file keeps its mode 600), and with the real
// executable into a device node (made where the test may, as root). What is
// written starts with `magic`.
inline void ExpectOutputsGoWhereTheyPoint(std::string_view program, std::string_view subcommand,
                                          const SubcommandRunner& run,
                                          const std::vector<std::string>& args,
                                          const std::string& outputOption,
                                          const std::string& magic) {
  namespace fs = std::filesystem;
  SCOPED_TRACE(std::string(program) + " " + std::string(subcommand));
  const TempDir sessionDir;
  {
    SCOPED_TRACE("a FIFO");
    TempDir dir;
    const fs::path fifo = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string got;
    std::thread reader([&] { got = ReadText(fifo); });
    std::vector<std::string> line = args;
    line.push_back(outputOption + fifo.string());
    const SubcommandRun r = run(line);
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got.rfind(magic, 0), 0u);
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
  {
    SCOPED_TRACE("a link");
    TempDir dir;
    const fs::path target = dir.Path() / "target";
    WriteBytes(target, {'o', 'l', 'd'});
    fs::permissions(target, fs::perms(0600));
    fs::create_symlink("target", dir.Path() / "link");
    std::vector<std::string> line = args;
    line.push_back(outputOption + (dir.Path() / "link").string());
    const SubcommandRun r = run(line);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
    EXPECT_EQ(ReadText(target).rfind(magic, 0), 0u);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
  }
  TempDir dir;
  const fs::path node = dir.Path() / "node";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    std::cout << "no device node can be made here (" << std::strerror(errno)
              << "): the device case is not run\n";
    return;
  }
  std::vector<std::string> line{std::string(subcommand)};
  line.insert(line.end(), args.begin(), args.end());
  line.push_back(outputOption + "node");
  const SubcommandRun r = RunExecutable(program, dir.Path(), line);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(node.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

}  // namespace testing_support
