// The small-signal model of a band-pass system as an analogous circuit: a
// 1 V source with the source resistance and the passive series equalizer,
// the voice-coil resistance, the motor, the driver's mechanical impedance and
// an acoustic load of a rear chamber (closed, vented or with a passive
// radiator, with absorption, leakage and outlet losses) and a front chamber
// (a lossless pipe vent, a lumped-mass vent, a passive radiator, or none).
// In Cascade the rear outlet and the leakage open into the front chamber, in
// Parallel to the outside.
//
// Pure functions on plain records. Data that divides by zero (a zero volume,
// tuning, compliance, mass, force factor or frequency) gives NaN or infinite
// results, never a crash; the number writer shows them blank and the pixel
// mapping clips them.
#pragma once
#include "core/air.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/lanes.h"
#include "core/passive_eq.h"
#include "selvaran/system.h"

namespace selvaran {

// The eight acoustic elements of `slot` from its data and the air, stored in
// the slot (CAB, RAB, GAL, RAP, MAP, CAP, RAF, CAF).
void RecomputeElements(SystemSlot& slot, const core::AirConditions& air);

// The working copy of one system and its per-system constants, set once by
// PrepareSystem and read by every SolveNetwork of that system.
struct PreparedSystem {
  SystemSlot slot;  // the working copy, with its stored elements
  RearKind rear = RearKind::Closed;
  FrontKind front = FrontKind::None;
  ConnectionKind connection = ConnectionKind::Cascade;
  double rho = 0.0;  // air density, kg/m³
  double c = 0.0;    // speed of sound, m/s
  double Sd = 0.0;   // cone area, m²
  core::MotorConstants motor;
  // The SPL at 1 m per unit of the box response k·jω·Uout (k the motor's
  // RE·MMS/(Bl·Sd)): ρ/(2π·k).
  double pressureScale = 0.0;
  core::SeriesElements series;  // passive equalizer and source resistance
  // Front passive radiator.
  double CAPF = 0.0, MAPF = 0.0, RAPF = 0.0;
  // Front vent: area, characteristic impedance of the pipe, its transit time
  // and its lumped acoustic mass.
  double SVF = 0.0, Z0 = 0.0, T = 0.0, MAF = 0.0;
  core::NormalisedEq eq;
  core::EqCoefficients eqPoly{};
};

PreparedSystem PrepareSystem(const SystemSlot& slot, const core::AirConditions& air);

// The five results at angular frequency w, per volt of source voltage.
template <class Complex>
struct BasicNetworkResult {
  Complex Uout;    // total output volume velocity, m³/s
  Complex Zin;     // impedance seen by the source, ohm
  Complex Ud;      // cone volume velocity, m³/s
  Complex Urear;   // rear vent or PR volume velocity
  Complex Ufront;  // front vent or PR volume velocity
};
using NetworkResult = BasicNetworkResult<core::ComplexValue>;

NetworkResult SolveNetwork(const PreparedSystem& p, double w);
// The same at two frequencies at once, each lane with the bits SolveNetwork
// gives at its frequency.
BasicNetworkResult<core::ComplexPack> SolveNetwork(const PreparedSystem& p, core::Pack w);

}  // namespace selvaran
