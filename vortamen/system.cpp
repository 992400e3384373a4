#include "vortamen/system.h"

#include <algorithm>

#include "box/slot_record.h"

namespace vortamen {

SystemSlot DefaultSystem() {
  SystemSlot s;
  s.driver = core::VortamenDefaultDriver();
  s.BoxType = static_cast<uint8_t>(BoxKind::PassiveRadiator);
  s.QAS = 28.0;
  s.QLS = 14.0;
  s.QPS = 28.0;
  s.VB = 20.01;
  s.fB = 40.0;
  s.fP = 25.74;
  s.VP = 28.3;
  s.PRArea = 220.0;
  s.VentDiameter = 7.62;
  s.eq = core::EqualizerData{.EqOrder = 0, .Cr1 = 20.0, .Cr2 = 20.0, .Dmp = 1.0};
  return s;
}

BoxKind KindOf(const SystemSlot& slot) {
  return slot.BoxType >= static_cast<uint8_t>(BoxKind::Closed) ? BoxKind::Closed
                                                               : static_cast<BoxKind>(slot.BoxType);
}

unsigned EqOrderOf(const SystemSlot& slot) {
  return std::min<unsigned>(slot.eq.EqOrder, core::kMaxEqOrder);
}

namespace {

// The record, field by field; the table checks at compile time that the
// fields follow one another and fill the 178 bytes.
constexpr box::RecordTable<SystemSlot, kSlotSize, 12> kRecord{{{
    box::Driver(slot_offset::kID, &SystemSlot::driver),
    box::Byte(slot_offset::kBoxType, &SystemSlot::BoxType),
    box::Real(slot_offset::kQAS, &SystemSlot::QAS),
    box::Real(slot_offset::kQLS, &SystemSlot::QLS),
    box::Real(slot_offset::kQPS, &SystemSlot::QPS),
    box::Real(slot_offset::kVB, &SystemSlot::VB),
    box::Real(slot_offset::kfB, &SystemSlot::fB),
    box::Real(slot_offset::kfP, &SystemSlot::fP),
    box::Real(slot_offset::kVP, &SystemSlot::VP),
    box::Real(slot_offset::kPRArea, &SystemSlot::PRArea),
    box::Real(slot_offset::kVentDiameter, &SystemSlot::VentDiameter),
    box::Eq(slot_offset::kEqOrder, &SystemSlot::eq),
}}};

}  // namespace

std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kRecord.Encode(slot);
}

SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSlotSize) return DefaultSystem();
  SystemSlot s;
  kRecord.Decode(bytes, s);
  return s;
}

}  // namespace vortamen
