// The real pellanor executable's subcommands: without any terminal they
// write what the in-process runs write, with the same exit statuses; on a
// terminal they write their text and leave the screen as a shell has it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/pellanor/export_harness.h"
#include "tests/support/paths.h"
#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramPath;
using testing_support::ReadBytes;
using testing_support::TempDir;

// The executable with no terminal and no TERM (tests/support/export_run.h).
SubcommandRun RunExecutable(const fs::path& dir, const std::vector<std::string>& args) {
  return testing_support::RunExecutable("pellanor", dir, args);
}

TEST(ExportProcess, WithoutATerminalAsInProcess) {
  ASSERT_TRUE(fs::exists(ProgramPath("pellanor")));
  const std::vector<std::string> lines[] = {
      {"export", "--ways=3", "--order=4"},
      {"export", "--format=csv", "--type=butterworth", "--order=2"},
      {"export", "--format=spice", "--ways=3", "--order=2", "--topology=Cscd"},
      {"export", "--format=json", "--fc=20"},
      {"export", "--ways=3", "--order=2", "--fl=1000"},
      {"export", "--help"},
      {"plot", "--help"},
      {"plot", "--graph=Z", "--png=p.png"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(Joined(line));
    TempDir dir;
    const SubcommandRun real = RunExecutable(dir.Path(), line);
    const SubcommandRun in = RunPellanor(line[0], {line.begin() + 1, line.end()});
    EXPECT_EQ(real.status, in.status);
    EXPECT_EQ(real.out, in.out);
    EXPECT_EQ(real.err, in.err);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
  }
  TempDir dir;
  const SubcommandRun real =
      RunExecutable(dir.Path(), {"plot", "--graph=L", "--ways=3", "--png=real.png"});
  ASSERT_EQ(real.status, 0) << real.err;
  ASSERT_EQ(
      RunPellanor("plot", {"--graph=L", "--ways=3", "--png=" + (dir.Path() / "in.png").string()})
          .status,
      0);
  EXPECT_EQ(ReadBytes(dir.Path() / "real.png"), ReadBytes(dir.Path() / "in.png"));
}

// On a terminal the export is plain text on the shell's screen: no
// alternate screen, no title box, no keys wanted.
TEST(ExportProcess, OnATerminalOnlyItsText) {
  TempDir dir;
  testing_support::PtyProgram p(ProgramPath("pellanor"), dir.Path(),
                                {.args = {"export", "--format=csv", "--points=2"}});
  ASSERT_TRUE(p.Started());
  EXPECT_EQ(p.Wait(), 0);
  EXPECT_EQ(p.Row(0).rfind("frequency (Hz),combined magnitude (dB),", 0), 0u) << p.Row(0);
  // The long lines wrap; the last one starts a row of its own.
  bool last = false;
  for (int row = 1; row < 25; ++row) last = last || p.Row(row).rfind("20000,", 0) == 0;
  EXPECT_TRUE(last);
}

}  // namespace
}  // namespace pellanor_test
