// A subcommand ended by a signal while it writes its output leaves no
// temporary file beside it, and the file that stood there as it was: each
// real program is held (the fault shim stops it) halfway through writing,
// sent Ctrl-C's SIGINT, SIGTERM or SIGHUP, and let go on, so the signal
// comes in the middle of the export.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/fault_env.h"
#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct Interrupted {
  const char* program;
  std::vector<std::string> args;  // the subcommand and its options but the output
  std::string output;             // "--output=" or "--png="
  int stopAtWrite;                // the write to the file before which the signal comes
  int sig;
};

void PrintTo(const Interrupted& c, std::ostream* os) {
  *os << c.program << " " << c.args[0] << " " << strsignal(c.sig);
}

// Starts `c` in `dir` writing to "result" there, held before its write; its
// process id, or -1 when it did not stop there.
pid_t StartHeld(const Interrupted& c, const fs::path& dir) {
  const std::string exe = ProgramPath(c.program).string();
  std::vector<std::string> args{exe};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(c.output + "result");
  // The shim's entries in place of any of the same name (ASAN_OPTIONS).
  std::vector<std::string> env =
      ShimEnvironment({"FAULT_STOP_AT_WRITE=" + std::to_string(c.stopAtWrite)});
  const size_t shim = env.size();
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(env.begin(), env.begin() + static_cast<std::ptrdiff_t>(shim),
                     [&name](const std::string& s) { return s.rfind(name, 0) == 0; }))
      env.push_back(entry);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ::execve(exe.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return -1;
  return pid;
}

class SignalDuringExport : public ::testing::TestWithParam<Interrupted> {};

TEST_P(SignalDuringExport, LeavesNoTemporaryFile) {
  const Interrupted& c = GetParam();
  TempDir dir;
  const fs::path result = dir.Path() / "result";
  WriteBytes(result, {'o', 'l', 'd'});
  const pid_t pid = StartHeld(c, dir.Path());
  ASSERT_GT(pid, 0) << "the program did not stop before its write";
  // Halfway: the result is being written beside its place.
  EXPECT_TRUE(fs::exists(dir.Path() / (".result.tmp-" + std::to_string(pid))));
  ASSERT_EQ(::kill(pid, c.sig), 0);
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.sig);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"result"});
  EXPECT_EQ(ReadBytes(result), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// A CSV of four systems is written in many pieces: the signal comes after
// the header and some rows. JSON, FRD and PNG files are one write each.
INSTANTIATE_TEST_SUITE_P(
    EveryOutput, SignalDuringExport,
    ::testing::Values(
        Interrupted{
            "vortamen", {"export", "--systems=ABCD", "--points=20000"}, "--output=", 3, SIGTERM},
        Interrupted{
            "vortamen", {"export", "--systems=ABCD", "--points=20000"}, "--output=", 3, SIGINT},
        Interrupted{"selvaran", {"export", "--format=json"}, "--output=", 1, SIGHUP},
        Interrupted{"morvelin", {"export", "--format=frd"}, "--output=", 1, SIGINT},
        Interrupted{"vortamen", {"plot", "--graph=S"}, "--png=", 1, SIGTERM},
        Interrupted{"pellanor", {"export", "--ways=3"}, "--output=", 1, SIGINT},
        Interrupted{"pellanor", {"plot", "--graph=M"}, "--png=", 1, SIGTERM}),
    [](const ::testing::TestParamInfo<Interrupted>& each) {
      return std::string(each.param.program) + "_" + each.param.args[0] + "_" +
             sigabbrev_np(each.param.sig);
    });

}  // namespace
}  // namespace reliability_test
