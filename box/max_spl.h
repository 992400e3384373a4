// The maximum SPL a driver can give at one frequency: the lower of its
// thermal limit (the SPL its rated power PE gives) and its excursion limit
// (the SPL at which the cone reaches xmax).
//
// The excursion curves are RMS values (per-volt results times the RMS drive
// voltage), while xmax is a one-way peak excursion: under sine drive the
// cone's peak excursion is √2 times its RMS excursion, so that is what is
// compared with xmax.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/driver.h"

namespace box {

// The level the rated power's voltage adds to the SPL for 1 V,
// 20·log10 √(PE·RE): the thermal limit's part, the same at every frequency.
inline double RatedLevel(const core::DriverData& d) {
  return 20.0 * std::log10(std::sqrt(d.PE * d.RE));
}

// The maximum SPL from the SPL for 1 V (dB) and the RMS cone excursion for
// 1 V (mm) at one frequency, with `ratedLevel` from RatedLevel; NaN when
// either limit cannot be computed.
inline double MaximumSpl(double splPerVolt, double excursionPerVolt, double ratedLevel,
                         double xmax) {
  const double thermal = splPerVolt + ratedLevel;
  const double peakPerVolt = std::numbers::sqrt2 * excursionPerVolt;
  const double excursion = splPerVolt + 20.0 * std::log10(xmax / peakPerVolt);
  if (std::isnan(thermal) || std::isnan(excursion)) return std::nan("");
  return std::min(thermal, excursion);
}

}  // namespace box
