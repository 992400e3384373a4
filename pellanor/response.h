// The responses of the network as built: each ladder analysed with its
// component values and its driver taken as the pure resistance it was
// designed for, on a logarithmic frequency grid up to 20 kHz.
#pragma once
#include <array>
#include <vector>

#include "core/grid.h"
#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"

namespace pellanor {

inline constexpr int kResponsePoints = 65;
inline constexpr double kResponseUpper = 20000.0;
// The table's grid starts here; the graphs' at 10 Hz.
inline constexpr double kTableLowerFrequency = 20.0;
inline constexpr double kDegreesPerRadian = 57.29577951308233;

// The quantities at one grid point, in this order.
enum ResponseQuantity {
  kCombinedMag = 0,  // dB
  kCombinedPhase,    // degrees
  kCombinedPower,    // dB
  kInputImpedance,   // ohms
  kLowMag,
  kLowPhase,
  kHighMag,
  kHighPhase,
  kBandMag,
  kBandPhase,
  kQuantityCount
};

struct ResponseSet {
  std::vector<double> frequency;
  std::vector<std::array<double, kQuantityCount>> value;  // per grid point
};

// `count` points from `lowerFrequency` to 20 kHz, each the previous one
// times (20000 / lower)^(1 / (count - 1)), the last exactly 20 kHz
// (core::LogGrid).
std::vector<double> FrequencyGrid(double lowerFrequency, int count);
// The same spacing up to `upperFrequency`.
std::vector<double> FrequencyGrid(double lowerFrequency, double upperFrequency, int count);

// The ten quantities at one frequency from the sections' responses (the
// polarity counted; in a two-way design `band` is not read).
std::array<double, kQuantityCount> ResponseQuantities(const LadderResponse& low,
                                                      const LadderResponse& band,
                                                      const LadderResponse& high, bool threeWay);
// The impedance the amplifier sees: the sections' input impedances in
// parallel (the band-pass one only in a three-way design).
core::ComplexValue InputImpedance(const LadderResponse& low, const LadderResponse& band,
                                  const LadderResponse& high, bool threeWay);

ResponseSet ComputeResponses(const CrossoverSetup& setup, const ComponentValues& values,
                             double lowerFrequency, int count = kResponsePoints);
// The ten quantities at any frequencies (in Hz, each above 0).
ResponseSet ComputeResponsesAt(const CrossoverSetup& setup, const ComponentValues& values,
                               std::vector<double> frequencies);

}  // namespace pellanor
