// The `sweep` subcommand in a box program's main: standard output that
// remembers why a write failed, and Ctrl-C, SIGTERM and SIGHUP held back
// for the sweep to end its text after a whole row.
//
//   if (const auto status = box::RunSweepSubcommand(argc, argv, &selvaran::RunSweepCommand))
//     return *status;
#pragma once
#include <unistd.h>

#include <array>
#include <iostream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "batch/descriptor_stream.h"
#include "batch/held_signals.h"
#include "box/export.h"
#include "box/sweep_command.h"

namespace box {

using SweepCommand = int (*)(std::span<const std::string_view> args, std::ostream& out,
                             std::ostream& err, const SweepTerminal& terminal);

// The box programs' subcommands with the program's sweep after fit, as its
// --help lists them.
constexpr std::array<platform::Subcommand, kSubcommands.size() + 1> SubcommandsWith(
    const platform::Subcommand& sweep) {
  return {kSubcommands[0], kSubcommands[1], kSubcommands[2],
          kSubcommands[3], sweep,           kSubcommands[4]};
}

// The sweep's exit status when the first argument is "sweep"; nothing else.
inline std::optional<int> RunSweepSubcommand(int argc, char** argv, SweepCommand command) {
  if (argc < 2 || argv[1] == nullptr || std::string_view(argv[1]) != "sweep") return std::nullopt;
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  const batch::HeldSignals held;
  batch::DescriptorStream out(STDOUT_FILENO);
  return command(args, out, std::cerr, {[&held] { return held.Arrived(); }, isatty(2) == 1});
}

}  // namespace box
