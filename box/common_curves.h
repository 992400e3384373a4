// The curves every box program computes for a plotted system, as values; a
// graph maps them to pixel rows on its scale. Index k belongs to
// core::FrequencyGrid()[k].
#pragma once
#include <cstddef>

#include "core/grid.h"

namespace box {

struct CommonCurves {
  core::GridArray boxMag{};            // box alone, dB
  core::GridArray boxPhase{};          // degrees, -180 to +180
  core::GridArray eqMag{};             // active equalizer, dB (0 for order 0)
  core::GridArray eqPhase{};           // degrees
  core::GridArray systemMag{};         // box and equalizer, dB
  core::GridArray systemPhase{};       // degrees
  core::GridArray impedanceMag{};      // impedance the source sees, ohms
  core::GridArray impedancePhase{};    // degrees
  core::GridArray splPerVolt{};        // SPL at 1 m for 1 V of drive, dB re 20 µPa
  core::GridArray excursionPerVolt{};  // cone excursion for 1 V, mm RMS
};

// The same quantities at one frequency.
struct CommonPoint {
  double boxMag = 0.0, boxPhase = 0.0;
  double eqMag = 0.0, eqPhase = 0.0;
  double systemMag = 0.0, systemPhase = 0.0;
  double impedanceMag = 0.0, impedancePhase = 0.0;
  double splPerVolt = 0.0;
  double excursionPerVolt = 0.0;
};

}  // namespace box
