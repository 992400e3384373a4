// The real executable in a pseudo-terminal: a box volume is edited key by
// key, the program quits, and the new value is in the session file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

// The executable beside this test's build folder, or where SUITE_BIN_DIR says.
fs::path ProgramPath() {
  if (const char* bin = std::getenv("SUITE_BIN_DIR")) return fs::path(bin) / "vortamen/vortamen";
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vortamen/vortamen";
}

class PtyProgram {
 public:
  PtyProgram(const fs::path& exe, const fs::path& dir) {
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm", 1);
      ::unsetenv("NO_COLOR");
      ::execl(exe.c_str(), "vortamen", "--graphics=text", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool Started() const { return pid_ > 0 && master_ >= 0; }

  // Reads output until the program has answered (something arrived) and
  // then been quiet for a while, so each key reaches a program that waits
  // for it; every step is bounded.
  void Settle() {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    bool answered = false;
    while (Clock::now() < limit) {
      struct pollfd p {
        master_, POLLIN, 0
      };
      const int wait = answered ? 300 : 1000;
      if (::poll(&p, 1, wait) <= 0) {
        if (answered) return;
        continue;
      }
      char buf[4096];
      if (::read(master_, buf, sizeof buf) <= 0) return;
      answered = true;
    }
  }
  // Sends one key and waits for the program's answer to it.
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    Settle();
  }
  // The exit status, or -1 when the program did not end in time.
  int Wait() {
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      // Keep draining the output so the program never blocks writing it.
      struct pollfd p {
        master_, POLLIN, 0
      };
      char buf[4096];
      if (::poll(&p, 1, 50) > 0 && ::read(master_, buf, sizeof buf) < 0) ::usleep(50000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
};

TEST(ProgramPty, EditedBoxVolumeReachesTheSessionFile) {
  const fs::path exe = ProgramPath();
  if (!fs::exists(exe)) GTEST_SKIP() << "build the vortamen target first: " << exe;
  TempDir dir;
  PtyProgram program(exe, dir.Path());
  ASSERT_TRUE(program.Started());
  program.Settle();        // the title box
  program.Send(" ");       // leave the title box
  program.Send("b");       // the Box window
  program.Send("\x1b[C");  // Right: edit VB ("  20.01", cursor on the 2)
  program.Send("3");       // 30.01
  program.Send("\r");      // the field takes it
  program.Send("\r");      // the window closes
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
  const auto bytes = ReadBytes(dir.Path() / "vortamen.ses");
  ASSERT_EQ(bytes.size(), 712u);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[104 + static_cast<size_t>(i)];
  EXPECT_DOUBLE_EQ(std::bit_cast<double>(bits), 30.01);
}

}  // namespace
}  // namespace vortamen_test
