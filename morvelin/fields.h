// The fields of morvelin's system record, one row each in the record's
// order: the table the session file's 259 bytes, the line and fibre windows
// and the export's inputs come from. The line is stored in SI units; its
// windows show the volume in litres, the area in cm² and the fibre's
// diameter in mm.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/field_table.h"
#include "box/passive_eq_windows.h"
#include "morvelin/help_texts.h"
#include "morvelin/system.h"

namespace morvelin {

// This program's own data windows.
enum Window : int { kLineWindow = box::kFirstOwnWindow, kFiberWindow };

inline std::span<const tui::Topic> LineTopicsOf(const SystemSlot&) {
  return LineTopics();
}
inline std::span<const tui::Topic> FiberTopicsOf(const SystemSlot&) {
  return FiberTopics();
}

using S = SystemSlot;
// clang-format off
inline constexpr auto kFields = box::MakeFieldTable<S, kSlotSize>(box::Join(
    box::Section<&S::driver, box::kDriverFields>(), box::StoredDriverFields<S>(),
    std::array{
        // The line-exit flag: 1 (open) in every record; nothing reads it.
        box::Derived<&S::LineEnd>("LineEnd"),
    },
    box::Section<&S::eq, box::kEqFields>(),
    box::Section<&S::passive, box::kPassiveFields>(),
    std::array{
        //                             name              unit     window        col row dec wid factor
        box::Entered<&S::FiberDiameter> ("FiberDiameter",  "mm",    kFiberWindow,  7, 1,  6,  7, 1000.0).Help(&FiberTopicsOf),
        box::Entered<&S::rhof>          ("rhof",           "kg/m3", kFiberWindow,  7, 2,  1,  5).Help(&FiberTopicsOf),
        box::Entered<&S::DragA>         ("DragA",          "",      kFiberWindow, 12, 3,  1,  3).Help(&FiberTopicsOf),
        box::Entered<&S::DragExp>       ("DragExp",        "",      kFiberWindow, 12, 4,  1,  3).Help(&FiberTopicsOf),
        box::Entered<&S::LineLength>    ("LineLength",     "m",     kLineWindow,   8, 1,  2,  4).Help(&LineTopicsOf),
        box::Entered<&S::PackingDensity>("PackingDensity", "kg/m3", kLineWindow,   8, 2,  1,  3).Help(&LineTopicsOf),
        box::Entered<&S::Flare>         ("Flare",          "",      kLineWindow,   8, 3,  2,  6).Help(&LineTopicsOf),
        box::Entered<&S::CouplingVolume>("CouplingVolume", "l",     kLineWindow,   8, 4,  1,  5, 1000.0).Help(&LineTopicsOf),
        box::Entered<&S::S0>            ("S0",             "cm2",   kLineWindow,   8, 6,  1,  5, 10000.0).Help(&LineTopicsOf),
        box::Entered<&S::cL>            ("cL",             "m/s",   kLineWindow,   8, 5,  1,  4).Help(&LineTopicsOf),
        box::Entered<&S::Porosity>      ("Porosity",       "",      kFiberWindow, 12, 5,  2,  3).Help(&FiberTopicsOf),
        box::Derived<&S::rhoL>          ("rhoL", "kg/m3"),
    }));
// clang-format on
static_assert(kFields.kSize * kSlotCount == kSessionSize);

// The record's exact 259 bytes.
inline std::array<uint8_t, kSlotSize> EncodeSlot(const SystemSlot& slot) {
  return kFields.Encode(slot);
}

// The record from its bytes, every field as stored (NaN, infinities and
// out-of-range codes included). Fewer than 259 bytes are not a record: the
// result is then the default system. Bytes beyond 259 are ignored.
inline SystemSlot DecodeSlot(std::span<const uint8_t> bytes) {
  return kFields.DecodeOr(bytes, kDefaultSystem);
}

}  // namespace morvelin
