// `selvaran sweep`: every combination of the values given of a band-pass
// system, each evaluated and reported in one row (box/sweep_command.h).
#pragma once
#include <ostream>
#include <span>
#include <string_view>

#include "box/sweep_command.h"
#include "platform/options.h"

namespace selvaran {

inline constexpr platform::Subcommand kSweepSubcommand = box::kFieldSweepSubcommand;

// Runs `selvaran sweep ARGS...` (args: what follows "sweep"): 0; 1 when an
// output or a part to merge cannot be used; 2 on a usage error (one line,
// nothing written); 128 + the signal when `interrupted` reported one.
int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const box::SweepTerminal& terminal);

}  // namespace selvaran
