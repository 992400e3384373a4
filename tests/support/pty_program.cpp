/*
 * Runs a program as a child process on an 80 by 25 pseudo-terminal and feeds what it writes to the
 * terminal model vt_, so that a test can send keys and examine the resulting screen. The
 * constructor forks; afterwards Pump does the reading of output and Reap collects the end of the
 * child into exited_ and status_. The waiting methods alternate these two until output goes quiet,
 * a condition holds or a time limit passes. With job control, a process in between plays the
 * shell, and two pipes carry stop and resume between it and the test.
 */
#include "tests/support/pty_program.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Compares the mode flags and control characters; the line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// The test's environment without what would change how the program draws,
// and the chosen TERM.
std::vector<std::string> ProgramEnvironment(const std::string& term) {
  // Each prefix includes its '=', so "TERM=" drops TERM but keeps TERMINFO.
  static constexpr std::string_view kDropped[] = {
      "TERM=", "NO_COLOR=", "COLORTERM=", "TMUX=", "STY="};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (std::none_of(std::begin(kDropped), std::end(kDropped),
                     [&](std::string_view d) { return entry.starts_with(d); }))
      env.emplace_back(entry);
  }
  env.push_back("TERM=" + term);
  return env;
}

}  // namespace

PtyProgram::PtyProgram(const fs::path& exe, const fs::path& dir, PtyOptions options) {
  if (::access(exe.c_str(), X_OK) != 0) {
    ADD_FAILURE() << exe << " is not built";
    return;
  }
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    master_ = slave_ = -1;
    return;
  }
  // stopped_ brings the test one byte per stop of the job; resume_ carries one byte back for each
  // Resume.
  if (options.jobControl && (::pipe(stopped_) != 0 || ::pipe(resume_) != 0)) {
    ADD_FAILURE() << "no pipe";
    return;
  }
  ::tcgetattr(slave_, &before_);
  // Everything the child needs is built before the fork: it only execs.
  const std::string path = exe.string();
  const std::string where = dir.string();
  std::vector<std::string> argStore{exe.filename().string()};
  argStore.insert(argStore.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in argStore, which must therefore be complete before this
  // loop.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = ProgramEnvironment(options.term);
  for (const std::string& e : options.env) {
    // The name keeps its '=': "LANG=C" gives "LANG=", so an inherited entry is replaced instead of
    // standing twice. A TERM given here also wins over options.term.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&](const std::string& old) { return old.starts_with(name); });
    env.push_back(e);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_ = ::fork();
  // A failed fork returns here too, with pid_ at -1, which the pid_ > 0 tests elsewhere skip. The
  // parent keeps slave_ open, so that ModesAsBefore can read the modes after the program has
  // ended.
  if (pid_ != 0) return;
  ::close(master_);
  // The program starts as a shell starts it: every signal at its default
  // action and none blocked, whatever the test runner left.
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (options.fileSizeLimit >= 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(options.fileSizeLimit);
    // _exit avoids running the test runner's exit handlers and flushing its copied buffers in the
    // child. Status 126 means failed preparation, 127 a failed exec, 125 a failed wait or resume
    // in the job-control process.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  if (::chdir(where.c_str()) != 0) ::_exit(126);
  if (!options.jobControl) {
    if (::login_tty(slave_) != 0) ::_exit(126);
    if (options.runAs >= 0 && ::geteuid() == 0) {
      const auto id = static_cast<uid_t>(options.runAs);
      // The order matters: once setuid has given up root, the groups could no longer be changed.
      if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(126);
    }
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::setsid();
  ::ioctl(slave_, TIOCSCTTY, 0);
  ::signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal to and fro
  // Holds the job back until it owns the terminal; started earlier, it could be stopped for using
  // the terminal from the background.
  int go[2];
  if (::pipe(go) != 0) ::_exit(126);
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(126);  // until it is the foreground job
    ::signal(SIGTTOU, SIG_DFL);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(job, job);
  ::tcsetpgrp(slave_, job);
  (void)!::write(go[1], "g", 1);
  for (;;) {
    int st = 0;
    if (::waitpid(job, &st, WUNTRACED) < 0) ::_exit(125);
    // As a shell does, take the terminal back, report the stop and block until Resume; then the
    // terminal goes to the job before SIGCONT wakes its whole group.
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

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int fd : {stopped_[0], stopped_[1], resume_[0], resume_[1], master_, slave_})
    if (fd >= 0) ::close(fd);
}

// Reads at most one chunk, waiting up to `ms` for it. False covers a timeout, a failed read and a
// closed terminal alike.
bool PtyProgram::Pump(int ms) {
  if (master_ < 0) return false;
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, ms) <= 0) return false;
  char buf[8192];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  vt_.Feed(std::string_view(buf, static_cast<size_t>(n)));
  // Answer the program's queries as a terminal does.
  const std::string reply = vt_.TakeReplies();
  if (!reply.empty()) (void)!::write(master_, reply.data(), reply.size());
  return true;
}

void PtyProgram::Reap() {
  if (exited_ || pid_ <= 0) return;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) != pid_) return;
  if (WIFSTOPPED(status)) {
    ::kill(pid_, SIGCONT);  // stopped after all: let it go on
    return;
  }
  exited_ = true;
  status_ = status;
  // Output written just before the end may still be waiting; drain it so that the last screen is
  // complete.
  while (Pump(0)) {
  }
}

