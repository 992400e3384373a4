// A real program run on a pseudo-terminal, as a user starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vterm_screen.h"

namespace {

using termtest::VtermScreen;

std::string ProgramPath() {
  const char* dir = std::getenv("SUITE_BIN_DIR");
  return dir ? std::string(dir) + "/vortamen/vortamen" : std::string();
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

bool AnythingDrawn(const VtermScreen& vt) {
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      if (vt.Char(col, row) != U' ') return true;
  return false;
}

// The program on the far side of a pseudo-terminal of 80 x 25, started in a
// scratch directory (it may write its session file there).
class ProgramOnPty {
 public:
  // With `jobControl`, a small shell runs the program as a foreground job
  // in a process group of its own, as an interactive shell does, so Ctrl-Z
  // really stops it; the shell reports the stop and continues the job when
  // told to.
  explicit ProgramOnPty(bool jobControl = false) {
    dir_ = std::filesystem::temp_directory_path() /
           ("term-pty-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
    std::filesystem::create_directories(dir_);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    if (::pipe(stopped_) != 0 || ::pipe(resume_) != 0) return;
    ::tcgetattr(slave_, &before_);
    std::string path = ProgramPath();
    std::string dir = dir_.string();
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {path.data(), nullptr};
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::close(master_);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (!jobControl) {
      if (::login_tty(slave_) != 0) ::_exit(126);
      ::execve(path.c_str(), argv, envp.data());
      ::_exit(127);
    }
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal to and fro
    int go[2];
    if (::pipe(go) != 0) ::_exit(126);
    pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
      char c;
      if (::read(go[0], &c, 1) != 1) ::_exit(126);  // until it is the foreground job
      ::signal(SIGTTOU, SIG_DFL);
      ::execve(path.c_str(), argv, envp.data());
      ::_exit(127);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(slave_, job);
    (void)!::write(go[1], "g", 1);
    for (;;) {
      int st = 0;
      if (::waitpid(job, &st, WUNTRACED) < 0) ::_exit(125);
      if (WIFSTOPPED(st)) {
        ::tcsetpgrp(slave_, ::getpgrp());
        char c = 'S';
        (void)!::write(stopped_[1], &c, 1);
        if (::read(resume_[0], &c, 1) != 1) ::_exit(125);
        ::tcsetpgrp(slave_, job);
        ::kill(-job, SIGCONT);
        continue;
      }
      ::_exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
  }

  // Reads the program's output until the shell reports the job stopped.
  bool WaitStopped() {
    return PumpUntil([&] {
      pollfd fd{stopped_[0], POLLIN, 0};
      if (::poll(&fd, 1, 0) <= 0) return false;
      char c;
      return ::read(stopped_[0], &c, 1) == 1;
    });
  }
  void Resume() { (void)!::write(resume_[1], "c", 1); }

  ~ProgramOnPty() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {stopped_[0], stopped_[1], resume_[0], resume_[1]})
      if (fd >= 0) ::close(fd);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool Started() const { return pid_ > 0; }
  void Type(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
  void Signal(int sig) { ::kill(pid_, sig); }

  // Reads the program's output until `done` holds (a few seconds at most).
  bool PumpUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      Pump(20);
      Reap();
    }
    return done();
  }

  // Reads what has come within `ms` milliseconds; true when anything did.
  bool Pump(int ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, ms) <= 0) return false;
    char buf[8192];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    vt_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    return true;
  }

  void Reap() {
    if (exited_) return;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (r != pid_) return;
    if (WIFSTOPPED(status)) {
      ::kill(pid_, SIGCONT);  // stopped after all: let it go on
      return;
    }
    exited_ = true;
    status_ = status;
    while (Pump(0)) {
    }
  }

  bool Exited() const { return exited_; }
  int Status() const { return status_; }
  const VtermScreen& Screen() const { return vt_; }
  bool ModesAsBefore() const {
    termios after{};
    ::tcgetattr(slave_, &after);
    return SameModes(before_, after);
  }

  // Esc until the program ends (a first screen may want a key before the
  // one that takes Esc as the end).
  bool EscUntilExit() {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 6 && !exited_; ++i) {
      Type("\x1b");
      // Then read until it ends, or has answered and gone quiet.
      auto until = Clock::now() + std::chrono::seconds(5);
      bool answered = false;
      auto lastOutput = Clock::now();
      while (!exited_ && Clock::now() < until) {
        if (Pump(20)) {
          answered = true;
          lastOutput = Clock::now();
        }
        Reap();
        if (answered && Clock::now() - lastOutput > std::chrono::milliseconds(200)) break;
      }
    }
    return exited_;
  }

 private:
  static inline int runs_ = 0;
  std::filesystem::path dir_;
  int master_ = -1, slave_ = -1;
  int stopped_[2] = {-1, -1}, resume_[2] = {-1, -1};  // to and from the shell
  termios before_{};
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VtermScreen vt_;
};

