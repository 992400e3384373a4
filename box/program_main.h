// The main of a box program defined over BoxProgram (box/program.h): a
// first argument naming a subcommand (export, plot, or one of the program's
// own, which its main runs before this) runs it without a terminal;
// otherwise the interactive program runs on the terminal, with the "d"
// argument where its title box has that rule, and a session file that could
// not be saved is reported once the terminal is restored.
//
//   int main(int argc, char** argv) {
//     return box::BoxMain<selvaran::Program>(argc, argv, platform::RunApp);
//   }
//
// (The program's main hands in platform::RunApp: the real terminal is the
// executable's, not the box library's.)
#pragma once
#include <unistd.h>

#include <iostream>
#include <span>
#include <string>

#include "batch/descriptor_stream.h"
#include "box/export.h"
#include "box/program.h"
#include "box/program_export.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "tui/title.h"

namespace box {

template <class P, class RunApp>
int BoxMain(int argc, char** argv, RunApp runApp,
            std::span<const platform::Subcommand> subcommands = kSubcommands) {
  {
    // Standard output that remembers why a write failed, for the line that says so.
    batch::DescriptorStream out(STDOUT_FILENO);
    if (const auto status = RunSubcommand(ExportDefinitionOf<P>(), argc, argv, out, std::cerr))
      return *status;
  }
  const BoxScreen& screen = P::Screen();
  const bool d = screen.titleSkipsWithD;
  const platform::ProgramInfo info{screen.name,
                                   screen.summary,
                                   screen.sessionFile,
                                   d ? "[d]" : "",
                                   tui::TitleVersion(screen.titleLines),
                                   true,
                                   d ? "a first argument beginning with d skips the title box" : "",
                                   subcommands};
  // Reported once the terminal is restored, so the line stays readable.
  std::string error;
  const int status =
      runApp(argc, argv, info, [&](platform::Machine& machine, const platform::Options& options) {
        P program(machine, options.sessionPath, options);
        const int result = program.Run();
        error = program.ErrorMessage();
        return result;
      });
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}

}  // namespace box
