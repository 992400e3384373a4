/*
 * Offers the arguments to the sweep command first, then to the box program's main.
 */
#include "box/program_main.h"
#include "box/sweep_main.h"
#include "platform/terminal/app.h"
#include "vortamen/program.h"
#include "vortamen/sweep_command.h"

namespace {

constexpr auto kSubcommands = box::SubcommandsWith(vortamen::kSweepSubcommand);

}  // namespace

int main(int argc, char** argv) {
  // Tests that a status is present, not its value, so 0 also exits here.
  if (const auto status = box::RunSweepSubcommand(argc, argv, &vortamen::RunSweepCommand))
    return *status;
  return box::BoxMain<vortamen::Program>(argc, argv, platform::RunApp, kSubcommands);
}
