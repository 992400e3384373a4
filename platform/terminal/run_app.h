// RunApp with its streams and file descriptors given, so that a test can run
// a program on a pseudo-terminal or on pipes in-process.
#pragma once
#include <ostream>

#include "platform/terminal/app.h"

namespace platform::terminal {

struct AppStreams {
  int inFd = 0;                 // the keyboard
  int outFd = 1;                // the screen
  std::ostream* out = nullptr;  // --help and --version
  std::ostream* err = nullptr;  // one-line messages
};

int RunAppOn(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body,
             const AppStreams& streams);

}  // namespace platform::terminal
