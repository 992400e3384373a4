// The design options of pellanor's subcommands (export, plot): the
// crossover described on the command line, checked by the rules the
// interactive program applies to what its menus and data windows accept.
#pragma once
#include <array>
#include <string>
#include <variant>

#include "batch/args.h"
#include "pellanor/crossover_setup.h"

namespace pellanor {

// The loads window holds two decimals in a field of five characters: its
// smallest load is 0.01 ohm (the data window refuses 0), and every load is
// below 100 ohms.
inline constexpr double kLoadFrom = 0.01, kLoadBelow = 100.0;

// The options that describe a design, with the ranges the data windows
// accept.
// clang-format off
inline constexpr std::array<batch::ArgSpec, 12> kDesignOptions{{
    {"ways", batch::ArgKind::Choice, 0, 0, "2|3", "two-way or three-way network (default 2)", "N"},
    {"type", batch::ArgKind::Choice, 0, 0, "allpass|butterworth|compromise", "filter type; compromise only in two-way designs of order 2 or 4 (default allpass)", "TYPE"},
    {"order", batch::ArgKind::Integer, 1, 4, "", "filter order; order 2 always has the Reverse polarity, order 4 Observe (default 1)", "N"},
    {"reverse", batch::ArgKind::Flag, 0, 0, "", "connect the tweeter (two-way) or the midrange (three-way) inverted"},
    {"fc", batch::ArgKind::Between, 20, 20000, "", "crossover frequency in Hz, two-way (default 2000)", "HZ"},
    {"fl", batch::ArgKind::Between, 20, 20000, "", "lower crossover frequency in Hz, three-way (default 200)", "HZ"},
    {"fh", batch::ArgKind::Between, 20, 20000, "", "upper crossover frequency in Hz, three-way, above --fl (default 2000)", "HZ"},
    {"peak", batch::ArgKind::Number, 0, 3.0103, "", "peak of the compromise type in dB (default 1.50515)", "DB"},
    {"rlow", batch::ArgKind::FromBelow, kLoadFrom, kLoadBelow, "", "woofer load Rw in ohms (default 8)", "OHM"},
    {"rmid", batch::ArgKind::FromBelow, kLoadFrom, kLoadBelow, "", "midrange load Rm in ohms, three-way (default 8)", "OHM"},
    {"rhigh", batch::ArgKind::FromBelow, kLoadFrom, kLoadBelow, "", "tweeter load Rt in ohms (default 8)", "OHM"},
    {"topology", batch::ArgKind::Choice, 0, 0, "trnsR|Trns|cscDR|Cscd", "band-pass section, three-way (default trnsR)", "TOPOLOGY"},
}};
// clang-format on

// Two tables of options as one, for a subcommand's parser.
template <size_t N, size_t M>
constexpr std::array<batch::ArgSpec, N + M> JoinOptions(const std::array<batch::ArgSpec, N>& a,
                                                        const std::array<batch::ArgSpec, M>& b) {
  std::array<batch::ArgSpec, N + M> all{};
  for (size_t i = 0; i < N; ++i) all[i] = a[i];
  for (size_t i = 0; i < M; ++i) all[N + i] = b[i];
  return all;
}

// The design the options describe, starting from the built-in design of
// that number of ways; or the one line saying which option is wrong and
// what it accepts (a design the program would refuse included).
std::variant<CrossoverSetup, std::string> SetupFromArgs(const batch::Args& args);

// Names for the export's and the netlist's texts.
std::string_view TypeName(const CrossoverSetup& setup);      // "All-pass"
std::string_view PolarityName(const CrossoverSetup& setup);  // "Observe"
std::string_view TopologyName(const CrossoverSetup& setup);  // "trnsR"
// The band-pass values window's title: "Transformation Bandpass" or
// "Cascade Bandpass"; empty in a two-way design.
std::string_view BandpassTitle(const CrossoverSetup& setup);

}  // namespace pellanor
