// The slot record of selvaran as it stands in the session file: 373 bytes,
// field by field at fixed offsets, with the driver, the active equalizer and
// the passive equalizer (with the source resistance) as the shared sections.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "box/slot_record.h"
#include "selvaran/system.h"

namespace selvaran {

// clang-format off
inline constexpr box::RecordTable<SystemSlot, kSlotSize, 36> kRecord{{{
    box::Driver(slot_offset::kID, &SystemSlot::driver),
    box::Real(slot_offset::kCMS, &SystemSlot::CMS),
    box::Real(slot_offset::kMMS, &SystemSlot::MMS),
    box::Real(slot_offset::kRMS, &SystemSlot::RMS),
    box::Real(slot_offset::kBl, &SystemSlot::Bl),
    box::Real(slot_offset::kSns, &SystemSlot::Sns),
    box::Byte(slot_offset::kRearType, &SystemSlot::RearType),
    box::Real(slot_offset::kQAS, &SystemSlot::QAS),
    box::Real(slot_offset::kQLS, &SystemSlot::QLS),
    box::Real(slot_offset::kQPS, &SystemSlot::QPS),
    box::Real(slot_offset::kVB, &SystemSlot::VB),
    box::Real(slot_offset::kfB, &SystemSlot::fB),
    box::Real(slot_offset::kfP, &SystemSlot::fP),
    box::Real(slot_offset::kVP, &SystemSlot::VP),
    box::Real(slot_offset::kSP, &SystemSlot::SP),
    box::Real(slot_offset::kVD, &SystemSlot::VD),
    box::Eq(slot_offset::kEqOrder, &SystemSlot::eq),
    box::Byte(slot_offset::kFrontType, &SystemSlot::FrontType),
    box::Real(slot_offset::kVLF, &SystemSlot::VLF),
    box::Real(slot_offset::kVDF, &SystemSlot::VDF),
    box::Real(slot_offset::kVBF, &SystemSlot::VBF),
    box::Real(slot_offset::kQAF, &SystemSlot::QAF),
    box::Real(slot_offset::kSPF, &SystemSlot::SPF),
    box::Real(slot_offset::kVPF, &SystemSlot::VPF),
    box::Real(slot_offset::kfPF, &SystemSlot::fPF),
    box::Real(slot_offset::kQPF, &SystemSlot::QPF),
    box::PassiveEq(slot_offset::kPassiveType, &SystemSlot::passive, true),
    box::Byte(slot_offset::kConnection, &SystemSlot::Connection),
    box::Real(slot_offset::kCAB, &SystemSlot::CAB),
    box::Real(slot_offset::kRAB, &SystemSlot::RAB),
    box::Real(slot_offset::kGAL, &SystemSlot::GAL),
    box::Real(slot_offset::kRAP, &SystemSlot::RAP),
    box::Real(slot_offset::kMAP, &SystemSlot::MAP),
    box::Real(slot_offset::kCAP, &SystemSlot::CAP),
    box::Real(slot_offset::kRAF, &SystemSlot::RAF),
    box::Real(slot_offset::kCAF, &SystemSlot::CAF),
}}};
// clang-format on

// The exact 373 bytes of the record.
inline std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kRecord.Encode(slot);
}

// The record from its bytes, every field as stored (NaN, infinities and any
// type code included). Fewer than 373 bytes are not a record: the result is
// then DefaultSystem(). Bytes beyond 373 are ignored.
inline SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  SystemSlot slot = DefaultSystem();
  if (bytes.size() >= kSlotSize) kRecord.Decode(bytes, slot);
  return slot;
}

}  // namespace selvaran
