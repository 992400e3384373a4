// A field table that must compile as it stands and must not compile with
// one of its faults defined: a row left out (a gap in the record), a row
// given twice, a name given twice (tests/CMakeLists.txt, compile_check.cmake).
#include <array>
#include <cstdint>

#include "box/field_table.h"

namespace {

struct Slot {
  uint8_t kind = 0;
  double x = 0.0;
  uint16_t count = 0;
};

// clang-format off
constexpr auto kFields = box::MakeFieldTable<Slot, 11>(std::array{
    box::Chosen<&Slot::kind>("kind", "0 or 1", 0, 1),
#ifndef LEAVE_A_GAP
    box::Entered<&Slot::x>("x", "mm", box::kFirstOwnWindow, 5, 1, 2, 6),
#endif
#ifdef OVERLAP
    box::Derived<&Slot::x>("y"),
#endif
#ifdef NAME_TWICE
    box::Derived<&Slot::count>("kind"),
#else
    box::Derived<&Slot::count>("count"),
#endif
});
// clang-format on

}  // namespace

static_assert(kFields.Offset("count") == 9);
