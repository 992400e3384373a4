// `vortamen sweep`: every combination of the swept box values of one box
// type, each evaluated and reported in one row, or only the best N by a key.
#pragma once
#include <functional>
#include <ostream>
#include <span>
#include <string_view>

#include "batch/args.h"
#include "box/sweep_command.h"
#include "platform/options.h"

namespace vortamen {

inline constexpr platform::Subcommand kSweepSubcommand{
    "sweep", "--type=closed|vented|pr --vb=FROM:TO:STEP [options]",
    "writes a row of results for every combination of box values without a terminal"};

// The options of `sweep`, for --help, the completion and the tests.
std::span<const batch::ArgSpec> SweepOptions();

// What the command learns from the process it runs in.
using SweepTerminal = box::SweepTerminal;

// Runs `vortamen sweep ARGS...` (args: what follows "sweep"): 0; 1 when the
// output cannot be written; 2 on a usage error (one line, nothing written);
// 128 + the signal when `interrupted` reported one.
int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const SweepTerminal& terminal);

}  // namespace vortamen