void PtyProgram::Settle() {
  if (!Started()) return;
  const auto limit = Clock::now() + std::chrono::seconds(10);
  bool answered = false;
  while (Clock::now() < limit && !exited_) {
    // Until the first output, silence proves nothing and waiting goes on, up to 10 seconds; after
    // it, 300 ms of silence counts as settled.
    if (Pump(answered ? 300 : 1000))
      answered = true;
    else if (answered)
      return;
    Reap();
  }
}

void PtyProgram::Send(std::string_view bytes) {
  if (!Started() ||
      ::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "could not send a key to the program";
    return;
  }
  Settle();
}

// Unlike Send, neither waits for an answer nor reports a failed write.
void PtyProgram::Type(std::string_view bytes) {
  if (Started()) (void)!::write(master_, bytes.data(), bytes.size());
}

void PtyProgram::Signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

// Closing the master side hangs up the terminal. The -1 makes Pump return at once and keeps the
// destructor from closing the descriptor again.
void PtyProgram::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

bool PtyProgram::PumpUntil(const std::function<bool()>& done) {
  if (!Started()) return false;
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until) {
    if (done()) return true;
    Pump(20);
    Reap();
  }
  // Asked once more, since the last Pump may have fulfilled the condition just as time ran out.
  return done();
}

// The text must stand at the start of the row. The result tells whether it appeared, even if
// settling then changes the row.
bool PtyProgram::SettleOn(int row, std::string_view text) {
  const bool shown = PumpUntil([&] { return Row(row).substr(0, text.size()) == text; });
  Settle();
  return shown;
}

bool PtyProgram::EscUntilExit() {
  for (int i = 0; i < 6 && Started() && !exited_; ++i) {
    Type("\x1b");
    // Then read until it ends, or has answered and gone quiet.
    const auto until = Clock::now() + std::chrono::seconds(5);
    bool answered = false;
    auto lastOutput = Clock::now();
    while (!exited_ && Clock::now() < until) {
      if (Pump(20)) {
        answered = true;
        lastOutput = Clock::now();
      }
      Reap();
      // Quiet for 200 ms after an answer means this Esc did not end the program, so the next one
      // is due.
      if (answered && Clock::now() - lastOutput > std::chrono::milliseconds(200)) break;
    }
  }
  return exited_;
}

bool PtyProgram::WaitStopped() {
  if (stopped_[0] < 0) return false;
  return PumpUntil([&] {
    // Polls without waiting, so that PumpUntil goes on reading the program's output between looks.
    pollfd fd{stopped_[0], POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return false;
    char c;
    return ::read(stopped_[0], &c, 1) == 1;
  });
}

void PtyProgram::Resume() {
  if (resume_[1] >= 0) (void)!::write(resume_[1], "c", 1);
}

bool PtyProgram::Shows(std::string_view text) const {
  for (int row = 0; row < 25; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

bool PtyProgram::ModesAsBefore() const {
  termios after{};
  ::tcgetattr(slave_, &after);
  return SameModes(before_, after);
}

int PtyProgram::Wait() {
  if (master_ < 0) {
    // Nothing to read: only wait for the end.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!exited_ && pid_ > 0 && Clock::now() < until) {
      Reap();
      ::usleep(10000);
    }
  }
  if (!exited_ && !PumpUntil([&] { return exited_; })) return -1;
  // Death by a signal gives 128 plus its number, so SIGKILL (9) gives 137; the job-control process
  // encodes its job's end the same way.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

}  // namespace testing_support
