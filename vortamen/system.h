// One loudspeaker system of the box program: the driver, the box with its
// losses, the vent or passive radiator, and the active high-pass equalizer.
// The record is also the unit of the session file: exactly 178 bytes, the
// members below in this order, every field little-endian, no padding
// (vortamen/fields.h).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/driver.h"
#include "core/equalizer.h"
#include "core/losses.h"

namespace vortamen {

// The box kinds, with the numbers the record stores in `BoxType`.
enum class BoxKind : uint8_t { PassiveRadiator = 0, Vented = 1, Closed = 2 };

using core::kLossless;

// Plain data; DefaultSystem() gives the built-in values.
struct SystemSlot {
  core::DriverData driver;
  // Kept exactly as read (a damaged file may hold a value above 2); KindOf()
  // gives the kind the program works with.
  uint8_t BoxType = 0;
  double QAS = 0.0;           // absorption loss Q
  double QLS = 0.0;           // leakage loss Q
  double QPS = 0.0;           // vent or PR loss Q
  double VB = 0.0;            // box volume, litres
  double fB = 0.0;            // box tuning, Hz (derived for a PR box)
  double fP = 0.0;            // PR resonance, Hz (derived otherwise)
  double VP = 0.0;            // PR compliance volume, litres
  double PRArea = 0.0;        // PR area, cm²
  double VentDiameter = 0.0;  // vent diameter, cm
  core::EqualizerData eq;
};

inline constexpr size_t kSlotSize = 178;
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kSessionSize = kSlotSize * kSlotCount;  // 712

// The built-in system used for every slot when there is no session file:
// the default driver in a passive-radiator box, no equalizer.
SystemSlot DefaultSystem();

// The box kind the program works with: a stored `BoxType` above 2 counts
// as the nearest valid one (closed); the record itself is not changed.
BoxKind KindOf(const SystemSlot& slot);

// The equalizer order the program works with: a stored order above 3 counts
// as 3; the record itself is not changed.
unsigned EqOrderOf(const SystemSlot& slot);

}  // namespace vortamen
