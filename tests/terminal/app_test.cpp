/*
 * Runs RunAppOn on the slave side of a pseudo-terminal and checks what a program leaves behind.
 * RunOn builds the argument vector, hands over the descriptors and collects status, messages and
 * whether the body ran in an AppRun. Tests of restoring take the slave's termios before and after
 * the run and compare them with SameModes, while switches of the alternate screen are read from
 * the emulated screen.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fatal.h"
#include "platform/terminal/run_app.h"
#include "platform/terminal/tty_backend.h"
#include "pty_terminal.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Machine;
using platform::Options;
using platform::ProgramInfo;
using platform::terminal::AppStreams;
using platform::terminal::RunAppOn;
using termtest::PtyTerminal;
using testing_support::VtermScreen;

const ProgramInfo kInfo{"prog", "Does things.", "", ""};

struct AppRun {
  int status = -1;
  bool bodyRan = false;
  std::string out, err;
};

// `args` is taken by value because argv needs writable strings that live through the call. The
// pointers go into its elements, so `args` must not change after the loop. One argument gives
// three entries, the last null, and an argc of 2.
AppRun RunOn(int inFd, int outFd, std::vector<std::string> args,
             const std::function<int(Machine&, const Options&)>& body) {
  std::vector<char*> argv;
  static char name[] = "prog";
  argv.push_back(name);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  AppRun r;
  r.status = RunAppOn(
      static_cast<int>(argv.size() - 1), argv.data(), kInfo,
      [&](Machine& m, const Options& o) {
        // Set before the call, so a body that throws still counts as run.
        r.bodyRan = true;
        return body(m, o);
      },
      AppStreams{inFd, outFd, &out, &err});
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Compares field by field, since a termios may hold padding bytes; line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

TEST(RunApp, RefusesToStartWithoutATerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  PtyTerminal pty;
  // Keys from a pipe, or the screen into a pipe: either way no start.
  for (auto [in, out] : {std::pair{fds[0], pty.Slave()}, std::pair{pty.Slave(), fds[1]}}) {
    AppRun r = RunOn(in, out, {}, [](Machine&, const Options&) { return 0; });
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.bodyRan);
    EXPECT_EQ(r.err, "prog: standard input and output must be a terminal\n");
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(RunApp, HelpNeedsNoTerminal) {
  // Neither -1 is an open descriptor, so a terminal check made ahead of --help would give status 2
  // instead of 0.
  AppRun r = RunOn(-1, -1, {"--help"}, [](Machine&, const Options&) { return 0; });
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.bodyRan);
  EXPECT_NE(r.out.find("prog"), std::string::npos);
}

TEST(RunApp, MachineBuiltFromTheOptionsAndTheBodysStatusReturned) {
  PtyTerminal pty;
  termios before{};
  tcgetattr(pty.Slave(), &before);
  AppRun r = RunOn(pty.Slave(), pty.Slave(),
                   {"--adapter=cga", "--graphics=none", "--printer=/tmp/prog-test.prn"},
                   [](Machine& m, const Options& o) {
                     EXPECT_EQ(m.Config().program, "prog");
                     EXPECT_EQ(m.Adapter().kind, platform::AdapterKind::CGA);
                     EXPECT_TRUE(m.Config().graphicsDisabled);
                     EXPECT_FALSE(m.Adapter().HasGraphics());
                     EXPECT_EQ(m.Config().printerPath, "/tmp/prog-test.prn");
                     EXPECT_EQ(o.graphics, platform::GraphicsMethod::None);
                     // No other test here expects 7 (they see 0, 1, 2 and 130), so it can only be
                     // the body's own status passed through.
                     return 7;
                   });
  EXPECT_TRUE(r.bodyRan);
  EXPECT_EQ(r.status, 7);
  termios after{};
  tcgetattr(pty.Slave(), &after);
  EXPECT_TRUE(SameModes(before, after));
}

TEST(RunApp, TerminalRestoredWhenTheBodyThrowsOrCtrlCIsTyped) {
  struct Case {
    const char* name;
    std::function<int(Machine&, const Options&)> body;
    int status;
    std::string err;
    bool typeCtrlC = false;
  } cases[] = {
      {"throws", [](Machine&, const Options&) -> int { throw std::runtime_error("the sky fell"); },
       1, "prog: the sky fell\n"},
      {"fatal",
       [](Machine&, const Options&) -> int {
         // Expected in `err` as it stands, without the "prog: " that the runtime_error above gets.
         throw base::FatalError("Degree must be <= 10.  Program terminating.");
       },
       1, "Degree must be <= 10.  Program terminating.\n"},
      {"ctrl-c",
       [](Machine& m, const Options&) {
         // The return after this must not be reached: the typed key has to end the run from inside
         // the wait, with 130, the shell's 128 + 2 for SIGINT.
         m.ReadKeyRaw();
         return 0;
       },
       130, "", true},
  };
  for (const Case& c : cases) {
    PtyTerminal pty;
    termios before{};
    tcgetattr(pty.Slave(), &before);
    // Ctrl-C once the program has taken the terminal. Only where the program
    // waits for it: typed into the restored terminal it would be an interrupt
    // there, which flushes output not yet read.
    std::thread user([&] {
      if (!c.typeCtrlC) return;
      pty.WaitFor([](const VtermScreen& vt) { return vt.AltScreenEntries() >= 1; });
      pty.Type("\x03");
    });
    AppRun r = RunOn(pty.Slave(), pty.Slave(), {}, c.body);
    // Joined before `pty` goes out of scope, as the thread refers to it; destroying a thread not
    // yet joined would also end the process.
    user.join();
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    termios after{};
    tcgetattr(pty.Slave(), &after);
    EXPECT_TRUE(SameModes(before, after)) << c.name;
    // Waits for the closing sequences to reach the emulated screen instead of looking just once.
    EXPECT_TRUE(pty.WaitFor([](const VtermScreen& vt) {
      return vt.AltScreenExits() == 1 && vt.CursorVisible();
    })) << c.name;
  }
}

TEST(RunApp, PlotFolderThatCannotBeMadeIsRefusedBeforeTheScreenOpens) {
  const testing_support::TempDir dir;
  // With a regular file as its parent, the folder cannot be made even by root, which a permission
  // bit would not ensure.
  const std::filesystem::path file = dir.Path() / "file";
  { std::ofstream(file) << "x"; }
  PtyTerminal pty;
  const AppRun r = RunOn(pty.Slave(), pty.Slave(), {"--save-plots=" + (file / "plots").string()},
                         [](Machine&, const Options&) { return 0; });
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(r.bodyRan);
  // rfind from position 0 matches only at the start, so the reason after the path may vary; the
  // newline count still holds it to one line.
  EXPECT_EQ(r.err.rfind("prog: --save-plots: cannot create " + (file / "plots").string(), 0), 0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_EQ(pty.Output().find("\x1b[?1049h"), std::string::npos);  // the screen never opened

  // A folder that is missing is made, and the program runs.
  const AppRun made =
      RunOn(pty.Slave(), pty.Slave(), {"--save-plots=" + (dir.Path() / "a" / "b").string()},
            [](Machine&, const Options&) { return 0; });
  EXPECT_EQ(made.status, 0);
  EXPECT_TRUE(made.bodyRan);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "a" / "b"));  // the test file is gone
}

TEST(RunApp, FailuresKeptForTheEndFollowTheRestoredTerminal) {
  PtyTerminal pty;
  termios before{};
  tcgetattr(pty.Slave(), &before);
  termios during{};
  const AppRun r = RunOn(pty.Slave(), pty.Slave(), {}, [&](Machine& m, const Options&) {
    tcgetattr(pty.Slave(), &during);
    // The same message is reported twice but expected once in `err`, and the body's 0 turns into
    // status 1 because something was reported.
    m.ReportAtEnd("--save-plots: cannot write plots in p: No space left on device");
    m.ReportAtEnd("--save-plots: cannot write plots in p: No space left on device");
    return 0;
  });
  EXPECT_TRUE(r.bodyRan);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "prog: --save-plots: cannot write plots in p: No space left on device\n");
  termios after{};
  tcgetattr(pty.Slave(), &after);
  EXPECT_FALSE(SameModes(before, during));  // raw while the body ran
  EXPECT_TRUE(SameModes(before, after));    // given back before the line
}

}  // namespace
