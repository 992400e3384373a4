/*
 * Takes a program from its command line to its exit status. RunApp hands default streams to
 * RunAppOn, which parses the options, turns away an unusable plot folder or a non-terminal, then
 * builds the backend, the machine on top of it, and calls the body. Exceptions from these three
 * steps become exit statuses, most with a message, and the machine's end reports are printed last.
 */
#include "platform/terminal/app.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "platform/plot_folder.h"
#include "platform/terminal/run_app.h"
#include "platform/terminal/tty_backend.h"

namespace platform {

namespace terminal {

namespace {

MachineConfig ConfigFrom(const Options& o, const ProgramInfo& info) {
  MachineConfig c;
  c.program = std::string(info.name);
  c.adapter = o.adapter;
  c.printerPath = o.printerPath;
  c.printerEncoding = o.printerEncoding;
  c.savePlotsDir = o.savePlotsDir;
  c.graphicsDisabled = o.graphics == GraphicsMethod::None;
  return c;
}

}  // namespace

int RunAppOn(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body,
             const AppStreams& streams) {
  std::ostream& out = streams.out ? *streams.out : std::cout;
  std::ostream& err = streams.err ? *streams.err : std::cerr;
  ParsedCommandLine cl = ParseCommandLine(argc, argv, info, std::getenv("NO_COLOR"), out, err);
  if (cl.action == ParsedCommandLine::Action::Exit) return cl.exitStatus;
  if (!cl.options.savePlotsDir.empty()) {
    const std::string problem = PreparePlotFolder(cl.options.savePlotsDir);
    if (!problem.empty()) {
      err << info.name << ": --save-plots: " << problem << "\n";
      return 2;
    }
  }
  if (!::isatty(streams.inFd) || !::isatty(streams.outFd)) {
    err << info.name << ": standard input and output must be a terminal\n";
    return 2;
  }
  const Options& options = cl.options;
  // The backend is gone (and the terminal given back) before any message
  // below is printed.
  std::vector<std::string> reports;
  int status = 0;
  try {
    TtyBackend backend(streams.inFd, streams.outFd,
                       TtyOptionsFromEnvironment(options.graphics, options.noColour));
    Machine machine(backend, ConfigFrom(options, info));
    // Taken over before the machine goes, however the body ends.
    struct KeepReports {
      // A reference, so the machine must still exist when the destructor below runs: `keep` is
      // declared after it and is therefore destroyed first, by return or by exception.
      Machine& machine;
      std::vector<std::string>& to;
      ~KeepReports() { to = machine.TakeEndReports(); }
    } keep{machine, reports};
    status = body(machine, options);
  } catch (const InterruptRequested&) {
    // 128 plus the signal number, as shells report it: SIGINT is 2, hence 130. The lost terminal
    // below gives 129, for SIGHUP, which is 1.
    status = 130;
  } catch (const base::FatalError& e) {
    err << e.Message() << "\n";
    status = 1;
  } catch (const TerminalLost& e) {
    err << info.name << ": " << e.what() << "\n";
    status = 129;
  } catch (const std::exception& e) {
    err << info.name << ": " << e.what() << "\n";
    status = 1;
  } catch (...) {
    err << info.name << ": unexpected error\n";
    status = 1;
  }
  for (const std::string& line : reports) err << info.name << ": " << line << "\n";
  // A report turns success into failure but never hides an earlier status: 0 with one report
  // returns 1, while 130 stays 130.
  return reports.empty() || status != 0 ? status : 1;
}

}  // namespace terminal

int RunApp(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body) {
  return terminal::RunAppOn(argc, argv, info, body, terminal::AppStreams{});
}

}  // namespace platform
