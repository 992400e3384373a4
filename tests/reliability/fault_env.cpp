/*
 * Builds the environment for running a program under the fault shim, and reads terminal modes by
 * running stty in a child process and collecting its output through a pipe.
 */
#include "tests/reliability/fault_env.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/paths.h"

namespace reliability_test {

std::vector<std::string> ShimEnvironment(const std::vector<std::string>& faults) {
  std::vector<std::string> env{
      "LD_PRELOAD=" + (testing_support::BuildDir() / "tests" / "libfault_shim.so").string()};
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Options already set are kept, with a colon only when there are some. AddressSanitizer
  // otherwise refuses to start when a preloaded library comes before its runtime.
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                "verify_asan_link_order=0");
  env.insert(env.end(), faults.begin(), faults.end());
  return env;
}

std::string SttyOf(int fd) {
  int out[2];
  if (::pipe(out) != 0) return "";
  const pid_t pid = ::fork();
  // stty reads the modes of its standard input, so the terminal goes there.
  if (pid == 0) {
    ::dup2(fd, 0);
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execlp("stty", "stty", "-g", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent's write end must be closed by now, or the reads would never see the end. Reading
  // before waiting keeps stty from blocking on a full pipe.
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

std::string SttyOfNewTerminal() {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "";
  // The master stays open meanwhile, as closing it would hang up the slave.
  std::string s = SttyOf(slave);
  ::close(master);
  ::close(slave);
  return s;
}

}  // namespace reliability_test
