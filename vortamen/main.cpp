#include <unistd.h>

#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/descriptor_stream.h"
#include "platform/terminal/app.h"
#include "tui/title.h"
#include "vortamen/export.h"
#include "vortamen/layout.h"
#include "vortamen/program.h"
#include "vortamen/sweep_command.h"
#include "vortamen/sweep_interrupt.h"

namespace {

constexpr std::array<platform::Subcommand, 4> kSubcommands{
    box::kSubcommands[0], box::kSubcommands[1], box::kSubcommands[2], vortamen::kSweepSubcommand};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]) == "sweep") {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    const vortamen::HeldSignals held;
    batch::DescriptorStream out(STDOUT_FILENO);
    return vortamen::RunSweepCommand(args, out, std::cerr,
                                     {[&held] { return held.Arrived(); }, isatty(2) == 1});
  }
  {
    // Standard output that remembers why a write failed, for the line that says so.
    batch::DescriptorStream out(STDOUT_FILENO);
    if (const auto status =
            box::RunSubcommand(vortamen::ExportDefinition(), argc, argv, out, std::cerr))
      return *status;
  }
  const platform::ProgramInfo info{"vortamen",
                                   "Designs closed, vented and passive-radiator woofer boxes.",
                                   vortamen::kSessionFileName,
                                   "",
                                   tui::TitleVersion(vortamen::layout::kTitleLines),
                                   true,
                                   "",
                                   kSubcommands};
  // Reported once the terminal is restored, so the line stays readable.
  std::string error;
  const int status = platform::RunApp(
      argc, argv, info, [&](platform::Machine& machine, const platform::Options& options) {
        vortamen::Program program(machine, options.sessionPath);
        const int result = program.Run();
        error = program.ErrorMessage();
        return result;
      });
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}
