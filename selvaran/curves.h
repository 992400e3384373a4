// The curves of one band-pass system on the 65-point frequency grid: the
// eight quantities the plot maps to pixel rows on their scales (box, equalizer and combined
// response in magnitude and phase, and the input impedance) and the four
// per-volt values the large-signal graphs scale with the drive (SPL, cone
// excursion, rear and front outlet).
#pragma once
#include <array>

#include "core/air.h"
#include "core/grid.h"
#include "selvaran/system.h"

namespace selvaran {

// Index k belongs to core::FrequencyGrid()[k].
struct SystemCurves {
  core::GridArray boxMag{};            // 20·log10|P|, dB; P = k6·jω·Uout
  core::GridArray boxPhase{};          // arg P, degrees
  core::GridArray eqMag{};             // 20·log10|E|, dB (0 for order 0)
  core::GridArray eqPhase{};           // arg E, degrees
  core::GridArray bothMag{};           // 20·log10|P·E|, dB
  core::GridArray bothPhase{};         // arg P·E, degrees
  core::GridArray zinMag{};            // |Zin|, ohm (with Rs and the passive equalizer)
  core::GridArray zinPhase{};          // arg Zin, degrees
  core::GridArray splPerVolt{};        // SPL at 1 m for 1 V with the equalizer, dB re 20 µPa
  core::GridArray excursionPerVolt{};  // cone excursion for 1 V, mm
  // Rear outlet for 1 V: vent air speed in percent of the speed of sound,
  // PR excursion in mm, 0 for a Closed chamber.
  core::GridArray rearPerVolt{};
  // Front outlet for 1 V: vent air speed (pVent, Mvent) in percent of the
  // speed of sound, PR excursion in mm, 0 without a front chamber.
  core::GridArray frontPerVolt{};
};

// PrepareSystem on the slot (its stored derived values and elements), then
// SolveNetwork and the equalizer at every grid frequency.
SystemCurves ComputeSystemCurves(const SystemSlot& slot, const core::AirConditions& air);

}  // namespace selvaran
