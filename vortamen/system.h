// One loudspeaker system of the box program: the driver, the box with its
// losses, the vent or passive radiator, and the active high-pass equalizer.
// The record is also the unit of the session file: exactly 178 bytes, every
// field little-endian at a fixed offset, no padding.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/driver.h"
#include "core/equalizer.h"
#include "core/losses.h"

namespace vortamen {

// The box kinds, with the numbers the record stores in `BoxType`.
enum class BoxKind : uint8_t { PassiveRadiator = 0, Vented = 1, Closed = 2 };

using core::kLossless;

// Plain data; DefaultSystem() gives the built-in values.
struct SystemSlot {
  core::DriverData driver;  // offset 0, 79 bytes
  // Offset 79. Kept exactly as read (a damaged file may hold a value above
  // 2); KindOf() gives the kind the program works with.
  uint8_t BoxType = 0;
  double QAS = 0.0;           // 80: absorption loss Q
  double QLS = 0.0;           // 88: leakage loss Q
  double QPS = 0.0;           // 96: vent or PR loss Q
  double VB = 0.0;            // 104: box volume, litres
  double fB = 0.0;            // 112: box tuning, Hz (derived for a PR box)
  double fP = 0.0;            // 120: PR resonance, Hz (derived otherwise)
  double VP = 0.0;            // 128: PR compliance volume, litres
  double PRArea = 0.0;        // 136: PR area, cm²
  double VentDiameter = 0.0;  // 144: vent diameter, cm
  core::EqualizerData eq;     // 152: EqOrder (16 bits), 154 Cr1, 162 Cr2, 170 Dmp
};

inline constexpr size_t kSlotSize = 178;
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kSessionSize = kSlotSize * kSlotCount;  // 712

// Byte offsets of the fields inside the 178-byte record.
namespace slot_offset {
inline constexpr size_t kID = 0;
inline constexpr size_t kRE = 15;
inline constexpr size_t kfS = 23;
inline constexpr size_t kVAS = 31;
inline constexpr size_t kQES = 39;
inline constexpr size_t kQMS = 47;
inline constexpr size_t kSD = 55;
inline constexpr size_t kPE = 63;
inline constexpr size_t kxmax = 71;
inline constexpr size_t kBoxType = 79;
inline constexpr size_t kQAS = 80;
inline constexpr size_t kQLS = 88;
inline constexpr size_t kQPS = 96;
inline constexpr size_t kVB = 104;
inline constexpr size_t kfB = 112;
inline constexpr size_t kfP = 120;
inline constexpr size_t kVP = 128;
inline constexpr size_t kPRArea = 136;
inline constexpr size_t kVentDiameter = 144;
inline constexpr size_t kEqOrder = 152;
inline constexpr size_t kCr1 = 154;
inline constexpr size_t kCr2 = 162;
inline constexpr size_t kDmp = 170;
}  // namespace slot_offset

// The built-in system used for every slot when there is no session file:
// the default driver in a passive-radiator box, no equalizer.
SystemSlot DefaultSystem();

// The box kind the program works with: a stored `BoxType` above 2 counts
// as the nearest valid one (closed); the record itself is not changed.
BoxKind KindOf(const SystemSlot& slot);

// The equalizer order the program works with: a stored order above 3 counts
// as 3; the record itself is not changed.
unsigned EqOrderOf(const SystemSlot& slot);

// The exact 178 bytes of the record.
std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot);

// The record from its 178 bytes. Reals are taken as stored (NaN and
// infinities included); the ID ends at its first NUL. Fewer than 178 bytes
// are not a record: the result is then DefaultSystem(). Bytes beyond 178
// are ignored.
SystemSlot DecodeSlot(std::span<const uint8_t> bytes);

}  // namespace vortamen
