// A box program's `export` and `plot` run in-process, and readers for what
// they write: a CSV column by its header, the lines of an FRD or ZMA file;
// the wrong command lines every box program refuses, run as a table.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/output.h"
#include "box/export.h"
#include "tests/support/csv.h"
#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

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

// A command line the subcommand refuses: its exit status and the text the
// one line on stderr must name.
struct WrongLine {
  std::vector<std::string> args;
  int status;
  std::string mention;
};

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
  };
}

// Runs each line in a folder of its own with a session file that is not
// there: the status, one line on stderr beginning with "PROGRAM SUB: " and
// naming the option, nothing on stdout, and no file written. A relative
// --png or --output is put in the folder; export lines with status 2 also
// get an --output there.
inline void ExpectRefusedWritingNothing(const box::BoxProgramDef& def, std::string_view subcommand,
                                        const std::vector<WrongLine>& lines) {
  for (const WrongLine& c : lines) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(std::string(subcommand) + " " + line);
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
    args.push_back("--session=" + (dir.Path() / "none.ses").string());
    if (subcommand == "export" && c.status == 2)
      args.push_back("--output=" + (dir.Path() / "out.csv").string());
    const SubcommandRun r = RunBoxSubcommand(def, subcommand, args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const std::string prefix = std::string(def.program) + " " + std::string(subcommand) + ": ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was written";
  }
}

// An output that cannot be written (the place beside it, where it is written
// first, is taken by a folder) ends with status 1 and one line naming it,
// and leaves the file that was there as it was; once the place is free the
// same line replaces the file. `args` are the subcommand's options but the
// output; `output` is "--output=" or "--png=". No session file is written.
inline void ExpectFailedWriteKeepsTheOldFile(const box::BoxProgramDef& def,
                                             std::string_view subcommand,
                                             std::vector<std::string> args,
                                             const std::string& output) {
  SCOPED_TRACE(subcommand);
  TempDir dir;
  const std::filesystem::path out = dir.Path() / "kept";
  WriteBytes(out, {'o', 'l', 'd'});
  std::filesystem::create_directory(batch::BesidePath(out.string()));
  args.push_back("--session=" + (dir.Path() / "none.ses").string());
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
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.ses"));
}

// The program's real executable run in `dir` with no terminal and no TERM:
// standard input from /dev/null, the two outputs read back from files.
inline SubcommandRun RunExecutable(std::string_view program, const std::filesystem::path& dir,
                                   const std::vector<std::string>& args) {
  std::string command =
      "cd '" + dir.string() + "' && env -u TERM '" + ProgramPath(program).string() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " </dev/null >out.txt 2>err.txt";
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
// what the in-process run writes, with the same exit status, and leaves the
// folder empty; a PNG written by the executable is the in-process one.
inline void ExpectExecutableAsInProcess(const box::BoxProgramDef& def,
                                        const std::vector<std::vector<std::string>>& lines) {
  ASSERT_TRUE(std::filesystem::exists(ProgramPath(def.program)));
  for (const auto& line : lines) {
    std::string text;
    for (const auto& a : line) text += a + " ";
    SCOPED_TRACE(text);
    TempDir dir;
    const SubcommandRun real = RunExecutable(def.program, dir.Path(), line);
    const std::vector<std::string> options(line.begin() + 1, line.end());
    std::vector<std::string> inProcess = options;
    inProcess.push_back("--session=" + (dir.Path() / "none.ses").string());
    const SubcommandRun in = RunBoxSubcommand(def, line[0], inProcess);
    EXPECT_EQ(real.status, in.status);
    EXPECT_EQ(real.out, in.out);
    EXPECT_EQ(real.err, in.err);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  TempDir dir;
  const SubcommandRun real =
      RunExecutable(def.program, dir.Path(), {"plot", "--graph=S", "--png=real.png"});
  ASSERT_EQ(real.status, 0) << real.err;
  const SubcommandRun in =
      RunBoxSubcommand(def, "plot",
                       {"--graph=S", "--png=" + (dir.Path() / "in.png").string(),
                        "--session=" + (dir.Path() / "none.ses").string()});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(ReadBytes(dir.Path() / "real.png"), ReadBytes(dir.Path() / "in.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / (std::string(def.program) + ".ses")));
}

}  // namespace testing_support
