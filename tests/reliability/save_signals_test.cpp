// A signal that ends the program while it saves its session file: SIGTERM
// arriving before each step of the save in turn, and the SIGXFSZ of a
// file-size limit (`prlimit --fsize=0`). The save is finished or undone
// first, so no temporary file is left beside the session file; then the
// terminal is given back and the program ends by the signal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/fault_env.h"
#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramPath;
using testing_support::PtyProgram;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr size_t kWholeFile = 4 * 373;

// What one run of selvaran (from `old`, quitting at once) leaves.
struct Outcome {
  int status = 0;  // the raw wait status
  bool terminalAsFound = false;
  std::vector<uint8_t> file;
  std::vector<std::string> leftBehind;  // temporary files beside the session file
};

Outcome RunSelvaran(const std::vector<uint8_t>& old, const std::vector<std::string>& env,
                    long fileSizeLimit = -1) {
  TempDir dir;
  const fs::path file = dir.Path() / "selvaran.ses";
  WriteBytes(file, old);
  const std::string before = SttyOfNewTerminal();
  PtyProgram p(ProgramPath("selvaran"), dir.Path(),
               {.args = {"--graphics=text", "d"}, .env = env, .fileSizeLimit = fileSizeLimit});
  Outcome run;
  if (!p.Started()) return run;
  p.Settle();
  p.Type("q");
  p.Wait();
  run.status = p.Status();
  run.terminalAsFound = !before.empty() && SttyOf(p.ProgramSide()) == before && p.ModesAsBefore() &&
                        !p.Screen().AltScreen() && p.Screen().AltScreenExits() == 1 &&
                        p.Screen().CursorVisible();
  run.file = ReadBytes(file);
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name != "selvaran.ses") run.leftBehind.push_back(name);
  }
  return run;
}

std::vector<uint8_t> SavedByAQuit(const std::vector<uint8_t>& old) {
  return RunSelvaran(old, {}).file;
}

TEST(SaveSignalled, SigtermAtEveryStepLeavesNoTemporaryFile) {
  // A stale byte the program works out again, so the save changes the file.
  std::vector<uint8_t> old = SavedByAQuit({});
  ASSERT_EQ(old.size(), kWholeFile);
  old[309 + 7] ^= 0x10;
  const std::vector<uint8_t> now = SavedByAQuit(old);
  ASSERT_NE(now, old);

  int signalled = 0;
  for (int step = 1; step < 40; ++step) {
    SCOPED_TRACE("SIGTERM before step " + std::to_string(step));
    const Outcome run =
        RunSelvaran(old, ShimEnvironment({"FAULT_SIGNAL_AT_STEP=" + std::to_string(step) + ":15"}));
    EXPECT_TRUE(run.leftBehind.empty()) << "left behind: " << run.leftBehind.front();
    EXPECT_TRUE(run.terminalAsFound);
    // The save that was under way is finished before the signal ends the run.
    EXPECT_EQ(run.file, now) << run.file.size() << " bytes";
    if (!WIFSIGNALED(run.status)) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0);
      break;  // past the last step
    }
    EXPECT_EQ(WTERMSIG(run.status), SIGTERM);
    ++signalled;
  }
  // A save of 1492 bytes in writes of 128 has at least a dozen steps.
  EXPECT_GE(signalled, 12);
}

TEST(SaveSignalled, FileSizeLimitEndsTheRunWithTheOldFileAndNothingBeside) {
  std::vector<uint8_t> old = SavedByAQuit({});
  ASSERT_EQ(old.size(), kWholeFile);
  old[309 + 7] ^= 0x10;
  const Outcome run = RunSelvaran(old, {}, 0);
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGXFSZ);
  EXPECT_TRUE(run.terminalAsFound);
  EXPECT_EQ(run.file, old);
  EXPECT_TRUE(run.leftBehind.empty()) << "left behind: " << run.leftBehind.front();
}

}  // namespace
}  // namespace reliability_test
