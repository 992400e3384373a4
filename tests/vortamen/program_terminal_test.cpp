// A real program run on a pseudo-terminal, as a user starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramPath;
using testing_support::PtyProgram;
using testing_support::TempDir;
using testing_support::VtermScreen;

// Scans the 80 x 25 grid and stops at the first character that is not a space, so a screen of
// coloured blanks still counts as empty. The tests wait on this before they send keys or signals,
// so that the program is already painting by then.
bool AnythingDrawn(const VtermScreen& vt) {
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      if (vt.Char(col, row) != U' ') return true;
  return false;
}

// vortamen on the far side of a pseudo-terminal of 80 x 25, started in a
// scratch folder (it may write its session file there).
class ProgramOnPty : private TempDir, public PtyProgram {
 public:
  // TempDir comes first in the base list, so the folder exists when Path() is passed to
  // PtyProgram, and it is destroyed only after PtyProgram is.
  explicit ProgramOnPty(bool jobControl = false)
      : PtyProgram(ProgramPath("vortamen"), Path(),
                   {.args = {}, .term = "xterm-256color", .jobControl = jobControl}) {}
};

TEST(ProgramPty, DrawsItsScreenEndsOnEscAndLeavesTheTerminalAsFound) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return p.Screen().AltScreen() && AnythingDrawn(p.Screen()); }));
  EXPECT_FALSE(p.Screen().CursorVisible());
  ASSERT_TRUE(p.EscUntilExit());
  // WEXITSTATUS means something only after a normal exit, so this check has to stop the test
  // first.
  ASSERT_TRUE(WIFEXITED(p.Status()));
  EXPECT_EQ(WEXITSTATUS(p.Status()), 0);
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
  // Exactly one exit: a cleanup that ran twice would leave the same final screen but count 2.
  EXPECT_EQ(p.Screen().AltScreenExits(), 1);
  EXPECT_TRUE(p.Screen().CursorVisible());
}

TEST(ProgramPty, CtrlCEndsWithStatus130AndTheTerminalRestored) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  // Byte 3 is what Ctrl-C sends. The program must exit normally with 130, which is 128 + 2
  // (SIGINT), and not die of the signal.
  p.Type("\x03");
  ASSERT_TRUE(p.PumpUntil([&] { return p.Exited(); }));
  ASSERT_TRUE(WIFEXITED(p.Status()));
  EXPECT_EQ(WEXITSTATUS(p.Status()), 130);
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
}

TEST(ProgramPty, TerminationSignalsRestoreTheTerminalFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
    ProgramOnPty p;
    ASSERT_TRUE(p.Started());
    ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
    p.Signal(sig);
    ASSERT_TRUE(p.PumpUntil([&] { return p.Exited(); })) << sig;
    // The program has to die of the very signal it was sent, so its parent sees the true cause; an
    // ordinary exit with 128 + sig would fail here.
    ASSERT_TRUE(WIFSIGNALED(p.Status())) << sig;
    EXPECT_EQ(WTERMSIG(p.Status()), sig);
    EXPECT_TRUE(p.ModesAsBefore()) << sig;
    EXPECT_FALSE(p.Screen().AltScreen()) << sig;
    EXPECT_TRUE(p.Screen().CursorVisible()) << sig;
  }
}

// Ctrl-Z gives the terminal back while the job is stopped; continued, the
// program takes it again and draws everything.
TEST(ProgramPty, CtrlZStopsWithTheTerminalGivenBackAndRedrawsOnReturn) {
  ProgramOnPty p(true);
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  p.Type("\x1a");
  ASSERT_TRUE(p.WaitStopped());
  // Takes in the output still under way at the stop, so the checks below see the screen as the
  // program left it.
  while (p.Pump(50)) {
  }
  EXPECT_TRUE(p.ModesAsBefore());
  EXPECT_FALSE(p.Screen().AltScreen());
  EXPECT_TRUE(p.Screen().CursorVisible());
  p.Resume();
  // The first entry was at the start and the second follows Resume; a third would keep this
  // condition from holding.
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
TEST(ProgramPty, CtrlZInAnOrphanedJobRedrawsAtOnce) {
  ProgramOnPty p;
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.PumpUntil([&] { return AnythingDrawn(p.Screen()); }));
  p.Type("\x1a");
  // There is no stop to wait for and no Resume here. The first screen already satisfies
  // AnythingDrawn, so only the counts, one exit and two entries, show that the terminal was given
  // back and taken again.
  ASSERT_TRUE(p.PumpUntil([&] {
    return p.Screen().AltScreenExits() == 1 && p.Screen().AltScreenEntries() == 2 &&
           AnythingDrawn(p.Screen());
  }));
  ASSERT_TRUE(p.EscUntilExit());
  EXPECT_EQ(WEXITSTATUS(p.Status()), 0);
  EXPECT_TRUE(p.ModesAsBefore());
}

TEST(ProgramPty, WithoutATerminalItSaysSoInOneLine) {
  // Without this check a missing program would show up only as the child's status 127.
  ASSERT_EQ(::access(ProgramPath("vortamen").c_str(), X_OK), 0) << "vortamen is not built";
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  // The child gets /dev/null as standard input and output and the pipe as standard error, so none
  // of the three is a terminal.
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err[1], 2);
    ::close(err[0]);
    // execv wants writable char pointers, hence a local copy of the path. If it fails, _exit ends
    // the child without running the test program's exit handlers.
    std::string path = ProgramPath("vortamen").string();
    char* argv[] = {path.data(), nullptr};
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  ::close(err[1]);
  // The parent has closed its own write end, so read returns 0 once the child is gone; with that
  // end open the loop would never finish.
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
