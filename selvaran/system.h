// One band-pass woofer system: the driver, the rear chamber (closed, vented
// or with a passive radiator) with its losses, the active high-pass
// equalizer, the front chamber (a vent as a pipe, a vent as a lumped mass, a
// passive radiator, or none), the passive series equalizer with the source
// resistance, the connection of the chambers, and the eight acoustic elements
// derived from them.
//
// The record is also the unit of the session file: exactly 373 bytes, reals
// 64-bit little-endian, EqOrder 16-bit little-endian, no padding. It mixes
// units as stored: the rear chamber in litres and centimetres, the front
// chamber in SI units (m, m², m³); the data windows convert.
#pragma once
#include <cstddef>
#include <cstdint>

#include "box/derived.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/losses.h"
#include "core/passive_eq.h"

namespace selvaran {

// The rear chamber kinds, with the numbers `RearType` stores (the item order
// of the rear type menu).
enum class RearKind : uint8_t { Pr = 0, Vented = 1, Closed = 2 };

// The front chamber kinds, with the numbers `FrontType` stores. Code 3 is
// never written; None is a slot without a front chamber.
enum class FrontKind : uint8_t { Pr = 0, pVent = 1, Mvent = 2, None = 4 };

// The connection of the chambers, with the numbers `Connection` stores.
enum class ConnectionKind : uint8_t { Cascade = 0, Parallel = 1 };

// A loss Q at or above this value means "lossless" (shown as "∞").
inline constexpr double kLossless = core::kLossless;

// Plain data; DefaultSystem() gives the built-in values. The byte fields are
// kept exactly as stored (a damaged file may hold any code); RearOf, FrontOf,
// ConnectionOf and EqOrderOf give the values the program works with.
struct SystemSlot {
  core::DriverData driver;      // 0, 79 bytes: ID, RE, fS, VAS, QES, QMS, SD, PE, xmax
  double CMS = 0.0;             // 79: suspension compliance, m/N (derived, stored)
  double MMS = 0.0;             // 87: moving mass, kg (derived, stored)
  double RMS = 0.0;             // 95: mechanical resistance, kg/s (derived, stored)
  double Bl = 0.0;              // 103: force factor, T m (derived, stored)
  double Sns = 0.0;             // 111: sensitivity, dB (derived, stored)
  uint8_t RearType = 0;         // 119: see RearKind
  double QAS = 0.0;             // 120: rear absorption loss Q
  double QLS = 0.0;             // 128: rear leakage loss Q
  double QPS = 0.0;             // 136: rear vent or PR loss Q
  double VB = 0.0;              // 144: rear chamber volume, litres
  double fB = 0.0;              // 152: rear vent tuning, Hz
  double fP = 0.0;              // 160: rear PR resonance, Hz
  double VP = 0.0;              // 168: rear PR compliance volume, litres
  double SP = 0.0;              // 176: rear PR area, cm²
  double VD = 0.0;              // 184: rear vent diameter, cm
  core::EqualizerData eq;       // 192: EqOrder (16 bits), 194 Cr1 Hz, 202 Cr2 Hz, 210 Dmp
  uint8_t FrontType = 0;        // 218: see FrontKind
  double VLF = 0.0;             // 219: front vent length, m (derived from fBF)
  double VDF = 0.0;             // 227: front vent diameter, m
  double VBF = 0.0;             // 235: front chamber volume, m³
  double QAF = 0.0;             // 243: front lining Q, relative to fS
  double SPF = 0.0;             // 251: front PR area, m²
  double VPF = 0.0;             // 259: front PR compliance volume, m³
  double fPF = 0.0;             // 267: front PR resonance, Hz
  double QPF = 0.0;             // 275: front PR Q, relative to fS
  core::PassiveEqData passive;  // 283: PassiveType (byte), 284 L H, 292 C F, 300 Rs ohm
  uint8_t Connection = 0;       // 308: see ConnectionKind
  // 309 to 372: the acoustic elements, recomputed by RecomputeElements.
  double CAB = 0.0;  // 309: rear chamber compliance
  double RAB = 0.0;  // 317: rear absorption resistance
  double GAL = 0.0;  // 325: rear leakage conductance
  double RAP = 0.0;  // 333: rear vent or PR resistance
  double MAP = 0.0;  // 341: rear vent or PR mass
  double CAP = 0.0;  // 349: rear PR compliance
  double RAF = 0.0;  // 357: front lining resistance
  double CAF = 0.0;  // 365: front chamber compliance
};

inline constexpr size_t kSlotSize = 373;
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kSessionSize = kSlotSize * kSlotCount;  // 1492

// Byte offsets of the fields inside the 373-byte record.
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
inline constexpr size_t kCMS = 79;
inline constexpr size_t kMMS = 87;
inline constexpr size_t kRMS = 95;
inline constexpr size_t kBl = 103;
inline constexpr size_t kSns = 111;
inline constexpr size_t kRearType = 119;
inline constexpr size_t kQAS = 120;
inline constexpr size_t kQLS = 128;
inline constexpr size_t kQPS = 136;
inline constexpr size_t kVB = 144;
inline constexpr size_t kfB = 152;
inline constexpr size_t kfP = 160;
inline constexpr size_t kVP = 168;
inline constexpr size_t kSP = 176;
inline constexpr size_t kVD = 184;
inline constexpr size_t kEqOrder = 192;
inline constexpr size_t kCr1 = 194;
inline constexpr size_t kCr2 = 202;
inline constexpr size_t kDmp = 210;
inline constexpr size_t kFrontType = 218;
inline constexpr size_t kVLF = 219;
inline constexpr size_t kVDF = 227;
inline constexpr size_t kVBF = 235;
inline constexpr size_t kQAF = 243;
inline constexpr size_t kSPF = 251;
inline constexpr size_t kVPF = 259;
inline constexpr size_t kfPF = 267;
inline constexpr size_t kQPF = 275;
inline constexpr size_t kPassiveType = 283;
inline constexpr size_t kL = 284;
inline constexpr size_t kC = 292;
inline constexpr size_t kRs = 300;
inline constexpr size_t kConnection = 308;
inline constexpr size_t kCAB = 309;
inline constexpr size_t kRAB = 317;
inline constexpr size_t kGAL = 325;
inline constexpr size_t kRAP = 333;
inline constexpr size_t kMAP = 341;
inline constexpr size_t kCAP = 349;
inline constexpr size_t kRAF = 357;
inline constexpr size_t kCAF = 365;
}  // namespace slot_offset

