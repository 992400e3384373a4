// Designs: a box program's four systems as JSON text, by the names and units
// of the JSON export's inputs, so that a design can be kept in version
// control, edited and fed to the subcommands (--design), and any export read
// back as one:
//
//   {
//     "program": "selvaran",
//     "systems": [
//       {
//         "system": "A",
//         "id": "Default     ",
//         "inputs": {
//           "RE": {"value": 6, "unit": "ohm"},
//           "fBF": {"value": 42.84, "unit": "Hz", "stored": 0.2},
//           ...
//         },
//         "stored": {
//           "CMS": {"value": 0.00042, "unit": "m/N"},
//           ...
//         }
//       },
//       ...
//     ]
//   }
//
// A value is what its window shows (litres, cm², µF as "uF", the type codes
// as stored), written as the shortest number that the window would store as
// the session file holds it. Where no number does (a front vent's tuning
// stands for its stored length; a value from a damaged file the window would
// not take, NaN, an infinity) the entry also gives "stored": the value
// exactly as the record holds it, taken as long as "value" is still what the
// window shows for it. An edited value is checked and stored as the window
// checks and stores it. "stored" beside "inputs" holds the values the
// program derives and keeps in its record (the driver's CMS ...), which a
// design without them gets derived as the windows derive them. The ID is
// text; "idBytes" gives its 15 bytes where the text does not (bytes after
// its end). Reals JSON has no number for are the strings "inf", "-inf",
// "nan" and "0x" with the 16 hex digits of their bits.
//
// A session file converted to a design and back is the same bytes; a design
// converted to a session file and back holds every value exactly.
#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "box/design_text.h"
#include "box/field_table.h"
#include "box/field_window.h"
#include "core/air.h"

namespace box {

template <class Slot>
struct DesignDef {
  std::string_view program;  // "vortamen"
  std::span<const Field<Slot>> rows;
  Slot defaults;            // for what a design leaves out
  core::AirConditions air;  // the program's at its start: what its windows show
  // What the program does to a system after one of its fields was entered
  // and stored (its window's or menu's rule: the derived driver values, a
  // tuning that follows from the box); nothing: nothing more.
  void (*afterEdit)(Slot&, const Field<Slot>&, const core::AirConditions&) = nullptr;
  // The values the program derives and keeps in its record, for a design
  // that does not give them.
  void (*derive)(Slot&, const core::AirConditions&) = nullptr;
};

// The systems of a design, or the line saying why it is not one.
template <class Slot>
struct DesignSystems {
  std::array<Slot, 4> slots;
  std::string failure;
};

inline constexpr std::string_view kSystemLetters = "ABCD";

// A row's member as it is stored, to compare two records' values bit for
// bit.
template <class Slot>
bool SameStored(const Field<Slot>& f, const Slot& a, const Slot& b) {
  Slot& x = const_cast<Slot&>(a);  // only read
  Slot& y = const_cast<Slot&>(b);
  switch (f.member.kind) {
    case FieldKind::Real:
      return std::bit_cast<uint64_t>(*f.member.real(x)) ==
             std::bit_cast<uint64_t>(*f.member.real(y));
    case FieldKind::Word:
      return *f.member.word(x) == *f.member.word(y);
    case FieldKind::Byte:
      return *f.member.byte(x) == *f.member.byte(y);
    case FieldKind::Id:
      return *f.member.id(x) == *f.member.id(y);
  }
  return false;
}

// The stored value of a real, word or byte member as a real.
template <class Slot>
double StoredValue(const Field<Slot>& f, const Slot& slot) {
  Slot& s = const_cast<Slot&>(slot);  // only read
  switch (f.member.kind) {
    case FieldKind::Real:
      return *f.member.real(s);
    case FieldKind::Word:
      return *f.member.word(s);
    case FieldKind::Byte:
      return *f.member.byte(s);
    case FieldKind::Id:
      break;
  }
  return 0.0;
}

// Puts a value exactly as the record stores it; false when the member
// cannot hold it (a byte of 300, a word of 1.5).
template <class Slot>
bool PutStored(const Field<Slot>& f, Slot& slot, double v) {
  switch (f.member.kind) {
    case FieldKind::Real:
      *f.member.real(slot) = v;
      return true;
    case FieldKind::Word:
      if (!(v >= 0 && v <= 65535 && std::floor(v) == v)) return false;
      *f.member.word(slot) = static_cast<uint16_t>(v);
      return true;
    case FieldKind::Byte:
      if (!(v >= 0 && v <= 255 && std::floor(v) == v)) return false;
      *f.member.byte(slot) = static_cast<uint8_t>(v);
      return true;
    case FieldKind::Id:
      break;
  }
  return false;
}

// What the window of an entered row takes.
template <class Slot>
Acceptance AcceptanceOf(const Field<Slot>& f) {
  return Acceptance{.kind = f.member.kind,
                    .chosen = f.window == kNoWindow,
                    .min = f.min,
                    .max = f.max,
                    .codes = f.codes,
                    .meaning = f.unit};
}

// A value entered as its window takes it: checked, then stored as the
// window stores it (by the row's rule, or divided by its factor). False,
// with the record as it was, when the window would not take it.
template <class Slot>
bool EnterValue(const Field<Slot>& f, Slot& slot, double shown, const core::AirConditions& air) {
  if (!AcceptanceOf(f).Accepts(shown)) return false;
  StoreShown(f, slot, shown, air);
  return true;
}

// The entered rows that are a system's inputs (the ID aside), and the rows
// of values the program derives and stores.
template <class Slot>
bool IsInput(const Field<Slot>& f) {
  return f.role == Role::Entered && f.member.kind != FieldKind::Id;
}
template <class Slot>
bool IsKept(const Field<Slot>& f) {
  return f.role == Role::Derived && f.member.kind != FieldKind::Id;
}

// The row of the driver's ID; nothing in a table without one.
template <class Slot>
const Field<Slot>* IdRow(std::span<const Field<Slot>> rows) {
  for (const Field<Slot>& f : rows)
    if (f.member.kind == FieldKind::Id) return &f;
  return nullptr;
}

// The input row of export name `name`, or the kept row of that name.
template <class Slot>
const Field<Slot>* InputNamed(std::span<const Field<Slot>> rows, std::string_view name) {
  for (const Field<Slot>& f : rows)
    if (IsInput(f) && f.ExportName() == name) return &f;
  return nullptr;
}
template <class Slot>
const Field<Slot>* KeptNamed(std::span<const Field<Slot>> rows, std::string_view name) {
  for (const Field<Slot>& f : rows)
    if (IsKept(f) && f.name == name) return &f;
  return nullptr;
}

// The inputs' names, for a line that refuses another.
template <class Slot>
std::string InputNames(std::span<const Field<Slot>> rows) {
  std::string names;
  for (const Field<Slot>& f : rows) {
    if (!IsInput(f)) continue;
    if (!names.empty()) names += ", ";
    names += f.ExportName();
  }
  return names;
}

}  // namespace box
