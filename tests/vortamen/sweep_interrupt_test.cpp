// The real `vortamen sweep` stopped by SIGINT (as Ctrl-C sends it), SIGTERM
// or SIGHUP: the text written ends after a whole row (CSV), or is closed
// (JSON, with "complete": false), and the status is 128 + the signal; with
// --top the best rows of the designs evaluated so far are written, best
// first. On a terminal a long sweep shows its progress on standard error and
// clears it at the end; with standard error in a pipe it writes nothing there.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csv.h"
#include "tests/support/paths.h"
#include "tests/support/pty_program.h"
#include "tests/support/temp_dir.h"
#include "tests/vortamen/sweep_harness.h"
#include "vortamen/sweep_command.h"

extern char** environ;

namespace vortamen_test {
namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int out = -1, err = -1;
};

Child Start(const std::vector<std::string>& args) {
  Child c;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return c;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  const std::string exe = testing_support::ProgramPath("vortamen").string();
  std::vector<std::string> store{exe};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  c.out = out[0];
  c.err = err[0];
  return c;
}

// Reads both pipes until `enough` bytes came from standard output (0: until
// both end), ten seconds at most.
void Read(const Child& c, std::string& out, std::string& err, size_t enough) {
  const auto until = Clock::now() + std::chrono::seconds(10);
  bool outOpen = true, errOpen = true;
  while ((outOpen || errOpen) && Clock::now() < until) {
    if (enough != 0 && out.size() >= enough) return;
    pollfd fds[2] = {{outOpen ? c.out : -1, POLLIN, 0}, {errOpen ? c.err : -1, POLLIN, 0}};
    if (::poll(fds, 2, 100) <= 0) continue;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        (i == 0 ? outOpen : errOpen) = false;
      } else {
        (i == 0 ? out : err).append(buf, static_cast<size_t>(n));
      }
    }
  }
}

int WaitFor(pid_t pid) {
  int st = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &st, WNOHANG) == pid)
      return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &st, 0);
  return -1;
}

// The processor time the process has used so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's name in brackets: state is field 3,
  // utime and stime fields 14 and 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0.0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Each line of a CSV text holds as many fields as its header (its comment
// lines aside: the header block and the closing line).
void ExpectWholeRows(const std::string& text, size_t& lines) {
  const std::string out = WithoutComments(text);
  lines = 0;
  ASSERT_NE(out.find('\n'), std::string::npos) << "no header line: " << out;
  const size_t fields = static_cast<size_t>(
      std::count(out.begin(), out.begin() + static_cast<ptrdiff_t>(out.find('\n')), ','));
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(std::count(out.begin() + static_cast<ptrdiff_t>(start),
                         out.begin() + static_cast<ptrdiff_t>(end), ','),
              static_cast<ptrdiff_t>(fields))
        << "line " << lines;
    start = end + 1;
    ++lines;
  }
}

struct SignalCase {
  int signal;
  const char* name;
  const char* format;
};

// Eleven million designs: far more than are written before the signal.
const std::vector<std::string> kLongSweep{"sweep", "--type=vented", "--vb=0:9999.99:0.01",
                                          "--fb=10:20:1", "--jobs=2"};

TEST(SweepInterrupt, SignalsLeaveWholeRows) {
  const SignalCase cases[] = {
      {SIGINT, "SIGINT", "csv"},    {SIGINT, "SIGINT", "json"}, {SIGTERM, "SIGTERM", "csv"},
      {SIGTERM, "SIGTERM", "json"}, {SIGHUP, "SIGHUP", "csv"},  {SIGHUP, "SIGHUP", "json"},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.format);
    testing_support::TempDir dir;
    std::vector<std::string> args = kLongSweep;
    args.insert(args.end(), {std::string("--format=") + c.format, BuiltInSession(dir.Path())});
    const Child child = Start(args);
    ASSERT_GT(child.pid, 0);
    std::string out, err;
    Read(child, out, err, 200000);
    ASSERT_GE(out.size(), 200000u) << err;
    ASSERT_EQ(::kill(child.pid, c.signal), 0);
    Read(child, out, err, 0);
    EXPECT_EQ(WaitFor(child.pid), 128 + c.signal);
    ::close(child.out);
    ::close(child.err);
    EXPECT_EQ(err, "");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    if (std::string(c.format) == "csv") {
      size_t lines = 0;
      ASSERT_NO_FATAL_FAILURE(ExpectWholeRows(out, lines));
      EXPECT_LT(lines, 11000001u);
    } else {
      const auto j = nlohmann::json::parse(out, nullptr, false);
      ASSERT_FALSE(j.is_discarded())
          << "not JSON: ..." << out.substr(out.size() - std::min<size_t>(out.size(), 300));
      EXPECT_EQ(j["complete"], false);
      EXPECT_GT(j["rows"].size(), 0u);
      EXPECT_LT(j["rows"].size(), 11000000u);
    }
  }
}

