// The minimum phase of a response known only by its magnitude (a measured
// frequency response without its phase, an impedance without its phase).
//
// On the logarithmic frequency axis u = ln f the minimum phase is
//   θ(u) = (1/π) · PV∫ α(u + v) / sinh(v) dv,   α = ln|H|,
// the Hilbert transform of the log magnitude written for that axis: its
// kernel 1/(π sinh v) is 1/(πv) near v = 0 and dies away as e^-|v|, and
// its Fourier transform is j·tanh(πk/2). It is computed by one FFT there
// and back on a uniform grid in u:
// - the magnitude is resampled onto the grid linearly in u (between the
//   given points) and beyond the ends continued on the straight lines of
//   the slopes it ends with (least squares over the outermost third of a
//   decade at each end), four decades on each side;
// - the part of α that rises at those two slopes is taken out first and
//   its phase added back exactly: it is the log magnitude of
//   (jω)^s1 · (1 + jω/ωm)^(s2 - s1), ωm the middle of the range, whose
//   phase is s1·π/2 + (s2 - s1)·atan(ω/ωm). What remains is level at both
//   ends; it is held three decades beyond each end and joined to the other
//   end's level by a half cosine over the last decade on each side, so the
//   grid's period closes without a step.
#pragma once
#include <span>
#include <vector>

namespace core {

// How the grid is laid.
inline constexpr double kMinimumPhaseTailDecades = 4.0;         // continued beyond each end
inline constexpr double kMinimumPhaseHoldDecades = 3.0;         // of those, held level
inline constexpr double kMinimumPhaseSlopeDecades = 1.0 / 3.0;  // end slopes fitted over
inline constexpr double kMinimumPhasePointsPerNeper = 512.0;    // grid density (1179 per decade)
inline constexpr size_t kMinimumPhaseMinPoints = size_t{1} << 12;
inline constexpr size_t kMinimumPhaseMaxPoints = size_t{1} << 20;

// The minimum phase in radians at each of `frequency` (increasing, each
// above 0 and finite) of the natural log magnitude `lnMagnitude` (finite),
// continuous from one frequency to the next (not folded into ±π). Fewer
// than two points, or spans that do not match, give zeros.
std::vector<double> MinimumPhase(std::span<const double> frequency,
                                 std::span<const double> lnMagnitude);

}  // namespace core
