// One transmission-line system: the driver with its stored derived values,
// the active and passive equalizers, the fibre filling and the line. The
// record is also the unit of the session file: exactly 259 bytes, every field
// little-endian, no padding (morvelin/fields.h). The members below are in
// record order; the comment of each gives its stored unit.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/driver.h"
#include "core/equalizer.h"
#include "core/passive_eq.h"

namespace morvelin {

// Plain data; kDefaultSystem holds the built-in values.
struct SystemSlot {
  core::DriverData driver;
  // Derived driver values, stored by the driver window and used by the model
  // as they stand (never recomputed from the driver data there).
  double CMS = 0.0;  // suspension compliance, m/N
  double MMS = 0.0;  // moving mass, kg
  double RMS = 0.0;  // mechanical resistance, kg/s
  double Bl = 0.0;   // force factor, T·m
  double Sns = 0.0;  // sensitivity at 1 W, 1 m, dB
  // Line-exit flag, 1 = open. Every record the program creates holds 1;
  // nothing reads or changes it.
  uint8_t LineEnd = 1;
  // EqOrder kept as stored (see EqOrderOf); Cr1 and Cr2 in Hz.
  core::EqualizerData eq;
  // PassiveType kept as stored (see PassiveTypeOf), L in H, C in F. Rs is
  // not part of this record: it stays 0, is neither read nor written, and
  // the program has no source resistance.
  core::PassiveEqData passive;
  double FiberDiameter = 0.0;   // diameter of one fibre, m (shown in mm)
  double rhof = 0.0;            // density of the fibre material, kg/m³
  double DragA = 0.0;           // constant A of the fibre-drag model
  double DragExp = 0.0;         // exponent n of the fibre-drag model
  double LineLength = 0.0;      // line length, m
  double PackingDensity = 0.0;  // mass of filling per line volume, kg/m³
  double Flare = 0.0;           // area at the driver end / area at the exit
  double CouplingVolume = 0.0;  // volume behind the driver, m³ (shown in litres)
  double S0 = 0.0;              // line area at the driver end, m² (shown in cm²)
  double cL = 0.0;              // speed of sound in the filled line, m/s
  double Porosity = 0.0;        // fraction of the line volume open to the air
  double rhoL = 0.0;            // derived in-line air density, kg/m³
};

inline constexpr size_t kSlotSize = 259;
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kSessionSize = kSlotSize * kSlotCount;  // 1036

// The built-in system used for every slot when there is no session file. Its
// stored derived values (CMS to Sns, rhoL 1.18) are fixed numbers of the
// record, not results of the formulas; they are replaced as soon as the
// system is displayed.
inline constexpr SystemSlot kDefaultSystem{
    .driver = {.ID = {'D', 'e', 'f', 'a', 'u', 'l', 't'},
               .RE = 5.27,
               .fS = 35.5,
               .VAS = 52.1,
               .QES = 0.54,
               .QMS = 2.1,
               .SD = 210.0,
               .PE = 100.0,
               .xmax = 4.0},
    .CMS = 0.00085,
    .MMS = 0.0238,
    .RMS = 2.53,
    .Bl = 7.2,
    .Sns = 88.3,
    .LineEnd = 1,
    .eq = {.EqOrder = 0, .Cr1 = 20.0, .Cr2 = 20.0, .Dmp = 1.414213562373095},
    .passive = {.PassiveType = core::kPassiveNone, .L = 0.001, .C = 0.0001, .Rs = 0.0},
    .FiberDiameter = 0.0000225,
    .rhof = 900.0,
    .DragA = 27.0,
    .DragExp = 1.4,
    .LineLength = 1.2,
    .PackingDensity = 8.0,
    .Flare = 1.0,
    .CouplingVolume = 0.0,
    .S0 = 0.022,
    .cL = 300.0,
    .Porosity = 1.0,
    .rhoL = 1.18,
};

// The equalizer order the program works with: a stored order above 3 counts
// as 3; the record itself is not changed.
inline unsigned EqOrderOf(const SystemSlot& slot) {
  return std::min<unsigned>(slot.eq.EqOrder, core::kMaxEqOrder);
}

// The passive equalizer type the program works with: a stored type above
// Both counts as Both; the record itself is not changed.
inline uint8_t PassiveTypeOf(const SystemSlot& slot) {
  return core::EffectivePassiveType(slot.passive.PassiveType);
}

}  // namespace morvelin
