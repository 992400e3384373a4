// The real executables' command line, as a user types it in a shell: the
// version line, -h, mistakes that end with status 2 and one line, and a plot
// folder refused before the screen opens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

namespace {

// A status of -1 means there was no exit status: the program was not built, the pipe could not be
// opened or the program did not exit normally.
struct Result {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs `program` with `args` (already quoted for the shell), input from
// /dev/null.
Result RunProgram(std::string_view program, const std::string& args) {
  const std::filesystem::path exe = testing_support::ProgramPath(program);
  Result r;
  if (!std::filesystem::exists(exe)) {
    ADD_FAILURE() << exe << " is not built";
    return r;
  }
  // The quotes keep a path with spaces in one piece for the shell. Standard error joins standard
  // output, so the tests see both in one string.
  const std::string command = "'" + exe.string() + "' " + args + " 2>&1 </dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf{};
  // Read to the end before pclose: a program blocked on a full pipe would never exit, and waiting
  // for it would hang.
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
    r.output.append(buf.data(), n);
  const int status = ::pclose(p);
  // pclose returns a wait status, not the exit code, so it has to be unpacked before it can be
  // compared with 0 or 2.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineProgram, VersionNamesTheSuiteAndTheScreens) {
  struct Case {
    const char* program;
    std::string line;
  };
  const Case cases[] = {
      {"vortamen", std::string("vortamen ") + SUITE_VERSION + " (screens of v. 1.2, 1991)\n"},
      {"pellanor", std::string("pellanor ") + SUITE_VERSION + " (screens of v. 3.1, 1990)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Result r = RunProgram(c.program, "--version");
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so an extra line or a warning on standard error fails as well.
    EXPECT_EQ(r.output, c.line);
  }
}

TEST(CommandLineProgram, HelpAndMistakes) {
  const testing_support::TempDir dir;
  // A file where the last case needs a folder, so nothing can be created below it.
  const std::filesystem::path file = dir.Path() / "file";
  { std::ofstream(file) << "x"; }
  struct Case {
    const char* name;
    const char* program;
    std::string args;
    int status;
    std::string begins;  // how the output begins
  };
  // None of these runs has a terminal, yet each expects its own message and not the one about a
  // missing terminal. So the arguments and the plot folder must be checked first.
  const Case cases[] = {
      {"-h", "vortamen", "-h", 0, "Usage: vortamen [options]\n"},
      {"a value missing", "vortamen", "--graphics", 2,
       "vortamen: --graphics needs a value: sixel|kitty|text|none (try --help)\n"},
      {"an argument vortamen does not take", "vortamen", "d", 2,
       "vortamen: unexpected argument 'd' (try --help)\n"},
      {"pellanor has no screen print", "pellanor", "--printer=x.prn", 2,
       "pellanor: unknown option '--printer=x.prn' (try --help)\n"},
      {"a plot folder under a file", "vortamen", "'--save-plots=" + (file / "p").string() + "'", 2,
       "vortamen: --save-plots: cannot create " + (file / "p").string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = RunProgram(c.program, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output.rfind(c.begins, 0), 0u) << r.output;
    // A mistake gives exactly one line, including the plot folder case, whose ending is not
    // compared. The usage text of -h may run longer.
    if (c.status == 2) {
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
  }
}

}  // namespace
