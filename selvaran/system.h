// One band-pass woofer system: the driver, the rear chamber (closed, vented
// or with a passive radiator) with its losses, the active high-pass
// equalizer, the front chamber (a vent as a pipe, a vent as a lumped mass, a
// passive radiator, or none), the passive series equalizer with the source
// resistance, the connection of the chambers, and the eight acoustic elements
// derived from them.
//
// The record is also the unit of the session file: exactly 373 bytes, the
// members below in this order, reals 64-bit little-endian, EqOrder 16-bit
// little-endian, no padding (selvaran/fields.h). It mixes units as stored:
// the rear chamber in litres and centimetres, the front chamber in SI units
// (m, m², m³); the data windows convert.
#pragma once
#include <cstddef>
#include <cstdint>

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
  core::DriverData driver;
  double CMS = 0.0;             // suspension compliance, m/N (derived, stored)
  double MMS = 0.0;             // moving mass, kg (derived, stored)
  double RMS = 0.0;             // mechanical resistance, kg/s (derived, stored)
  double Bl = 0.0;              // force factor, T m (derived, stored)
  double Sns = 0.0;             // sensitivity, dB (derived, stored)
  uint8_t RearType = 0;         // see RearKind
  double QAS = 0.0;             // rear absorption loss Q
  double QLS = 0.0;             // rear leakage loss Q
  double QPS = 0.0;             // rear vent or PR loss Q
  double VB = 0.0;              // rear chamber volume, litres
  double fB = 0.0;              // rear vent tuning, Hz
  double fP = 0.0;              // rear PR resonance, Hz
  double VP = 0.0;              // rear PR compliance volume, litres
  double SP = 0.0;              // rear PR area, cm²
  double VD = 0.0;              // rear vent diameter, cm
  core::EqualizerData eq;       // Cr1 and Cr2 in Hz
  uint8_t FrontType = 0;        // see FrontKind
  double VLF = 0.0;             // front vent length, m (derived from fBF)
  double VDF = 0.0;             // front vent diameter, m
  double VBF = 0.0;             // front chamber volume, m³
  double QAF = 0.0;             // front lining Q, relative to fS
  double SPF = 0.0;             // front PR area, m²
  double VPF = 0.0;             // front PR compliance volume, m³
  double fPF = 0.0;             // front PR resonance, Hz
  double QPF = 0.0;             // front PR Q, relative to fS
  core::PassiveEqData passive;  // L in H, C in F, Rs in ohm
  uint8_t Connection = 0;       // see ConnectionKind
  // The acoustic elements, recomputed by RecomputeElements.
  double CAB = 0.0;  // rear chamber compliance
  double RAB = 0.0;  // rear absorption resistance
  double GAL = 0.0;  // rear leakage conductance
  double RAP = 0.0;  // rear vent or PR resistance
  double MAP = 0.0;  // rear vent or PR mass
  double CAP = 0.0;  // rear PR compliance
  double RAF = 0.0;  // front lining resistance
  double CAF = 0.0;  // front chamber compliance
};

inline constexpr size_t kSlotSize = 373;
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kSessionSize = kSlotSize * kSlotCount;  // 1492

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

// A closed rear chamber is always in Cascade: the connection the program
// keeps for it whenever the chambers change.
inline void KeepClosedRearInCascade(SystemSlot& s) {
  if (RearOf(s) == RearKind::Closed) s.Connection = static_cast<uint8_t>(ConnectionKind::Cascade);
}

// The equalizer order the program works with: a stored order above 3 counts
// as 3.
inline unsigned EqOrderOf(const SystemSlot& s) {
  return s.eq.EqOrder > core::kMaxEqOrder ? core::kMaxEqOrder : s.eq.EqOrder;
}

}  // namespace selvaran
