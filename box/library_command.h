// `PROGRAM library`: the driver library listed, one driver a line with its
// ID and the driver window's values, or as JSON.
#pragma once
#include <ostream>
#include <span>
#include <string_view>

#include "batch/args.h"

namespace box {

std::span<const batch::ArgSpec> LibraryOptions();

// 0; 1 when a library file cannot be read or holds a bad entry (each one
// line on `err`, the good drivers listed); 2 on a usage error.
int RunLibrary(std::string_view program, std::span<const std::string_view> args, std::ostream& out,
               std::ostream& err);

}  // namespace box
