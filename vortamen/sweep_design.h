// One design of a sweep: the base system with the swept box values of one
// combination, and the values its row reports.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "batch/args.h"
#include "box/sweep_space.h"
#include "core/air.h"
#include "vortamen/system.h"

namespace vortamen {

inline constexpr double kMaxSplFrequency = 40.0;  // Hz, the maximum SPL's by default

// What varies and what stays: the base system (driver, losses, equalizer,
// vent or PR, box type) and the swept fields (box/sweep_space.h). A value
// that is not swept keeps the base system's.
struct SweepPlan {
  box::DesignSpace<SystemSlot> space;
  core::AirConditions air;
  double watts = 0.0;               // the drive for the vent or PR output and the excursion
  double splAt = kMaxSplFrequency;  // the maximum SPL's frequency, Hz
  bool driverSwept = false;         // a driver field takes more than one value
  uint64_t Count() const { return space.Count(); }
  const SystemSlot& Base() const { return space.Base(); }
  // The system of combination `index`, prepared as the plot prepares it
  // (the box window's tuning rule).
  SystemSlot Design(uint64_t index) const;
};

// The values of a row. A value that is not a finite number has none (CSV:
// an empty field, JSON: null).
struct SweepRow {
  uint64_t index = 0;
  double VB = 0.0, fB = 0.0, fP = 0.0, VP = 0.0;
  double fC = 0.0;              // closed box resonance
  double f3B = 0.0, f3S = 0.0;  // the misc window's cut-offs (none for "Bad value")
  // The usable cut-off of the system response (box and equalizer): the
  // lowest frequency from which it stays at or above half power up to the top
  // of the plot's grid (core/usable_cutoff.h), the grid's lowest frequency
  // when it never falls below; none when it ends below half power.
  double usableF3 = 0.0;
  double dip = 0.0;         // the lowest level from the usable cut-off up, in dB below 0
  double ripple = 0.0;      // highest system level on the grid above 0 dB
  double output = 0.0;      // highest vent air speed (%c) or PR excursion (mm RMS) at the drive
  double maxSpl = 0.0;      // at splAt, the lower of the PE and xmax limits (box/max_spl.h)
  double ventLength = 0.0;  // cm
  double excursion = 0.0;   // highest cone excursion at the drive, mm peak (√2 × RMS)
  double volume = 0.0;      // the total volume, litres: VB
  // Empty for a design that is a box; otherwise why it is not, and the
  // computed values are left out.
  std::string_view note;
};

// The row from the exact model's curves (EvaluateSystem, EvaluateAt and the
// misc window's cut-offs).
SweepRow ExactRow(const SweepPlan& plan, uint64_t index);

// The rows of up to four combinations from the vectorised evaluation of
// their peaks, each falling back on the exact model where that evaluation
// gives a value it cannot vouch for.
void FastRows(const SweepPlan& plan, uint64_t first, std::span<SweepRow> rows);

}  // namespace vortamen