// With --top nothing is written until the end: a signal then writes the
// header and the best rows of the designs evaluated so far, best first.
TEST(SweepInterrupt, TopSweepWritesTheBestSoFar) {
  const SignalCase cases[] = {
      {SIGINT, "SIGINT", "csv"},
      {SIGTERM, "SIGTERM", "json"},
      {SIGHUP, "SIGHUP", "csv"},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.format);
    testing_support::TempDir dir;
    std::vector<std::string> args = kLongSweep;
    args.insert(args.end(), {"--top=5", "--by=volume", std::string("--format=") + c.format,
                             BuiltInSession(dir.Path())});
    const Child child = Start(args);
    ASSERT_GT(child.pid, 0);
    // Time enough on the processors for many blocks of designs.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (CpuSeconds(child.pid) < 0.3 && Clock::now() < until) ::usleep(20000);
    ASSERT_EQ(::kill(child.pid, c.signal), 0);
    std::string out, err;
    Read(child, out, err, 0);
    EXPECT_EQ(WaitFor(child.pid), 128 + c.signal);
    ::close(child.out);
    ::close(child.err);
    EXPECT_EQ(err, "");
    std::vector<double> volumes;
    if (std::string(c.format) == "csv") {
      size_t lines = 0;
      ASSERT_NO_FATAL_FAILURE(ExpectWholeRows(out, lines));
      const std::string table = WithoutComments(out);
      EXPECT_EQ(table.substr(0, table.find(',')), "VB (l)");
      const auto rows = testing_support::ReadCsv(table);
      ASSERT_TRUE(rows);
      for (size_t i = 1; i < rows->size(); ++i) volumes.push_back(std::stod((*rows)[i][0]));
    } else {
      const auto j = nlohmann::json::parse(out, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << "not JSON: " << out;
      EXPECT_EQ(j["complete"], false);
      EXPECT_EQ(j["top"], 5);
      for (const auto& row : j["rows"]) volumes.push_back(row["VB"].get<double>());
    }
    // VB 0 is no box and ranks last; the smallest volumes come first, five
    // of them, each with its tunings (VB 0.01 l with fB 10 to 14 Hz).
    ASSERT_EQ(volumes.size(), 5u) << out;
    for (double v : volumes) EXPECT_EQ(v, 0.01);
  }
}

TEST(SweepInterrupt, ProgressOnATerminalOnly) {
  testing_support::TempDir dir;
  const std::string exe = testing_support::ProgramPath("vortamen").string();
  // Standard error on the terminal, the rows into /dev/null; the exact path
  // on one thread: about two million designs, so the sweep lasts well beyond
  // a second even on a fast, quiet machine.
  const std::string command = "exec '" + exe +
                              "' sweep --type=pr --vb=1:9999:1 --fp=10:200:1 --exact --jobs=1 '" +
                              BuiltInSession(dir.Path()) + "' >/dev/null";
  testing_support::PtyProgram p("/bin/sh", dir.Path(), {.args = {"-c", command}});
  ASSERT_TRUE(p.Started());
  auto showsProgress = [&] {
    for (int row = 0; row < 25; ++row)
      if (p.Row(row).find("vortamen sweep: ") != std::string::npos &&
          p.Row(row).find(" designs (") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(p.PumpUntil(showsProgress));
  p.Type("\x03");  // Ctrl-C
  EXPECT_EQ(p.Wait(), 130);
  EXPECT_FALSE(showsProgress()) << "the progress line stays";
}

// On a terminal a sweep shorter than a second shows no progress line.
TEST(SweepInterrupt, NoProgressForAShortSweep) {
  testing_support::TempDir dir;
  const std::string session = BuiltInSession(dir.Path());
  const std::vector<std::string> args{"--type=vented", "--vb=10:20:5", "--fb=30:40:5", session};
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  EXPECT_EQ(vortamen::RunSweepCommand(views, out, err, {nullptr, true}), 0);
  EXPECT_EQ(err.str(), "");
  const std::string text = WithoutComments(out.str());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);  // the header and nine rows
}

}  // namespace
}  // namespace vortamen_test
