/*
 * Blocks three signals for the object's lifetime and lets its owner poll for one.
 */
#include "batch/held_signals.h"

#include <pthread.h>
#include <time.h>

namespace batch {

HeldSignals::HeldSignals() {
  sigemptyset(&held_);
  sigaddset(&held_, SIGINT);
  sigaddset(&held_, SIGTERM);
  sigaddset(&held_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &held_, &before_);
}

HeldSignals::~HeldSignals() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int HeldSignals::Arrived() const {
  // A zero timeout makes sigtimedwait return at once when nothing is pending.
  const timespec now{0, 0};
  const int sig = sigtimedwait(&held_, nullptr, &now);
  return sig > 0 ? sig : 0;
}

}  // namespace batch
