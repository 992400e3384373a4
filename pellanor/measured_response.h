// The crossover as built into its measured drivers: each ladder solved into
// the driver's measured impedance (its resistor where the way has no ZMA,
// with the fitted Zobel across it when that is connected), the ten
// quantities of the response display for that network, the phase of its
// input impedance, and the acoustic responses: each way's voltage transfer
// times its FRD, the polarity counted, and their complex sum.
#pragma once
#include <array>
#include <vector>

#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"
#include "pellanor/measured_drivers.h"
#include "pellanor/response.h"

namespace pellanor {

struct MeasuredResponseSet {
  ResponseSet network;                 // the ten quantities, loaded as built
  std::vector<double> impedancePhase;  // degrees, of the input impedance
  // Each way's acoustic response (dB as the FRD gives it, degrees); empty
  // for a way without an FRD or not in the design.
  std::array<std::vector<double>, kWayCount> wayLevel, wayPhase;
  // The sum of the ways; empty unless every way of the design has an FRD.
  std::vector<double> sumLevel, sumPhase;
  // Each way in the design has its own FRD.
  bool complete = false;
};

// At every frequency (above 0). Where a way's file does not reach a
// frequency, what depends on it there is NaN.
MeasuredResponseSet ComputeMeasuredResponses(const CrossoverSetup& setup,
                                             const ComponentValues& values,
                                             const MeasuredDrivers& drivers,
                                             std::vector<double> frequencies);

}  // namespace pellanor
