// The signals that can end a program, and holding them back while a file is
// written: a signal from outside (SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, ...)
// that arrives meanwhile takes effect once the file is complete or removed,
// so no temporary file is left behind (SIGKILL aside).
#pragma once
#include <signal.h>

namespace platform {

// Whether the default action of `sig` ends the process (with a core file or
// without); false for the signals that stop, continue or are ignored by
// default, and for SIGKILL, which cannot be caught.
bool EndsProgramByDefault(int sig);

// Whether `sig` is one a fault of the program itself raises (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT): such a signal cannot
// wait.
bool RaisedByFault(int sig);

// Holds back, in the calling thread, every signal that would end the program
// but those a fault raises, from construction to destruction; one that came
// meanwhile is delivered when it goes.
class DeferredSignals {
 public:
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace platform
