// The small-signal model of a closed, vented or passive-radiator box with
// absorption, leakage and vent/PR losses and an optional active high-pass
// equalizer. Every transfer function is a ratio of real polynomials in the
// normalised complex frequency s = j·f/fS; the polynomials are built once
// per system and evaluated on the 65-point frequency grid.
//
// Pure functions on plain records: nothing is kept between calls and nothing
// is drawn. Data that makes a denominator zero (QES 0, VB 0, fS 0 ...) gives
// NaN or infinite values in the results, never a crash.
#pragma once
#include <array>
#include <cstddef>
#include <numbers>
#include <span>

#include "box/common_curves.h"
#include "core/air.h"
#include "core/grid.h"
#include "vortamen/system.h"

namespace vortamen {

// All polynomials highest power first, as core::PolyAtJw takes them.
struct ResponsePolynomials {
  std::array<double, 6> D{};  // denominator of every box transfer function (uses 1/QTS)
  std::array<double, 6>
      DM{};  // D with the electrical damping removed (1/QMS): impedance denominator
  std::array<double, 6> N{};  // numerator of the box pressure response, N = s³·N′
  std::array<double, 4> E{};  // equalizer denominator (s + a)(s² + d·b·s + b²)
  std::array<double, 4> X{};  // numerator of the cone excursion
  std::array<double, 4> V{};  // numerator of the vent or PR volume velocity
};

// The dimensionless inputs of the polynomials, exposed for the misc window
// and for tests.
struct BoxRatios {
  double alpha = 0.0;  // VAS / VB
  double h = 0.0;      // fB / fS (0 for a closed box)
  double delta = 0.0;  // VB / VP (PR box only, else 0)
  double A = 0.0;      // 1/QAS, 0 when lossless
  double L = 0.0;      // 1/QLS, 0 when lossless
  double P = 0.0;      // 1/QPS, 0 when lossless or for a closed box
  double T = 0.0;      // 1/QES + 1/QMS
  double M = 0.0;      // 1/QMS
  double a = 0.0;      // first-order equalizer corner / fS
  double b = 0.0;      // second-order equalizer corner / fS
  double d = 0.0;      // second-order equalizer damping
};

BoxRatios ComputeRatios(const SystemSlot& slot);
ResponsePolynomials BuildPolynomials(const SystemSlot& slot);

// The 65-point frequency grid of the box programs.
using core::FrequencyGrid;
using core::GridArray;
using core::kGridPoints;

// The computed curves of one system, as values (the plot driver turns them
// into pixel rows): the common curves, and the vent or PR curve.
struct SystemCurves : box::CommonCurves {
  // Vented box: vent air speed for 1 V in percent of the speed of sound.
  // PR box: PR excursion for 1 V in mm, the displacement of a piston of
  // area PRArea carrying the PR volume velocity. Closed box: not filled
  // (all zero) and hasVentOrPR is false.
  GridArray ventOrPRPerVolt{};
  bool hasVentOrPR = false;
};

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The vent's area in m² from its diameter in cm.
inline double VentArea(const SystemSlot& slot) {
  return std::numbers::pi * (slot.VentDiameter * slot.VentDiameter) / 40000.0;
}
// The air speed in percent of the speed of sound c of the volume velocity U
// (m³/s) through a vent of `area` m², at one point or in every lane of a
// pack (core/lanes.h).
template <class R>
R VentAirSpeedPercent(R U, double area, double c) {
  return 100.0 * U / area / c;
}
// The excursion in mm of a passive radiator of `area` cm² that carries the
// volume velocity U at frequency f. A caller with U/f already passes f = 1,
// which changes no bit: 2π·1 is 2π exactly.
template <class R>
R PrExcursionMm(R U, R f, double area) {
  return 1000.0 * U / (kTwoPi * f * area / 10000.0);
}

// Evaluates the system on the grid with the per-volt constants of its own
// driver under the given air conditions. The equalizer shapes everything
// except the impedance.
SystemCurves EvaluateSystem(const SystemSlot& slot, const core::AirConditions& air);

// The same evaluation at up to 65 frequencies of the caller's (the export's
// own grids), in the curves' first entries; EvaluateSystem is this on the
// grid, so the two give the same bits at the same frequency.
SystemCurves EvaluateAt(const SystemSlot& slot, const core::AirConditions& air,
                        std::span<const double> frequencies);

// EvaluateAt's systemPhase alone, the same bits, without the other curves
// (the export's group delay needs the phase at two more frequencies for
// every one it writes).
GridArray SystemPhaseAt(const SystemSlot& slot, std::span<const double> frequencies);

}  // namespace vortamen
