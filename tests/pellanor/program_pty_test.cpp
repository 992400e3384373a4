// The real executable in a pseudo-terminal whose far side is libvterm: the
// start screen appears, a change of order recomputes the values, Quit ends
// the program with status 0.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
  if (const char* bin = std::getenv("SUITE_BIN_DIR")) return fs::path(bin) / "pellanor/pellanor";
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "pellanor/pellanor";
}

class PtyProgram {
 public:
  explicit PtyProgram(const fs::path& exe, const char* option = "--graphics=text")
      : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(fs::temp_directory_path().c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm", 1);
      ::unsetenv("NO_COLOR");
      ::execl(exe.c_str(), "pellanor", option, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
  }
  bool Started() const { return pid_ > 0 && master_ >= 0; }

  // Feeds the program's output to the terminal until the program has
  // answered (something arrived) and then been quiet for a while, answering
  // the terminal's queries on the way; every step is bounded. A key sent
  // before the program waits for it would be discarded as typed ahead.
  void Settle() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool answered = false;
    while (std::chrono::steady_clock::now() < limit) {
      struct pollfd p {
        master_, POLLIN, 0
      };
      if (::poll(&p, 1, answered ? 300 : 1000) <= 0) {
        if (answered) return;
        continue;
      }
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return;
      answered = true;
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      char reply[256];
      const size_t r = vterm_output_read(vt_, reply, sizeof reply);
      if (r > 0 && ::write(master_, reply, r) < 0) return;
    }
  }
  // Sends one key and waits for the program's answer to it.
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    Settle();
  }
  // One screen row as UTF-8.
  std::string Row(int row) {
    std::string out;
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      uint32_t c = cell.chars[0] == 0 ? ' ' : cell.chars[0];
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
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
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
};

TEST(ProgramPty, OrderChangeRecomputesValuesAndQuitEnds) {
  const fs::path exe = ProgramPath();
  if (!fs::exists(exe)) GTEST_SKIP() << "build the pellanor target first: " << exe;
  PtyProgram program(exe);
  ASSERT_TRUE(program.Started());
  program.Settle();   // the title box
  program.Send(" ");  // leave the title box
  EXPECT_EQ(program.Row(0).substr(0, 29), "PELLANOR DESIGN  v. 3.1, 1990");
  EXPECT_NE(program.Row(17).find(" L1 =    0.6366 mH "), std::string::npos) << program.Row(17);
  program.Send("o");
  program.Send("2");  // second order: values change, the tweeter is reversed
  EXPECT_NE(program.Row(17).find(" L1 =    1.2732 mH "), std::string::npos) << program.Row(17);
  EXPECT_NE(program.Row(13).find("─C1┬──┐-"), std::string::npos) << program.Row(13);
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

TEST(ProgramPty, MonochromeAdapterShowsTheResponseTable) {
  const fs::path exe = ProgramPath();
  if (!fs::exists(exe)) GTEST_SKIP() << "build the pellanor target first: " << exe;
  PtyProgram program(exe, "--adapter=mda");
  ASSERT_TRUE(program.Started());
  program.Settle();  // the title box
  program.Send(" ");
  program.Send("r");
  program.Send("i");
  EXPECT_EQ(program.Row(0).find("Input Impedance"), 31u) << program.Row(0);
  EXPECT_EQ(program.Row(3).substr(0, 20), "     20       8.0000") << program.Row(3);
  program.Send(" ");
  program.Send("\x1b");
  program.Send("q");
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
}  // namespace pellanor_test
