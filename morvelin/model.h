// The acoustic model of a transmission-line system: a driver with an
// optional passive series equalizer, a coupling volume behind the cone and an
// exponentially tapered line filled with fibre, open at its far end. The
// fibres are dragged along by the line air, so the line air's effective
// density depends on frequency.
//
// Pure functions on plain records: SetupLineModel turns a slot into the
// model's constants, SystemResponse evaluates the four transfer quantities at
// one angular frequency, ComputeSystemCurves fills the curves of one system
// on the frequency grid. Entries outside the domain of the arithmetic (a
// zero cL, porosity, S0, line length, fibre diameter or fibre density, a
// flare not above zero, stored values that are not finite, driver entries
// that leave the derived values undefined) make the model invalid: its
// responses and curves are then NaN, which the graphs clip.
#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "core/air.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/grid.h"
#include "core/passive_eq.h"
#include "morvelin/system.h"

namespace morvelin {

// 2π as the model takes it.
inline constexpr double kTwoPi = 6.283185307179585;

// The constants of one system, computed once before its curves.
struct LineModel {
  double lambda = 0.0;  // fibre drag coefficient (the lambda line)
  double tau = 0.0;     // fibre relaxation time, s
  double delta = 0.0;   // mass ratio 1 + ρp/ρL
  double sqrtF = 0.0;   // square root of the flare
  double ZL = 0.0;      // line stiffness factor ρL·cL²·√F / S0
  double m = 0.0;       // flare constant −ln(F) / (2L)
  core::ComplexValue m2{};
  double Sd = 0.0;  // piston area, m²
  core::MotorConstants motor{};
  core::SeriesElements series{};  // Le (as Ls) and Ke (as Es); no source resistance
  unsigned eqOrder = 0;           // 0 to 3
  core::EqCoefficients eq{};
  // The slot's and the air's values the response uses.
  double fS = 0.0;
  double RMS = 0.0, MMS = 0.0, CMS = 0.0;
  double L = 0.0;   // line length
  double F = 0.0;   // flare
  double Vc = 0.0;  // coupling volume, m³
  double S0 = 0.0;
  double cL = 0.0;
  double rho = 0.0;  // ambient air density
  double c = 0.0;    // ambient speed of sound
  // False when a constant is not a finite number: every response is NaN.
  bool valid = false;
};

LineModel SetupLineModel(const SystemSlot& slot, const core::AirConditions& air);

// The line seen from the driver end at angular frequency w, per unit exit
// volume velocity with the exit open.
struct LineTerms {
  core::ComplexValue K{};      // fibre factor −(ω/cL)²·(δ + jωτ)/(1 + jωτ)
  core::ComplexValue Gamma{};  // propagation constant √(m² + K)
  core::ComplexValue X{};      // pressure at the driver end
  core::ComplexValue Y{};      // volume velocity at the driver end
  core::ComplexValue W{};      // cone volume velocity (Y and the coupling volume)
};

LineTerms ComputeLineTerms(const LineModel& model, double w);

// The four transfer quantities per volt of drive.
struct LineResponse {
  core::ComplexValue U{};        // net volume velocity (cone minus exit)
  core::ComplexValue Zin{};      // voice-coil impedance with the series equalizer
  core::ComplexValue Uc{};       // cone volume velocity
  core::ComplexValue UeMinus{};  // exit volume velocity with reversed sign
};

LineResponse SystemResponse(const LineModel& model, double w);

// 20·log10|z|; the most negative finite real when |z| is zero.
double DecibelOf(core::ComplexValue z);
// The angle of z in degrees.
double PhaseOf(core::ComplexValue z);

// One value at each frequency of the grid.
using CurveValues = core::GridArray;

// The index of each curve in SystemCurves::values, in the order of the
// pixel curves (magnitudes on the level scale, phases on the phase scale, the
// impedance magnitude on the impedance scale).
enum CurveIndex : size_t {
  kLineMag = 0,
  kLinePhase = 1,
  kEqMag = 2,
  kEqPhase = 3,
  kTotalMag = 4,
  kTotalPhase = 5,
  kImpedanceMag = 6,
  kImpedancePhase = 7,
  kPixelCurveCount = 8,
};

// The curves of one system at the grid frequencies, before conversion to
// pixel rows: the eight quantities of the pixel curves (dB, degrees, ohms)
// and the three values for one volt of drive.
struct SystemCurves {
  std::array<CurveValues, kPixelCurveCount> values{};
  CurveValues splPerVolt{};        // SPL at 1 m, dB re 20 µPa
  CurveValues excursionPerVolt{};  // cone excursion, mm
  CurveValues exitSpeedPerVolt{};  // air speed at the line exit, percent of cL
};

// The curves at the frequencies of core::FrequencyGrid().
SystemCurves ComputeSystemCurves(const LineModel& model);

// The same at up to kGridPoints frequencies of one's own: index k belongs to
// frequencies[k]; the indices past the last frequency repeat its values
// (none at all without frequencies).
SystemCurves ComputeCurvesAt(const LineModel& model, std::span<const double> frequencies);

// The curves a design search reads: values[kTotalMag], excursionPerVolt and
// exitSpeedPerVolt on the grid, with the bits ComputeSystemCurves gives
// them; the other curves are left zero.
SystemCurves ComputeSearchCurves(const LineModel& model);

// The SPL at 1 m and the cone excursion for 1 V at f Hz, one frequency at a
// time: the bits ComputeCurvesAt gives its splPerVolt and excursionPerVolt
// at f.
struct PerVolt {
  double spl, excursion;
};
PerVolt PerVoltAt(const LineModel& model, double f);

// The total level DecibelOf(H·Heq) at f Hz, one frequency at a time: the
// bits ComputeCurvesAt gives its values[kTotalMag] at f.
double SystemLevelAt(const LineModel& model, double f);

}  // namespace morvelin
