// The save survives being killed at any point: selvaran is killed (SIGKILL)
// just before each step of writing its session file in turn, and the file is
// always the old one or the new one, byte for byte. A damaged file found at
// the start is kept as the backup before the new file takes its place, so
// the backup is there whenever the new file is; a whole file has none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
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

constexpr size_t kWhole = 4 * 373;
// Where system A's rear box compliance CAB is stored: a value the program
// works out again at the start, so the save changes a stale one.
constexpr size_t kCAB = 309;

// What a run leaves: whether it was killed, the session file and the backup
// (empty when missing).
struct Left {
  bool killed = false;
  std::vector<uint8_t> file, backup;
  bool hasBackup = false;
};

// Runs selvaran from `old` (none when empty) and quits at once; with
// `killAt` above 0 it is killed before that step of writing.
Left RunSelvaran(const std::vector<uint8_t>& old, int killAt) {
  TempDir dir;
  const fs::path file = dir.Path() / "selvaran.ses";
  WriteBytes(file, old);
  const std::string step = "FAULT_KILL_AT_STEP=" + std::to_string(killAt > 0 ? killAt : 1000000);
  PtyProgram p(ProgramPath("selvaran"), dir.Path(),
               {.args = {"--graphics=text", "d"}, .env = ShimEnvironment({step})});
  Left left;
  if (!p.Started()) return left;
  p.Settle();
  p.Type("q");
  p.Wait();
  left.killed = WIFSIGNALED(p.Status()) && WTERMSIG(p.Status()) == SIGKILL;
  if (fs::exists(file)) left.file = ReadBytes(file);
  left.hasBackup = fs::exists(dir.Path() / "selvaran.ses.bak");
  if (left.hasBackup) left.backup = ReadBytes(dir.Path() / "selvaran.ses.bak");
  return left;
}

struct Start {
  const char* name;
  size_t bytes;  // of a file of the default records' bytes cut to this size
};

void PrintTo(const Start& s, std::ostream* os) {
  *os << s.name;
}

class SaveKilled : public ::testing::TestWithParam<Start> {};

TEST_P(SaveKilled, FileIsAlwaysTheOldOrTheNewOne) {
  // The old file: the first run's file (the defaults), cut to the size.
  const Left fresh = RunSelvaran({}, 0);
  ASSERT_EQ(fresh.file.size(), kWhole);
  std::vector<uint8_t> old(fresh.file.begin(),
                           fresh.file.begin() + static_cast<std::ptrdiff_t>(GetParam().bytes));
  if (old.size() == kWhole) old[kCAB + 7] ^= 0x10;  // a stale CAB, worked out again
  const bool damaged = old.size() != kWhole;
  const Left whole = RunSelvaran(old, 0);
  ASSERT_FALSE(whole.killed);
  const std::vector<uint8_t> now = whole.file;
  ASSERT_EQ(now.size(), kWhole);
  ASSERT_NE(now, old);
  EXPECT_EQ(whole.hasBackup, damaged);
  if (damaged) {
    EXPECT_EQ(whole.backup, old);
  }

  int kills = 0;
  for (int step = 1; step < 60; ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    const Left left = RunSelvaran(old, step);
    EXPECT_TRUE(left.file == old || left.file == now) << left.file.size() << " bytes";
    if (left.hasBackup) {
      EXPECT_EQ(left.backup, old);
    }
    if (damaged && left.file == now) {
      EXPECT_TRUE(left.hasBackup);
    }
    if (!damaged) {
      EXPECT_FALSE(left.hasBackup);
    }
    if (!left.killed) break;  // past the last step: the save is whole
    ++kills;
  }
  // A save of 1492 bytes in writes of 128 has at least a dozen steps.
  EXPECT_GE(kills, 12);
}

INSTANTIATE_TEST_SUITE_P(Starts, SaveKilled,
                         ::testing::Values(Start{"WholeFile", kWhole},
                                           Start{"DamagedFile", kWhole / 2 + 7}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace reliability_test
