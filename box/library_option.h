// --driver=ID and --drivers=FILE of the box programs' subcommands: a driver
// of the library put into the systems before anything is computed, as the
// Driver window's L key loads one into the displayed system.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/args.h"
#include "box/driver_library.h"
#include "core/driver.h"

namespace box {

// The two options' rows for a subcommand's table.
inline constexpr batch::ArgSpec kDriverOption{
    "driver", batch::ArgKind::Text,
    0,        0,
    "",       "a driver of the library by its ID, put into every system",
    "ID"};
inline constexpr batch::ArgSpec kDriversOption{
    "drivers", batch::ArgKind::Text,
    0,         0,
    "",        "the driver library to use (default: the user's and the installed one)"};

// The library the options name: --drivers=FILE alone, else the user's and
// the installed one.
LibraryPaths LibraryOf(const batch::Args& args);

// The driver --driver names; nothing without --driver. With the driver
// found, each problem of the library is a line on `err` after `prefix`. A
// driver that is not in the library gives `status` 2 (1 when a file of the
// library cannot be read) and one line in `error`: the file that cannot be
// read, the problem of the entry of that ID, or the files it is not in.
struct DriverChoice {
  std::optional<LibraryDriver> driver;
  int status = 0;
  std::string error;
};
DriverChoice ChosenDriver(const batch::Args& args, std::ostream& err, std::string_view prefix);

}  // namespace box
