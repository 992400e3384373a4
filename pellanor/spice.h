// A design's network as a SPICE netlist: the three ladders as built, the
// band-pass termination, the drivers as the resistances they were designed
// for, a 1 V AC source and an AC analysis, ready for `ngspice -b`.
#pragma once
#include <string>

#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"

namespace pellanor {

// The nodes across the drivers (their voltages for 1 V at "in"), the nodes of
// the drivers' outputs in their acoustic polarity (the voltage across the
// driver, negated for the one connected inverted: the section responses the
// export's CSV and JSON give) and the node of the outputs' sum.
inline constexpr const char* kWooferNode = "woofer";
inline constexpr const char* kMidrangeNode = "mid";
inline constexpr const char* kTweeterNode = "tweeter";
inline constexpr const char* kWooferOutNode = "woofer_out";
inline constexpr const char* kMidrangeOutNode = "mid_out";
inline constexpr const char* kTweeterOutNode = "tweeter_out";
inline constexpr const char* kSumNode = "sum";

// The analysis sweeps decades from `from` to `to` Hz with at least as many
// points per decade as `points` logarithmically spaced frequencies have.
std::string SpiceNetlist(const CrossoverSetup& setup, const ComponentValues& values, double from,
                         double to, int points);

// The points per decade of that sweep.
int SpicePointsPerDecade(double from, double to, int points);

}  // namespace pellanor
