// A real executable of the suite in an 80 x 25 pseudo-terminal whose far side
// is libvterm: a test types keys as a user does and reads the screen back.
//
//   PtyProgram p(ProgramPath("vortamen"), dir.Path(), {.args = {"--graphics=text"}});
//   ASSERT_TRUE(p.Started());  // false (and the test failed) when not built
//   p.Settle();                // the first screen
//   p.Send("b");               // one key, then wait for the program's answer
//   EXPECT_EQ(p.Row(0).substr(0, 8), "VORTAMEN");
//   p.Send("q");
//   EXPECT_EQ(p.Wait(), 0);
//
// With `jobControl` a small shell runs the program as a foreground job in a
// process group of its own, as an interactive shell does, so Ctrl-Z really
// stops it (WaitStopped, Resume).
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/vterm_screen.h"

namespace testing_support {

struct PtyOptions {
  std::vector<std::string> args;  // after the program name
  std::string term = "xterm";     // TERM; NO_COLOR and COLORTERM are removed
  bool jobControl = false;
  std::vector<std::string> env = {};  // further NAME=value entries of the environment
  // The user the program runs as, when the test runs as root (which reads
  // and writes any file): -1 keeps the test's own user. Not with jobControl.
  int runAs = -1;
  // The largest file the program may write, in bytes (RLIMIT_FSIZE, as
  // `prlimit --fsize`); -1: no limit.
  long fileSizeLimit = -1;
};

class PtyProgram {
 public:
  // Starts `exe` in `dir`. A missing or not executable `exe` fails the test
  // and leaves the program not started.
  PtyProgram(const std::filesystem::path& exe, const std::filesystem::path& dir,
             PtyOptions options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  // The pseudo-terminal as the program's side sees it (for stty and the like).
  int ProgramSide() const { return slave_; }

  // Feeds the program's output to the terminal until the program has
  // answered (something arrived) and then been quiet for a while; every step
  // is bounded. A key sent before the program waits for it would be
  // discarded as typed ahead.
  void Settle();
  // Sends one key's bytes and waits for the program's answer; a failed
  // write fails the test.
  void Send(std::string_view bytes);
  // Sends bytes without waiting.
  void Type(std::string_view bytes);
  void Signal(int sig);
  // Closes the terminal's side of the pseudo-terminal, as a terminal window
  // is closed: the program sees its terminal hang up. Nothing more can be
  // sent or read; Wait() still waits for the end.
  void CloseTerminal();

  // Reads the program's output until `done` holds (ten seconds at most).
  bool PumpUntil(const std::function<bool()>& done);
  // Reads the output until screen row `row` begins with `text`, then until
  // the program is quiet: a first screen that reaches the terminal only when
  // the program waits for its first key, however busy the machine. False
  // (the row never showed it) fails nothing by itself.
  bool SettleOn(int row, std::string_view text);
  // Reads what comes within `ms` milliseconds; true when anything did.
  bool Pump(int ms);
  // Esc until the program ends (a first screen may want a key before the one
  // that takes Esc as the end).
  bool EscUntilExit();
  // With job control: reads the output until the shell reports the job
  // stopped; Resume continues it in the foreground.
  bool WaitStopped();
  void Resume();

  // One screen row as UTF-8.
  std::string Row(int row) const { return vt_.RowUtf8(row); }
  // Whether a screen row holds `text`.
  bool Shows(std::string_view text) const;
  const VtermScreen& Screen() const { return vt_; }
  // Whether the terminal's modes are those it had before the program ran.
  bool ModesAsBefore() const;

  bool Exited() const { return exited_; }
  // The raw wait status once exited.
  int Status() const { return status_; }
  // Waits for the end: the exit status (128 + signal when killed), or -1
  // when the program did not end in time.
  int Wait();

 private:
  void Reap();

  VtermScreen vt_;
  int master_ = -1, slave_ = -1;
  int stopped_[2] = {-1, -1}, resume_[2] = {-1, -1};  // to and from the shell
  termios before_{};
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace testing_support
