// Faults injected into a real program through LD_PRELOAD, for the tests of
// its ways out and of the save. Each is set by an environment variable:
//
//   FAULT_SIGNAL_AT_POLL=N:S  the program raises signal S itself when it
//                             calls poll() for the Nth time (it waits for a
//                             key with poll, so S comes while it holds the
//                             terminal, as a crash would)
//   FAULT_KILL_AT_STEP=K      the program is killed (SIGKILL) just before the
//                             Kth step of writing a file: a write, fchmod,
//                             fsync, link, rename or unlink. Writes to a
//                             regular file go 128 bytes at a time, so one
//                             save has many steps.
//   FAULT_SIGNAL_AT_STEP=K:S  the program raises signal S itself just before
//                             the Kth such step (SIGTERM arriving during a
//                             save, say).
//   FAULT_STOP_AT_WRITE=N     the program stops itself (SIGSTOP) just before
//                             its Nth write to a regular file, for a test to
//                             send it a signal while it is halfway through a
//                             file and let it go on (SIGCONT)
//
// Without the variables every call goes straight through.
#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

// The steps counted so far; the shim lives in one single-threaded program
// (the writes a program makes on several threads are counted together).
long g_steps = 0;
long g_polls = 0;
std::atomic<long> g_writes{0};

// "N:S" as N and S; zeros when the variable is not set.
struct Plan {
  long at = 0;
  int sig = 0;
};
Plan PlanOf(const char* name) {
  Plan p;
  const char* v = std::getenv(name);
  if (v == nullptr) return p;
  p.at = std::strtol(v, nullptr, 10);
  const char* colon = std::strchr(v, ':');
  if (colon != nullptr) p.sig = static_cast<int>(std::strtol(colon + 1, nullptr, 10));
  return p;
}

bool CountsSteps() {
  return std::getenv("FAULT_KILL_AT_STEP") != nullptr ||
         std::getenv("FAULT_SIGNAL_AT_STEP") != nullptr;
}

void Step() {
  static const long killAt = EnvNumber("FAULT_KILL_AT_STEP", 0);
  static const Plan signalAt = PlanOf("FAULT_SIGNAL_AT_STEP");
  if (killAt <= 0 && signalAt.at <= 0) return;
  ++g_steps;
  if (killAt > 0 && g_steps == killAt) ::raise(SIGKILL);
  if (signalAt.at > 0 && g_steps == signalAt.at) ::raise(signalAt.sig);
}

bool RegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

extern "C" {

int poll(struct pollfd* fds, nfds_t n, int timeout) {
  static const auto real = Next<int (*)(struct pollfd*, nfds_t, int)>("poll");
  static const Plan plan = PlanOf("FAULT_SIGNAL_AT_POLL");
  if (plan.at > 0 && ++g_polls == plan.at) ::raise(plan.sig);
  return real(fds, n, timeout);
}

ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  static const long stopAt = EnvNumber("FAULT_STOP_AT_WRITE", 0);
  if (stopAt > 0 && RegularFile(fd) && ++g_writes == stopAt) ::raise(SIGSTOP);
  if (CountsSteps() && RegularFile(fd)) {
    Step();
    if (count > 128) count = 128;
  }
  return real(fd, buf, count);
}

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  Step();
  return real(fd);
}

int fchmod(int fd, mode_t mode) {
  static const auto real = Next<int (*)(int, mode_t)>("fchmod");
  Step();
  return real(fd, mode);
}

int link(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("link");
  Step();
  return real(from, to);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  Step();
  return real(from, to);
}

int unlink(const char* path) {
  static const auto real = Next<int (*)(const char*)>("unlink");
  Step();
  return real(path);
}

}  // extern "C"
