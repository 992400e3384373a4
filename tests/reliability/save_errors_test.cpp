// A session file that cannot be saved: a directory or a FIFO in its place, a
// read-only file system, a full disk, a file its owner made read-only, a file
// that cannot be read. Each box program then ends with status 1 and one clear
// line on the terminal once it is restored, and what stood there is left as
// it was. And a session file that is a link to another file system is saved
// where it leads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/fault_env.h"
#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmpfs.h"

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramPath;
using testing_support::PtyProgram;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::Tmpfs;
using testing_support::WriteBytes;

constexpr int kUnprivileged = 65534;

// True when user kUnprivileged may run `exe` (every folder above it open to
// others): asked of a child that has become that user.
bool UnprivilegedCanRun(const fs::path& exe) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = ::setgid(kUnprivileged) == 0 && ::setuid(kUnprivileged) == 0 &&
                    ::access(exe.c_str(), X_OK) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Place { Directory, Fifo, ReadOnly, Full, ReadOnlyFile, Unreadable };

struct Case {
  const char* name;
  Place place;
  const char* message;  // what the line says after the file's name
  const char* notice;   // what the notice at start says; nullptr: none
};

constexpr Case kCases[] = {
    {"Directory", Place::Directory, ": Is a directory", "Session file cannot be saved"},
    {"Fifo", Place::Fifo, ": not a regular file", "Session file cannot be saved"},
    {"ReadOnlyFileSystem", Place::ReadOnly, ": Read-only file system",
     "Session file cannot be saved"},
    {"FullDisk", Place::Full, ": No space left on device", nullptr},
    {"ReadOnlyFile", Place::ReadOnlyFile, ": Permission denied",
     "Session file cannot be saved: Permission denied."},
    {"Unreadable", Place::Unreadable, ": Permission denied",
     "Session file cannot be read or saved: Permission denied."},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

using Param = std::tuple<ProgramFile, Case>;
class SaveErrors : public ::testing::TestWithParam<Param> {};

TEST_P(SaveErrors, OneLineStatusOneAndWhatStoodThereIntact) {
  const auto& [program, c] = GetParam();
  TempDir dir;
  fs::path where = dir.Path();
  std::optional<Tmpfs> tmpfs;
  if (c.place == Place::ReadOnly || c.place == Place::Full) {
    where = dir.Path() / "mnt";
    // Two pages: room for the file and, once filled up, for nothing else.
    tmpfs.emplace(where, "size=8k");
    if (!tmpfs->Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs->Why();
  }
  // Root reads any file, so as root the program runs as an unprivileged user
  // that owns the folder but not the file.
  int runAs = -1;
  const bool asUser = c.place == Place::Unreadable || c.place == Place::ReadOnlyFile;
  if (asUser && ::geteuid() == 0) {
    if (!UnprivilegedCanRun(ProgramPath(program.program)))
      GTEST_SKIP() << "running as root, and user " << kUnprivileged
                   << " cannot run the program from the build folder";
    runAs = kUnprivileged;
    ASSERT_EQ(::chown(where.c_str(), kUnprivileged, kUnprivileged), 0);
  }
  const fs::path file = where / program.sessionFile;
  const std::vector<uint8_t> old(program.sessionBytes, 0x5A);
  switch (c.place) {
    case Place::Directory:
      fs::create_directory(file);
      break;
    case Place::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      break;
    case Place::ReadOnly:
      WriteBytes(file, old);
      ASSERT_TRUE(tmpfs->MakeReadOnly());
      break;
    case Place::Full: {
      WriteBytes(file, old);
      // Fills what is left.
      const int fd = ::open((where / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      const std::vector<char> block(512, 'f');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
      break;
    }
    case Place::ReadOnlyFile:
      // The user's own file, which it made read-only.
      WriteBytes(file, old);
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      if (runAs >= 0) {
        ASSERT_EQ(::chown(file.c_str(), kUnprivileged, kUnprivileged), 0);
      }
      break;
    case Place::Unreadable:
      WriteBytes(file, old);
      fs::permissions(file, fs::perms::none);
      break;
  }

  const bool title = program.program == "vortamen";
  PtyProgram p(ProgramPath(program.program), where,
               {.args = title ? std::vector<std::string>{"--graphics=text"}
                              : std::vector<std::string>{"--graphics=text", "d"},
                .runAs = runAs});
  ASSERT_TRUE(p.Started());
  p.Settle();
  if (title) p.Send(" ");
  // What can be known before the end is announced at the start.
  bool announced = false, announcedAtAll = false;
  for (int row = 0; row < 25; ++row) {
    announced =
        announced || (c.notice != nullptr && p.Row(row).find(c.notice) != std::string::npos);
    announcedAtAll = announcedAtAll || p.Row(row).find("Session file cannot") != std::string::npos;
  }
  EXPECT_EQ(announced, c.notice != nullptr);
  EXPECT_EQ(announcedAtAll, c.notice != nullptr);
  ASSERT_TRUE(p.EscUntilExit());  // past the notice, then the end
  EXPECT_EQ(p.Wait(), 1);

  const std::string expected = std::string(program.sessionFile) + c.message;
  int lines = 0;
  for (int row = 0; row < 25; ++row) {
    const std::string text = p.Row(row);
    if (text.find("cannot") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
  EXPECT_EQ(lines, 1) << "one line says what went wrong";

  switch (c.place) {
    case Place::Directory:
      EXPECT_TRUE(fs::is_directory(file));
      break;
    case Place::Fifo:
      EXPECT_TRUE(fs::is_fifo(file));
      break;
    case Place::Unreadable:
    case Place::ReadOnlyFile:
      fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
      EXPECT_EQ(ReadBytes(file), old);
      break;
    default:
      EXPECT_EQ(ReadBytes(file), old);
  }
  for (const auto& e : fs::directory_iterator(where))
    EXPECT_EQ(e.path().filename().string().find(".ses."), std::string::npos)
        << "left behind: " << e.path();
}

// A session file that is a link to a file on another file system (a small
// tmpfs), whole, damaged or not there yet: the program reads and writes the
// file the link leads to, writing the new file (and the backup of a damaged
// one) beside it, and the link stays a link.
TEST(SessionLinks, LinkToAnotherFileSystemIsSavedWhereItLeads) {
  struct LinkCase {
    const char* name;
    size_t oldBytes;  // 0: the link dangles
  };
  const LinkCase cases[] = {{"whole file", 712}, {"damaged file", 300}, {"dangling link", 0}};
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path other = dir.Path() / "mnt";
    Tmpfs tmpfs(other, "size=64k");
    if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.Why();
    const fs::path work = dir.Path() / "work";
    fs::create_directory(work);
    const fs::path real = other / "real.ses";
    const std::vector<uint8_t> old(c.oldBytes, 0x5A);
    if (c.oldBytes > 0) WriteBytes(real, old);
    fs::create_symlink(real, work / "vortamen.ses");
    PtyProgram p(ProgramPath("vortamen"), work, {.args = {"--graphics=text"}});
    ASSERT_TRUE(p.Started());
    p.Settle();
    p.Send(" ");
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(p.Row(row).find("Session file cannot"), std::string::npos) << p.Row(row);
    p.Type("q");
    EXPECT_EQ(p.Wait(), 0);
    EXPECT_TRUE(fs::is_symlink(work / "vortamen.ses"));
    EXPECT_EQ(ReadBytes(real).size(), 712u);
    EXPECT_EQ(fs::exists(other / "real.ses.bak"), c.oldBytes == 300);
    if (c.oldBytes == 300) {
      EXPECT_EQ(ReadBytes(other / "real.ses.bak"), old);
    }
    // Nothing but the file, the link and the backup.
    for (const fs::path& folder : {work, other})
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "vortamen.ses" || name == "real.ses" || name == "real.ses.bak")
            << "left behind: " << e.path();
      }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBoxProgram, SaveErrors,
                         ::testing::Combine(::testing::Values(kPrograms[0], kPrograms[1],
                                                              kPrograms[2]),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<Param>& p) {
                           return std::string(std::get<0>(p.param).program) + "_" +
                                  std::get<1>(p.param).name;
                         });

}  // namespace
}  // namespace reliability_test
