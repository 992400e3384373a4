// The few values of a system's curves that a design sweep reports, for four
// systems at once (one system in each lane of the vector instructions):
// the highest level of the system response on the grid and its lowest over
// the usable band, the highest vent or PR output, and the response and cone
// excursion at one more frequency; and the cut-off searches.
//
// Magnitudes only, as squares: |N/D·H|² = |N|²·|H|²/|D|² with each |p(jx)|²
// from the real and imaginary parts of p(jx), so no square root, logarithm
// or angle is taken per point. The results agree with the exact curves to
// the rounding of a few operations, not bit for bit; the caller checks
// `check` (the sum of every value taken) and uses the exact path for a
// system whose values are not all finite.
#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace vortamen {

inline constexpr size_t kFastLanes = 4;

// One system as the fast evaluation takes it.
struct FastSystem {
  ResponsePolynomials p;
  double fS = 1.0;
  bool withEq = false;
  // The PR output is an excursion: the volume velocity over 2π·f, so its
  // peak is taken over |V/D·H|²/f².
  bool pr = false;
};

struct FastPeaks {
  double systemPeak = 0.0;  // max over the grid of |S|² = |N/D·H|²
  double bandLow = 0.0;  // min of |S|² over the grid from the band start on (+∞ past the grid)
  double outputPeak = 0.0;     // max over the grid of |V/D·H|² (vented) or |V/D·H|²/f² (PR)
  double systemAt = 0.0;       // |S|² at the extra frequency
  double excursionAt = 0.0;    // |X/D·H|² at the extra frequency
  double check = 0.0;          // the sum of every value above and below: finite when all are
  double excursionPeak = 0.0;  // max over the grid of |X/D·H|²
};

// Up to kFastLanes systems; lanes beyond systems.size() are not written.
// bandLow is taken from the grid index bandStarts[lane] on (the whole grid
// without band starts).
void EvaluateFastPeaks(std::span<const FastSystem> systems, double extraFrequency,
                       std::span<FastPeaks> out, std::span<const size_t> bandStarts = {});

// The usable cut-off of a system's response on the grid (core::
// FindUsableCutOff on the system response's half-power function, with the
// equalizer where the system has one), as the fast evaluation finds it.
struct FastUsable {
  size_t first = 0;  // the band's start, core::UsableBandStart's, bit for bit
  // The cut-off on x = f/fS, core::FindUsableCutOff's to the last bit where
  // `settled`; a lane whose Newton passes left their bracket is not settled,
  // and its caller takes the scalar form (which halves the bracket).
  double x = 0.0;
  bool settled = false;
};

// The misc window's cut-offs (ComputeCutOffs) of up to kFastLanes systems
// at once, bit for bit: every lane runs the window's search with the same
// operations in the same order, and a lane that has settled keeps its value
// while the others go on; with `usable`, their usable cut-offs as well.
// Lanes beyond systems.size() are not written.
void EvaluateFastCutOffs(std::span<const FastSystem> systems, std::span<CutOffs> out,
                         std::span<FastUsable> usable = {});

}  // namespace vortamen
