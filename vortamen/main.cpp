#include <unistd.h>

#include <array>
#include <iostream>
#include <string_view>
#include <vector>

#include "batch/descriptor_stream.h"
#include "box/program_main.h"
#include "platform/terminal/app.h"
#include "vortamen/program.h"
#include "vortamen/sweep_command.h"
#include "vortamen/sweep_interrupt.h"

namespace {

constexpr std::array<platform::Subcommand, 6> kSubcommands{
    box::kSubcommands[0], box::kSubcommands[1],       box::kSubcommands[2],
    box::kSubcommands[3], vortamen::kSweepSubcommand, box::kSubcommands[4]};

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
  return box::BoxMain<vortamen::Program>(argc, argv, platform::RunApp, kSubcommands);
}
