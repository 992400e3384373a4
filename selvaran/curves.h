// The curves of one band-pass system on the 65-point frequency grid: the
// eight quantities the plot maps to pixel rows on their scales (box, equalizer and combined
// response in magnitude and phase, and the input impedance) and the four
// per-volt values the large-signal graphs scale with the drive (SPL, cone
// excursion, rear and front outlet).
#pragma once
#include <array>
#include <span>

#include "box/common_curves.h"
#include "core/air.h"
#include "core/grid.h"
#include "selvaran/model.h"
#include "selvaran/system.h"

namespace selvaran {

// Index k belongs to core::FrequencyGrid()[k]. The common curves hold, with
// P = RE·MMS/(Bl·Sd)·jω·Uout the box response and E the active equalizer: 20·log10|P|
// and arg P; 20·log10|E| and arg E; 20·log10|P·E| and arg P·E; |Zin| and
// arg Zin (with Rs and the passive equalizer); the SPL at 1 m for 1 V with
// the equalizer; the cone excursion for 1 V.
struct SystemCurves : box::CommonCurves {
  // Rear outlet for 1 V: vent air speed in percent of the speed of sound,
  // PR excursion in mm, 0 for a Closed chamber.
  core::GridArray rearPerVolt{};
  // Front outlet for 1 V: vent air speed (pVent, Mvent) in percent of the
  // speed of sound, PR excursion in mm, 0 without a front chamber.
  core::GridArray frontPerVolt{};
};

// PrepareSystem on the slot (its stored derived values and elements), then
// SolveNetwork and the equalizer at every grid frequency. A driver whose
// entries leave the stored derived values undefined (box::
// StoredDerivedDefined) gives NaN for every curve but the equalizer's,
// whatever values the slot holds from before.
SystemCurves ComputeSystemCurves(const SystemSlot& slot, const core::AirConditions& air);

// The same at up to kGridPoints frequencies of one's own: index k belongs to
// frequencies[k]; the indices past the last frequency repeat its values
// (none at all without frequencies).
SystemCurves ComputeCurvesAt(const SystemSlot& slot, const core::AirConditions& air,
                             std::span<const double> frequencies);

// The curves a design search reads of a prepared system whose driver's
// entries give its derived values (box::StoredDerivedDefined): systemMag,
// excursionPerVolt, rearPerVolt and frontPerVolt on the grid, with the bits
// ComputeSystemCurves gives them; the other curves are left zero.
SystemCurves ComputeSearchCurves(const PreparedSystem& p);

// The SPL at 1 m and the cone excursion for 1 V of such a system at f Hz,
// one frequency at a time: the bits ComputeCurvesAt gives its splPerVolt and
// excursionPerVolt at f.
struct PerVolt {
  double spl, excursion;
};
PerVolt PerVoltAt(const PreparedSystem& p, double f);

// The combined level 20·log10|P·E| of a prepared system at f Hz, one
// frequency at a time: the bits ComputeCurvesAt gives its systemMag at f,
// for a driver whose entries give its derived values (box::
// StoredDerivedDefined; ComputeCurvesAt gives NaN for the others).
double SystemLevelAt(const PreparedSystem& p, double f);

}  // namespace selvaran
