/*
 * Sorts signals by number and blocks, for one thread and one scope, those that would end the
 * process from outside. The constructor saves the thread's earlier mask and the destructor puts it
 * back.
 */
#include "platform/signals.h"

#include <pthread.h>

namespace platform {

bool EndsProgramByDefault(int sig) {
  if (sig <= 0 || sig >= NSIG) return false;
  switch (sig) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;  // the others terminate, the real-time signals too
  }
}

bool RaisedByFault(int sig) {
  switch (sig) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
    case SIGABRT:
      return true;
    default:
      return false;
  }
}

DeferredSignals::DeferredSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig = 1; sig < NSIG; ++sig)
    if (EndsProgramByDefault(sig) && !RaisedByFault(sig)) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

DeferredSignals::~DeferredSignals() {
  // Setting the saved mask, rather than unblocking `held`, keeps blocked what was blocked before,
  // so nested holders work.
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace platform
