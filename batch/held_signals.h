// Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) during a sweep: held back
// from every thread while the sweep runs (so no write is cut short) and asked
// for by the writing thread between blocks, which then ends the text after a
// whole row.
#pragma once
#include <signal.h>

namespace batch {

class HeldSignals {
 public:
  // Holds SIGINT, SIGTERM and SIGHUP back in the calling thread and every
  // thread it starts from now on.
  HeldSignals();
  // Lets them through again; one still pending is then delivered as usual.
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // The held signal that arrived (and is taken), or 0.
  int Arrived() const;

 private:
  sigset_t held_{}, before_{};
};

}  // namespace batch