// The built-in system used for all four slots when there is no session file:
// the default driver, a PR rear chamber, a pipe-vented front chamber, the
// third-order equalizer, no passive equalizer, Cascade. The stored derived
// driver values and the acoustic elements are placeholders replaced at load.
inline SystemSlot DefaultSystem() {
  SystemSlot s;
  s.driver = core::SelvaranDefaultDriver();
  s.CMS = 0.00042;
  s.MMS = 0.0379;
  s.RMS = 1.02;
  s.Bl = 11.96;
  s.Sns = 88.5;
  s.RearType = static_cast<uint8_t>(RearKind::Pr);
  s.QAS = 28.0;
  s.QLS = 14.0;
  s.QPS = 28.0;
  s.VB = 20.01;
  s.fB = 40.0;
  s.fP = 25.74;
  s.VP = 28.3;
  s.SP = 220.0;
  s.VD = 7.62;
  s.eq = core::EqualizerData{.EqOrder = 3, .Cr1 = 20.0, .Cr2 = 20.0, .Dmp = 1.414213562373095};
  s.FrontType = static_cast<uint8_t>(FrontKind::pVent);
  s.VLF = 0.2;
  s.VDF = 0.075;
  s.VBF = 0.0283;
  s.QAF = 14.0;
  s.SPF = 0.022;
  s.VPF = 0.0283;
  s.fPF = 20.0;
  s.QPF = 14.0;
  s.passive = core::PassiveEqData{core::kPassiveNone, 0.001, 0.0001, 0.0};
  s.Connection = static_cast<uint8_t>(ConnectionKind::Cascade);
  s.CAB = s.RAB = s.GAL = s.RAP = s.MAP = s.CAP = s.RAF = s.CAF = 1.0;
  return s;
}

// Stores the derived driver values the record keeps (CMS, MMS, RMS, Bl,
// Sns), as computed for its driver and the current air; a value that cannot
// be computed keeps the stored one (box::StoreDriverDerived).
inline void StoreDriverDerived(SystemSlot& s, const core::DriverDerived& d) {
  box::StoreDriverDerived(s, d);
}

// The rear kind the program works with: a stored code above 2 counts as the
// nearest valid one (Closed).
inline RearKind RearOf(const SystemSlot& s) {
  return s.RearType > 2 ? RearKind::Closed : static_cast<RearKind>(s.RearType);
}

// The front kind the program works with: codes other than 0, 1 and 2 are
// None.
inline FrontKind FrontOf(const SystemSlot& s) {
  return s.FrontType > 2 ? FrontKind::None : static_cast<FrontKind>(s.FrontType);
}

// The connection the program works with: a stored code above 1 counts as
// Parallel.
inline ConnectionKind ConnectionOf(const SystemSlot& s) {
  return s.Connection >= 1 ? ConnectionKind::Parallel : ConnectionKind::Cascade;
}

// The equalizer order the program works with: a stored order above 3 counts
// as 3.
inline unsigned EqOrderOf(const SystemSlot& s) {
  return s.eq.EqOrder > core::kMaxEqOrder ? core::kMaxEqOrder : s.eq.EqOrder;
}

}  // namespace selvaran
