#include <unistd.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "batch/descriptor_stream.h"
#include "pellanor/export.h"
#include "pellanor/measured_options.h"
#include "pellanor/program.h"
#include "platform/terminal/app.h"
#include "tui/title.h"

int main(int argc, char** argv) {
  // export and plot need no terminal: they run before anything is set up.
  {
    // Standard output that remembers why a write failed, for the line that says so.
    batch::DescriptorStream out(STDOUT_FILENO);
    if (const auto status = pellanor::RunSubcommand(argc, argv, out, std::cerr)) return *status;
  }
  const platform::ProgramInfo info{
      "pellanor",
      "Computes passive two-way and three-way loudspeaker crossover networks.",
      "",
      "",
      tui::TitleVersion(pellanor::TitleLines()),
      /*printer=*/false,
      "",
      pellanor::kSubcommands,
      pellanor::kProgramOptions};
  return platform::RunApp(
      argc, argv, info, [](platform::Machine& machine, const platform::Options& options) {
        std::vector<std::string> notices;
        pellanor::MeasuredDrivers drivers = pellanor::DriversFromOptions(options, notices);
        pellanor::Program program(machine, std::move(drivers), std::move(notices));
        return program.Run();
      });
}
