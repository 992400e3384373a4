// The 259-byte record of a transmission-line system, as the session file
// holds it: one row per field, at its fixed offset.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "box/slot_record.h"
#include "morvelin/system.h"

namespace morvelin {

namespace so = slot_offset;
// clang-format off
inline constexpr box::RecordTable<SystemSlot, kSlotSize, 21> kSlotRecord{{{
    box::Driver(so::kID, &SystemSlot::driver),
    box::Real(so::kCMS, &SystemSlot::CMS),
    box::Real(so::kMMS, &SystemSlot::MMS),
    box::Real(so::kRMS, &SystemSlot::RMS),
    box::Real(so::kBl, &SystemSlot::Bl),
    box::Real(so::kSns, &SystemSlot::Sns),
    box::Byte(so::kLineEnd, &SystemSlot::LineEnd),
    box::Eq(so::kEqOrder, &SystemSlot::eq),
    box::PassiveEq(so::kPassiveType, &SystemSlot::passive, false),
    box::Real(so::kFiberDiameter, &SystemSlot::FiberDiameter),
    box::Real(so::krhof, &SystemSlot::rhof),
    box::Real(so::kDragA, &SystemSlot::DragA),
    box::Real(so::kDragExp, &SystemSlot::DragExp),
    box::Real(so::kLineLength, &SystemSlot::LineLength),
    box::Real(so::kPackingDensity, &SystemSlot::PackingDensity),
    box::Real(so::kFlare, &SystemSlot::Flare),
    box::Real(so::kCouplingVolume, &SystemSlot::CouplingVolume),
    box::Real(so::kS0, &SystemSlot::S0),
    box::Real(so::kcL, &SystemSlot::cL),
    box::Real(so::kPorosity, &SystemSlot::Porosity),
    box::Real(so::krhoL, &SystemSlot::rhoL),
}}};
// clang-format on

// The record's exact 259 bytes.
inline std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kSlotRecord.Encode(slot);
}

// The record from its bytes, every field as stored (NaN, infinities and
// out-of-range codes included). Fewer than 259 bytes are not a record: the
// result is then the default system. Bytes beyond 259 are ignored.
inline SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  SystemSlot s = kDefaultSystem;
  if (bytes.size() >= kSlotSize) kSlotRecord.Decode(bytes, s);
  return s;
}

}  // namespace morvelin