class ProgramPty : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ProgramPath().empty()) GTEST_FAIL() << "SUITE_BIN_DIR is not set";
    if (::access(ProgramPath().c_str(), X_OK) != 0)
      GTEST_FAIL() << ProgramPath() << " is not built";
  }
};

TEST_F(ProgramPty, DrawsItsScreenEndsOnEscAndLeavesTheTerminalAsFound) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return p.Screen().AltScreen() && AnythingDrawn(p.Screen()); }));
  EXPECT_FALSE(p.Screen().CursorVisible());
  ASSERT_TRUE(p.EscUntilExit());
  ASSERT_TRUE(WIFEXITED(p.Status()));
  EXPECT_EQ(WEXITSTATUS(p.Status()), 0);
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
  EXPECT_EQ(p.Screen().AltScreenExits(), 1);
  EXPECT_TRUE(p.Screen().CursorVisible());
}

TEST_F(ProgramPty, CtrlCEndsWithStatus130AndTheTerminalRestored) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  p.Type("\x03");
  ASSERT_TRUE(p.PumpUntil([&] { return p.Exited(); }));
  ASSERT_TRUE(WIFEXITED(p.Status()));
  EXPECT_EQ(WEXITSTATUS(p.Status()), 130);
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
}

TEST_F(ProgramPty, TerminationSignalsRestoreTheTerminalFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
    ProgramOnPty p;
    ASSERT_TRUE(p.Started());
    ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
    p.Signal(sig);
    ASSERT_TRUE(p.PumpUntil([&] { return p.Exited(); })) << sig;
    ASSERT_TRUE(WIFSIGNALED(p.Status())) << sig;
    EXPECT_EQ(WTERMSIG(p.Status()), sig);
    EXPECT_TRUE(p.ModesAsBefore()) << sig;
    EXPECT_FALSE(p.Screen().AltScreen()) << sig;
    EXPECT_TRUE(p.Screen().CursorVisible()) << sig;
  }
}

// Ctrl-Z gives the terminal back while the job is stopped; continued, the
// program takes it again and draws everything.
TEST_F(ProgramPty, CtrlZStopsWithTheTerminalGivenBackAndRedrawsOnReturn) {
  ProgramOnPty p(true);
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  p.Type("\x1a");
  ASSERT_TRUE(p.WaitStopped());
  while (p.Pump(50)) {
  }
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
  EXPECT_TRUE(p.Screen().CursorVisible());
  p.Resume();
  ASSERT_TRUE(p.PumpUntil([&] {
    return p.Screen().AltScreen() && p.Screen().AltScreenEntries() == 2 &&
           AnythingDrawn(p.Screen());
  }));
  EXPECT_FALSE(p.ModesAsBefore());  // raw again
  ASSERT_TRUE(p.EscUntilExit());
  ASSERT_TRUE(WIFEXITED(p.Status()));
  EXPECT_EQ(WEXITSTATUS(p.Status()), 0);
  EXPECT_TRUE(p.ModesAsBefore());
}

// A job the system will not stop (in a session of its own it is orphaned)
// still gives the terminal back and takes it again with a full redraw.
TEST_F(ProgramPty, CtrlZInAnOrphanedJobRedrawsAtOnce) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  p.Type("\x1a");
  ASSERT_TRUE(p.PumpUntil([&] {
    return p.Screen().AltScreenExits() == 1 && p.Screen().AltScreenEntries() == 2 &&
           AnythingDrawn(p.Screen());
  }));
  ASSERT_TRUE(p.EscUntilExit());
  EXPECT_EQ(WEXITSTATUS(p.Status()), 0);
  EXPECT_TRUE(p.ModesAsBefore());
}

TEST_F(ProgramPty, WithoutATerminalItSaysSoInOneLine) {
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err[1], 2);
    ::close(err[0]);
    std::string path = ProgramPath();
    char* argv[] = {path.data(), nullptr};
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  ::close(err[1]);
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = ::read(err[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("terminal"), std::string::npos) << text;
}

}  // namespace
