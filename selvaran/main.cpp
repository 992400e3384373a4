/*
 * Offers the command line to the sweep subcommand first; a status from it becomes the exit code,
 * and BoxMain runs just when none comes back.
 */
#include "box/program_main.h"
#include "box/sweep_main.h"
#include "platform/terminal/app.h"
#include "selvaran/program.h"
#include "selvaran/sweep_command.h"

namespace {

constexpr auto kSubcommands = box::SubcommandsWith(selvaran::kSweepSubcommand);

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = box::RunSweepSubcommand(argc, argv, &selvaran::RunSweepCommand))
    return *status;
  return box::BoxMain<selvaran::Program>(argc, argv, platform::RunApp, kSubcommands);
}
