// Every way a run of a real program can end, on a pseudo-terminal: the end
// by Quit and by Esc, Ctrl-C, the signals that end a program (SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, SIGXFSZ), a crash raised inside
// the program while it holds the terminal, and the terminal closing. Each
// leaves the terminal in the modes it had (stty -g alike), out of the
// alternate screen with the cursor shown, and no session file that is not
// whole.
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

using testing_support::ProgramPath;
using testing_support::PtyProgram;
using testing_support::TempDir;

// Signal: any other signal whose default action ends the program, sent
// from outside.
enum class Way { Quit, Esc, CtrlC, Term, Hup, Quit3, Signal, Segv, Abort, Close };

struct WayOut {
  const char* name;
  Way way;
  int exitStatus;  // -1: ends by the signal
  int signal;
};

constexpr WayOut kWays[] = {
    {"Quit", Way::Quit, 0, 0},
    {"Esc", Way::Esc, 0, 0},
    {"CtrlC", Way::CtrlC, 130, 0},
    {"Sigterm", Way::Term, -1, SIGTERM},
    {"Sighup", Way::Hup, -1, SIGHUP},
    {"Sigquit", Way::Quit3, -1, SIGQUIT},
    {"Sigusr1", Way::Signal, -1, SIGUSR1},
    {"Sigpipe", Way::Signal, -1, SIGPIPE},
    {"Sigalrm", Way::Signal, -1, SIGALRM},
    {"Sigxfsz", Way::Signal, -1, SIGXFSZ},
    {"SegvRaisedInside", Way::Segv, -1, SIGSEGV},
    {"AbortRaisedInside", Way::Abort, -1, SIGABRT},
    {"TerminalClosed", Way::Close, 129, SIGHUP},
};

void PrintTo(const WayOut& w, std::ostream* os) {
  *os << w.name;
}

using WayOutParam = std::tuple<ProgramFile, WayOut>;

class WaysOut : public ::testing::TestWithParam<WayOutParam> {};

TEST_P(WaysOut, TerminalAsFoundAndNoSessionFileThatIsNotWhole) {
  const auto& [program, way] = GetParam();
  TempDir dir;
  std::vector<std::string> env;
  // The first wait for a key is at the title box: the crash comes while the
  // program holds the terminal.
  if (way.way == Way::Segv) env = ShimEnvironment({"FAULT_SIGNAL_AT_POLL=1:11"});
  if (way.way == Way::Abort) env = ShimEnvironment({"FAULT_SIGNAL_AT_POLL=1:6"});
  PtyProgram p(ProgramPath(program.program), dir.Path(),
               {.args = {"--graphics=text"}, .term = "xterm-256color", .env = env});
  ASSERT_TRUE(p.Started());
  const std::string before = SttyOfNewTerminal();
  ASSERT_FALSE(before.empty());
  p.Settle();  // the title box
  ASSERT_EQ(p.Screen().AltScreenEntries(), 1) << "the program took the terminal";
  if (way.way != Way::Segv && way.way != Way::Abort) p.Send(" ");  // the main menu
  switch (way.way) {
    case Way::Quit:
      p.Type("q");
      break;
    case Way::Esc:
      p.Type("\x1b");
      break;
    case Way::CtrlC:
      p.Type("\x03");
      break;
    case Way::Term:
    case Way::Hup:
    case Way::Quit3:
    case Way::Signal:
      p.Signal(way.signal);
      break;
    case Way::Segv:
    case Way::Abort:
      break;
    case Way::Close:
      p.CloseTerminal();
      break;
  }
  const int status = p.Wait();
  ASSERT_NE(status, -1) << "the program did not end";
  if (way.way == Way::Close) {
    // Hung up: the kernel's SIGHUP, or the read that finds the terminal gone.
    EXPECT_TRUE(status == 129 || status == 128 + SIGHUP) << status;
  } else if (way.exitStatus >= 0) {
    EXPECT_EQ(status, way.exitStatus);
  } else {
    ASSERT_TRUE(WIFSIGNALED(p.Status())) << status;
    EXPECT_EQ(WTERMSIG(p.Status()), way.signal);
  }
  // A terminal that was closed is gone, modes and screen with it.
  if (way.way != Way::Close) {
    EXPECT_EQ(SttyOf(p.ProgramSide()), before);
    EXPECT_TRUE(p.ModesAsBefore());
    EXPECT_FALSE(p.Screen().AltScreen());
    EXPECT_EQ(p.Screen().AltScreenExits(), 1);
    EXPECT_TRUE(p.Screen().CursorVisible());
  }
  if (!program.sessionFile.empty()) {
    const auto file = dir.Path() / program.sessionFile;
    if (way.way == Way::Quit || way.way == Way::Esc) {
      EXPECT_TRUE(std::filesystem::exists(file));
    }
    if (std::filesystem::exists(file)) {
      EXPECT_EQ(std::filesystem::file_size(file), program.sessionBytes);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_EQ(e.path().filename().string().find(".ses."), std::string::npos)
          << "left behind: " << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, WaysOut,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::ValuesIn(kWays)),
                         [](const ::testing::TestParamInfo<WayOutParam>& p) {
                           return std::string(std::get<0>(p.param).program) + "_" +
                                  std::get<1>(p.param).name;
                         });

}  // namespace
}  // namespace reliability_test
