/*
 * Fits a resistance and an inductance to measured impedance points, derives the compensating RC
 * from them and applies it in parallel; the first two steps return nothing for unusable input.
 */
#include "pellanor/zobel.h"

#include <cmath>

#include "pellanor/design.h"

namespace pellanor {

std::optional<VoiceCoil> FitVoiceCoil(std::span<const double> frequency,
                                      std::span<const core::ComplexValue> impedance) {
  if (frequency.size() != impedance.size() || frequency.empty()) return std::nullopt;
  const double top = frequency.back();
  double sumRe = 0, sumWX = 0, sumWW = 0;
  size_t count = 0;
  for (size_t i = 0; i < frequency.size(); ++i) {
    // The last frequency is taken as the highest, so the list must ascend; with 20000 Hz at the
    // end, points below 2000 Hz are skipped.
    if (frequency[i] < top / 10) continue;
    const double w = kTwoPi * frequency[i];
    sumRe += impedance[i].re;
    sumWX += w * impedance[i].im;
    sumWW += w * w;
    ++count;
  }
  if (count < 2 || !(sumWW > 0)) return std::nullopt;
  return VoiceCoil{sumRe / static_cast<double>(count), sumWX / sumWW};
}

std::optional<Zobel> ZobelFor(const VoiceCoil& coil) {
  if (!(coil.RE > 0) || !(coil.Le > 0)) return std::nullopt;
  // An RE of 6 ohms and an Le of 0.5 mH give about 13.9 µF.
  const Zobel z{coil.RE, coil.Le / (coil.RE * coil.RE)};
  if (!std::isfinite(z.R) || !std::isfinite(z.C) || !(z.C > 0)) return std::nullopt;
  return z;
}

core::ComplexValue WithZobel(core::ComplexValue z, const Zobel& zobel, double omega) {
  const core::ComplexValue branch{zobel.R, -1.0 / (omega * zobel.C)};
  return z * branch / (z + branch);
}

}  // namespace pellanor
