// The fields of selvaran's system record, one row each in the record's
// order: the table the session file's 373 bytes, the chamber windows and
// the export's inputs come from. The rear chamber is stored in litres and
// centimetres, the front chamber in SI units (m, m², m³); the front box
// window shows it in litres, cm² and cm, and the vent by its tuning fBF.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "box/derived.h"
#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/field_table.h"
#include "box/losses_window.h"
#include "box/passive_eq_windows.h"
#include "selvaran/help_texts.h"
#include "selvaran/misc_calc.h"
#include "selvaran/system.h"

namespace selvaran {

// This program's own data windows.
enum Window : int { kRearBoxWindow = box::kFirstOwnWindow, kFrontBoxWindow };

inline bool RearIsPr(const SystemSlot& s) {
  return RearOf(s) == RearKind::Pr;
}
inline bool RearIsVented(const SystemSlot& s) {
  return RearOf(s) == RearKind::Vented;
}
inline bool RearIsNotClosed(const SystemSlot& s) {
  return RearOf(s) != RearKind::Closed;
}
inline bool HasFront(const SystemSlot& s) {
  return FrontOf(s) != FrontKind::None;
}
inline bool FrontIsPr(const SystemSlot& s) {
  return FrontOf(s) == FrontKind::Pr;
}
inline bool FrontIsVent(const SystemSlot& s) {
  return FrontOf(s) == FrontKind::pVent || FrontOf(s) == FrontKind::Mvent;
}
// The connection of the chambers is a choice for a rear vent or PR with a
// front chamber only.
inline bool HasConnection(const SystemSlot& s) {
  return RearIsNotClosed(s) && HasFront(s);
}
inline std::span<const tui::Topic> RearLossesTopicsOf(const SystemSlot& s) {
  return RearLossesTopics(RearOf(s) == RearKind::Closed);
}
inline std::span<const tui::Topic> RearBoxTopicsOf(const SystemSlot& s) {
  return RearBoxTopics(static_cast<int>(RearOf(s)));
}
inline std::span<const tui::Topic> FrontBoxTopicsOf(const SystemSlot& s) {
  return FrontBoxTopics(FrontIsPr(s));
}

// The front vent is shown by the tuning fBF its length gives and stored as
// the length that gives the entered tuning with the window's volume and
// diameter; a length that cannot be computed (a zero volume or tuning)
// keeps the stored one, so putting the input right brings the tuning back.
inline double ShownFrontTuning(const SystemSlot& s, const core::AirConditions& air) {
  return FrontVentTuning(s, air.SoundSpeed);
}
inline void StoreFrontTuning(SystemSlot& s, double fBF, const core::AirConditions& air) {
  box::StoreIfFinite(s.VLF, FrontVentLengthFor(fBF, s.VBF, s.VDF, air.SoundSpeed).VLF);
}

using S = SystemSlot;
// clang-format off
inline constexpr auto kFields = box::MakeFieldTable<S, kSlotSize>(box::Join(
    box::Section<&S::driver, box::kDriverFields>(), box::StoredDriverFields<S>(),
    std::array{
        box::Chosen<&S::RearType>("RearType", "0 PR, 1 vented, 2 closed", 0, 2),
        box::LossRow<&S::QAS>("QAS", 1).Help(&RearLossesTopicsOf),
        box::LossRow<&S::QLS>("QLS", 2).Help(&RearLossesTopicsOf),
        box::LossRow<&S::QPS>("QPS", 3).Help(&RearLossesTopicsOf).When(&RearIsNotClosed),
        //                  name   unit   window          col row dec wid factor
        box::Entered<&S::VB>("VB", "l",   kRearBoxWindow,  5, 1,  2,  6).Help(&RearBoxTopicsOf),
        box::Entered<&S::fB>("fB", "Hz",  kRearBoxWindow,  5, 2,  2,  6).Help(&RearBoxTopicsOf).When(&RearIsVented),
        box::Entered<&S::fP>("fP", "Hz",  kRearBoxWindow,  5, 2,  2,  6).Help(&RearBoxTopicsOf).When(&RearIsPr),
        box::Entered<&S::VP>("VP", "l",   kRearBoxWindow,  5, 3,  2,  6).Help(&RearBoxTopicsOf).When(&RearIsPr),
        box::Entered<&S::SP>("SP", "cm2", kRearBoxWindow,  5, 4,  1,  5).Help(&RearBoxTopicsOf).When(&RearIsPr),
        box::Entered<&S::VD>("VD", "cm",  kRearBoxWindow,  5, 3,  2,  6).Help(&RearBoxTopicsOf).When(&RearIsVented),
    },
    box::Section<&S::eq, box::kEqFields>(),
    std::array{
        box::Chosen<&S::FrontType>("FrontType", "0 PR, 1 pVent, 2 Mvent, 4 none", 0, 4, 0b10111),
        box::Entered<&S::VLF>("VLF", "m",  kFrontBoxWindow, 6, 3,  2,  6).ShownAs("fBF", "Hz")
            .Rule(&ShownFrontTuning, &StoreFrontTuning).Help(&FrontBoxTopicsOf).When(&FrontIsVent),
        box::Entered<&S::VDF>("VDF", "cm",  kFrontBoxWindow, 6, 4,  1,  6, 100.0).Help(&FrontBoxTopicsOf).When(&FrontIsVent),
        box::Entered<&S::VBF>("VBF", "l",   kFrontBoxWindow, 6, 1,  2,  6, 1000.0).Help(&FrontBoxTopicsOf).When(&HasFront),
        box::Entered<&S::QAF>("QAF", "",    kFrontBoxWindow, 6, 2,  1,  6).Help(&FrontBoxTopicsOf).When(&HasFront),
        box::Entered<&S::SPF>("SPF", "cm2", kFrontBoxWindow, 6, 4,  1,  5, 10000.0).Help(&FrontBoxTopicsOf).When(&FrontIsPr),
        box::Entered<&S::VPF>("VPF", "l",   kFrontBoxWindow, 6, 5,  2,  6, 1000.0).Help(&FrontBoxTopicsOf).When(&FrontIsPr),
        box::Entered<&S::fPF>("fPF", "Hz",  kFrontBoxWindow, 6, 3,  2,  6).Help(&FrontBoxTopicsOf).When(&FrontIsPr),
        box::Entered<&S::QPF>("QPF", "",    kFrontBoxWindow, 6, 6,  1,  6).Help(&FrontBoxTopicsOf).When(&FrontIsPr),
    },
    box::Section<&S::passive, box::kPassiveFields>(),
    box::Section<&S::passive, box::kSourceResistanceFields>(),
    std::array{
        box::Chosen<&S::Connection>("Connection", "0 cascade, 1 parallel", 0, 1),
        // The acoustic elements, recomputed by RecomputeElements.
        box::Derived<&S::CAB>("CAB"),
        box::Derived<&S::RAB>("RAB"),
        box::Derived<&S::GAL>("GAL"),
        box::Derived<&S::RAP>("RAP"),
        box::Derived<&S::MAP>("MAP"),
        box::Derived<&S::CAP>("CAP"),
        box::Derived<&S::RAF>("RAF"),
        box::Derived<&S::CAF>("CAF"),
    }));
// clang-format on
static_assert(kFields.kSize * kSlotCount == kSessionSize);

// The exact 373 bytes of the record.
inline std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kFields.Encode(slot);
}

// The record from its bytes, every field as stored (NaN, infinities and any
// type code included). Fewer than 373 bytes are not a record: the result is
// then DefaultSystem(). Bytes beyond 373 are ignored.
inline SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  return kFields.DecodeOr(bytes, DefaultSystem());
}

}  // namespace selvaran
