// Running a program in the real terminal: the command line, the terminal
// check, raw mode and the alternate screen, the backend and the machine, and
// the terminal restored on every way out.
#pragma once
#include <functional>

#include "platform/machine.h"
#include "platform/options.h"

namespace platform {

// What a program does once its machine stands: returns the exit status.
using ProgramBody = std::function<int(Machine& machine, const Options& options)>;

// Parses the command line (--help, --version and usage errors end here),
// refuses to start when standard input or output is not a terminal (one line
// on stderr, status 2), sets up the terminal, runs `body` and restores the
// terminal. Returns the exit status for main.
int RunApp(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body);

}  // namespace platform
