// The driver's moving mass, compliance and VAS from a second measurement
// beside the free-air one: the resonance moved by a known mass on the cone,
// or by a closed box of known volume, or VAS known from elsewhere.
//
// - Added mass M: MMS = M / ((fS / fS')² − 1), fS' the loaded resonance.
// - Closed box VB: VAS = VB · (fC·QEC / (fS·QES) − 1), fC and QEC the
//   boxed resonance and electrical Q. fS·QES and fC·QEC are both
//   proportional to the stiffness the cone sees, whatever air load the box
//   adds to the mass, so their ratio is (CMS + CAB) / CAB exactly.
// - Known VAS: CMS from it.
// The rest follows as the driver window's derived values do: CMS = VAS /
// (ρ·c²·SD²) and MMS = 1 / (CMS·ωS²), in the program's air.
#pragma once
#include <optional>
#include <string>

#include "core/air.h"
#include "core/impedance_fit.h"

namespace core {

struct MassAndCompliance {
  double MMS = 0.0;  // kg
  double CMS = 0.0;  // m/N
  double VAS = 0.0;  // litre
};

// The values, or why the measurements cannot give them (one phrase: "the
// added mass did not lower the resonance").
struct MassOutcome {
  std::optional<MassAndCompliance> values;
  std::string reason;
};

// `freeAir` and `loaded` from FitImpedance; mass in grams, SD in cm², VB
// and VAS in litres.
MassOutcome FromAddedMass(const ImpedanceFit& freeAir, const ImpedanceFit& loaded, double grams,
                          double SD, const AirConditions& air);
MassOutcome FromClosedBox(const ImpedanceFit& freeAir, const ImpedanceFit& boxed, double VB,
                          double SD, const AirConditions& air);
MassOutcome FromKnownVas(const ImpedanceFit& freeAir, double VAS, double SD,
                         const AirConditions& air);

}  // namespace core
