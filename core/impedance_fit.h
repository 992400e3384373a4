// The electrical Thiele-Small parameters of a driver from its measured
// impedance in free air (or loaded by a mass, or in a closed box, which only
// moves the resonance): RE, fS, QMS, QES and the voice coil's rise above
// resonance.
//
// The model is the driver's impedance the box programs use in free air,
//   Z(f) = RE · (s² + (1/QES + 1/QMS)·s + 1) / (s² + s/QMS + 1) + Zcoil(f),
// s = j·f/fS, with Zcoil = jωLe (an inductance) or K·(jω)^n (a
// semi-inductance, 0 ≤ n ≤ 1, which follows the slower rise of a real voice
// coil). The coil keeps the fit honest above fS; the box models do not use it.
//
// The fit starts from the classic three-point reading (the peak gives fS and
// RE·r0, the two frequencies where |Z| is RE·√r0 give QMS, the lowest |Z|
// above the peak gives RE) and then fits every point from fS/8 to 8·fS by
// least squares (Levenberg-Marquardt) on the logarithm of |Z| and, when the
// measurement has one, the phase in radians, so 1 % of magnitude and 0.57°
// of phase weigh the same. Noise at single frequencies, which the three
// points alone read as the parameters, is averaged over the whole curve.
#pragma once
#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace core {

// A measured impedance: frequencies in Hz (increasing, above 0), |Z| in
// ohms and the phase in degrees (ignored without `hasPhase`).
struct ImpedanceCurve {
  std::span<const double> frequency;
  std::span<const double> magnitude;
  std::span<const double> phase;
  bool hasPhase = true;
};

enum class CoilModel {
  Inductance,      // jωLe
  SemiInductance,  // K·(jω)^n
};

struct ImpedanceFit {
  double RE = 0.0;  // ohm
  double fS = 0.0;  // Hz
  double QMS = 0.0;
  double QES = 0.0;
  // The coil: K·(jω)^n in ohm·s^n; with n = 1 (always for
  // CoilModel::Inductance) K is Le in henry.
  double K = 0.0;
  double n = 1.0;
  // The fit's RMS differences over the points fitted: of |Z| in percent of
  // the measured |Z|, and of the phase in degrees (0 without a phase).
  double magnitudeResidual = 0.0;
  double phaseResidual = 0.0;
  double from = 0.0, to = 0.0;  // the band fitted, Hz
  size_t points = 0;            // the measured points in it
  int iterations = 0;
};

// The model's impedance at f.
std::complex<double> FittedImpedance(const ImpedanceFit& fit, double f);

// Why a curve cannot be fitted; the text says so in a few words ("no
// resonance peak in range: ..."), for a line naming the file.
enum class FitRefusal { TooFewPoints, NoPeak, NoConvergence };
struct FitOutcome {
  std::optional<ImpedanceFit> fit;
  FitRefusal refusal = FitRefusal::NoConvergence;
  std::string reason;
};

// The fewest points the fit takes, in the whole curve and in the band fitted.
inline constexpr size_t kFitMinimumPoints = 12;
// A fit whose magnitude differs from the measurement by more than this (RMS,
// percent) has not found the curve: the data is not a driver's impedance.
inline constexpr double kFitLargestResidual = 20.0;

// Fits the curve. The spans must have the same length.
FitOutcome FitImpedance(const ImpedanceCurve& curve, CoilModel coil);

}  // namespace core
