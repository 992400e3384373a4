// Impedance compensation of a driver's voice-coil rise: RE and Le fitted to
// a measured impedance over its upper range, and the series RC (a Zobel
// network) across the driver that makes RE + jωLe look like RE.
#pragma once
#include <optional>
#include <span>

#include "core/complex.h"

namespace pellanor {

struct VoiceCoil {
  double RE = 0;  // ohms
  double Le = 0;  // henries
};

// RE and Le of Z ≈ RE + jωLe over the points in the top decade of the
// frequencies (all of them when they span less): RE the mean real part,
// Le the least-squares fit of the imaginary part to ωLe. Nothing when
// there are fewer than two such points.
std::optional<VoiceCoil> FitVoiceCoil(std::span<const double> frequency,
                                      std::span<const core::ComplexValue> impedance);

struct Zobel {
  double R = 0;  // ohms: RE
  double C = 0;  // farads: Le / RE²
};

// The Zobel of a fitted voice coil; nothing when RE or Le is not above 0
// (no rise to compensate) or the values are not finite.
std::optional<Zobel> ZobelFor(const VoiceCoil& coil);

// Z in parallel with the Zobel's R + 1/(jωC).
core::ComplexValue WithZobel(core::ComplexValue z, const Zobel& zobel, double omega);

}  // namespace pellanor
