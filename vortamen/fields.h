// The fields of vortamen's system record, one row each in the record's
// order: the table the session file's 178 bytes, the data windows and the
// export's inputs come from.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/field_table.h"
#include "box/losses_window.h"
#include "vortamen/help_texts.h"
#include "vortamen/system.h"

namespace vortamen {

// This program's own data windows.
enum Window : int { kBoxWindow = box::kFirstOwnWindow, kVentOrPRWindow };

inline bool IsPr(const SystemSlot& s) {
  return KindOf(s) == BoxKind::PassiveRadiator;
}
inline bool IsVented(const SystemSlot& s) {
  return KindOf(s) == BoxKind::Vented;
}
inline bool IsNotClosed(const SystemSlot& s) {
  return KindOf(s) != BoxKind::Closed;
}
inline std::span<const tui::Topic> BoxTopicsOf(const SystemSlot& s) {
  return BoxTopics(static_cast<int>(KindOf(s)));
}
inline std::span<const tui::Topic> LossesTopicsOf(const SystemSlot& s) {
  return LossesTopics(KindOf(s) == BoxKind::Closed);
}

using S = SystemSlot;
// clang-format off
inline constexpr auto kFields = box::MakeFieldTable<S, kSlotSize>(box::Join(
    box::Section<&S::driver, box::kDriverFields>(),
    std::array{
        box::Chosen<&S::BoxType>("BoxType", "0 PR, 1 vented, 2 closed", 0, 2),
        box::LossRow<&S::QAS>("QAS", 1).Help(&LossesTopicsOf),
        box::LossRow<&S::QLS>("QLS", 2).Help(&LossesTopicsOf),
        box::LossRow<&S::QPS>("QPS", 3).Help(&LossesTopicsOf).When(&IsNotClosed),
        //                            name           unit   window          col row dec wid
        box::Entered<&S::VB>          ("VB",           "l",   kBoxWindow,     5,  1,  2,  6).Help(&BoxTopicsOf),
        box::Entered<&S::fB>          ("fB",           "Hz",  kBoxWindow,     5,  2,  2,  6).Help(&BoxTopicsOf).When(&IsVented),
        box::Entered<&S::fP>          ("fP",           "Hz",  kBoxWindow,     5,  2,  2,  6).Help(&BoxTopicsOf).When(&IsPr),
        box::Entered<&S::VP>          ("VP",           "l",   kBoxWindow,     5,  3,  2,  6).Help(&BoxTopicsOf).When(&IsPr),
        box::Entered<&S::PRArea>      ("PRArea",       "cm2", kVentOrPRWindow, 0, 2,  1,  5).When(&IsPr),
        box::Entered<&S::VentDiameter>("VentDiameter", "cm",  kVentOrPRWindow, 0, 2,  2,  5).When(&IsVented),
    },
    box::Section<&S::eq, box::kEqFields>()));
// clang-format on
static_assert(kFields.kSize * kSlotCount == kSessionSize);

// The exact 178 bytes of the record.
inline std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kFields.Encode(slot);
}

// The record from its 178 bytes. Reals are taken as stored (NaN and
// infinities included); the ID ends at its first NUL. Fewer than 178 bytes
// are not a record: the result is then DefaultSystem(). Bytes beyond 178
// are ignored.
inline SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  return kFields.DecodeOr(bytes, DefaultSystem());
}

}  // namespace vortamen
