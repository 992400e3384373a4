// A design's network as a SPICE netlist: the three ladders as built, the
// band-pass termination, the drivers as the resistances they were designed
// for, a 1 V AC source and an AC analysis, ready for `ngspice -b`.
#pragma once
#include <string>

#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"

namespace pellanor {

// The nodes across the drivers (the sections' responses for 1 V at "in")
// and the node of their sum with the inverted driver counted negative.
inline constexpr const char* kWooferNode = "woofer";
inline constexpr const char* kMidrangeNode = "mid";
inline constexpr const char* kTweeterNode = "tweeter";
inline constexpr const char* kSumNode = "sum";

// The analysis sweeps decades from `from` to `to` Hz with at least as many
// points per decade as `points` logarithmically spaced frequencies have.
std::string SpiceNetlist(const CrossoverSetup& setup, const ComponentValues& values, double from,
                         double to, int points);

// The points per decade of that sweep.
int SpicePointsPerDecade(double from, double to, int points);

}  // namespace pellanor
