#include "batch/removal_on_signal.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace batch {

namespace {

constexpr size_t kSignalCount = std::size(RemovalOnSignal::kSignals);

// What the handler needs. Signal handlers can reach no object, so this is
// the one piece of state at namespace scope; it is filled before the
// handlers are installed and only read by them.
struct RemovalContext {
  volatile sig_atomic_t armed = 0;
  char path[PATH_MAX + 1] = {};
  struct sigaction previous[kSignalCount] = {};
  bool installed[kSignalCount] = {};
};
RemovalContext g_removal;

// Async-signal-safe: unlink(2), sigaction(2) and raise(3) only.
void OnSignal(int sig) {
  const int savedErrno = errno;
  if (g_removal.armed) {
    ::unlink(g_removal.path);
    g_removal.armed = 0;
  }
  // The handling found before the guard, then the signal again: it is held
  // until this handler returns, and then does what it would have done.
  for (size_t i = 0; i < kSignalCount; ++i)
    if (RemovalOnSignal::kSignals[i] == sig) ::sigaction(sig, &g_removal.previous[i], nullptr);
  ::raise(sig);
  errno = savedErrno;
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(const std::string& path) {
  if (g_removal.armed || path.empty() || path.size() >= sizeof g_removal.path) return;
  std::memcpy(g_removal.path, path.c_str(), path.size() + 1);
  g_removal.armed = 1;
  armed_ = true;
  for (size_t i = 0; i < kSignalCount; ++i) {
    const int sig = kSignals[i];
    struct sigaction now {};
    g_removal.installed[i] = false;
    if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    g_removal.previous[i] = now;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int other : kSignals) sigaddset(&sa.sa_mask, other);
    g_removal.installed[i] = ::sigaction(sig, &sa, nullptr) == 0;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  if (!armed_) return;
  // Disarmed first, so a signal from here on leaves the file alone.
  g_removal.armed = 0;
  for (size_t i = 0; i < kSignalCount; ++i)
    if (g_removal.installed[i]) ::sigaction(kSignals[i], &g_removal.previous[i], nullptr);
}

}  // namespace batch
