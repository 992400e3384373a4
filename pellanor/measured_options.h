// The options that name measured drivers: --woofer, --mid and --tweeter
// (each FRD or FRD,ZMA) and --zobel, for the interactive program and for
// its subcommands, and the drivers read from them.
#pragma once
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "batch/args.h"
#include "pellanor/measured_drivers.h"
#include "platform/options.h"

namespace pellanor {

// True for "FRD" or "FRD,ZMA" (two non-empty file names at most).
bool AcceptsDriverFiles(std::string_view value);

inline constexpr std::string_view kDriverFilesWanted = "FRD or FRD,ZMA (one or two file names)";

// The interactive program's.
// clang-format off
inline constexpr std::array<platform::ArgSpec, 4> kProgramOptions{{
    {"woofer", platform::ArgKind::Word, 0, 0, kDriverFilesWanted, "the woofer's measured response (FRD file: Hz, dB, degrees) and impedance (ZMA file: Hz, ohms, degrees): the network is solved into the impedance and the acoustic responses are shown", "FRD[,ZMA]", false, AcceptsDriverFiles},
    {"mid", platform::ArgKind::Word, 0, 0, kDriverFilesWanted, "the midrange's, for the three-way design", "FRD[,ZMA]", false, AcceptsDriverFiles},
    {"tweeter", platform::ArgKind::Word, 0, 0, kDriverFilesWanted, "the tweeter's", "FRD[,ZMA]", false, AcceptsDriverFiles},
    {"zobel", platform::ArgKind::Flag, 0, 0, "", "start with the Zobel fitted to each ZMA connected across its driver (the Zobel item switches it)"},
}};

// The subcommands'.
inline constexpr std::array<batch::ArgSpec, 4> kMeasuredOptions{{
    {"woofer", batch::ArgKind::Text, 0, 0, "", "the woofer's measured response (FRD file) and impedance (ZMA file): the network is solved into the impedance, and the acoustic responses are given", "FRD[,ZMA]"},
    {"mid", batch::ArgKind::Text, 0, 0, "", "the midrange's, three-way", "FRD[,ZMA]"},
    {"tweeter", batch::ArgKind::Text, 0, 0, "", "the tweeter's", "FRD[,ZMA]"},
    {"zobel", batch::ArgKind::Flag, 0, 0, "", "connect the Zobel fitted to each ZMA across its driver"},
}};
// clang-format on

// The drivers the subcommand's options name, for a design of three ways or
// two; or the one line (and status) of what is wrong: an option's value, a
// file that cannot be read (1) or is bad (2), --mid in a two-way design,
// --zobel without a ZMA.
std::variant<MeasuredDrivers, DriverProblem> DriversFromArgs(const batch::Args& args,
                                                             bool threeWay);

// The drivers the interactive program's options name. A way whose files
// cannot be used is left with its resistor; what went wrong is added to
// `notices`, as are the files that do not cover the graphs' range.
MeasuredDrivers DriversFromOptions(const platform::Options& options,
                                   std::vector<std::string>& notices);

// What a subcommand says on stderr of the drivers of a design: the files
// that do not cover [from, to], and with --zobel each ZMA that shows no
// voice-coil rise to compensate.
std::vector<std::string> SubcommandNotes(const MeasuredDrivers& drivers, bool threeWay, double from,
                                         double to);

// What the subcommands and the program say of a file that does not cover
// the range: its points outside are not numbers, left out.
inline constexpr std::string_view kLeftOutSubcommand =
    "the points outside it are not numbers and are left out";
inline constexpr std::string_view kLeftOutProgram =
    "the graphs and the table leave out the points outside it.";

}  // namespace pellanor
