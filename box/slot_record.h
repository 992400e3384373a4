// The slot record of a box program as one table: each row is a field's byte
// offset, its kind and the member of the program's slot struct it holds.
// The table encodes and decodes the record (little-endian, no padding), and
// its constructor runs at compile time and refuses a table whose fields do
// not follow one another from offset 0 without gaps or overlaps, or do not
// add up to the record's size.
//
// The sections every box program shares are kinds of their own: the driver
// (ID and the eight reals, 79 bytes), the active equalizer (order and three
// reals, 26 bytes) and the passive equalizer (type, L, C and, with a source
// resistance, Rs: 25 or 17 bytes).
//
//   inline constexpr box::RecordTable<SystemSlot, 178, 12> kRecord{{{
//       box::Driver(0, &SystemSlot::driver),
//       box::Byte(79, &SystemSlot::BoxType),
//       box::Real(80, &SystemSlot::QAS),
//       ...
//       box::Eq(152, &SystemSlot::eq),
//   }}};
//   std::array<uint8_t, 178> bytes = kRecord.Encode(slot);
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "core/driver.h"
#include "core/equalizer.h"
#include "core/passive_eq.h"
#include "platform/records.h"

namespace box {

enum class FieldKind : uint8_t {
  Real,           // 8 bytes, IEEE 754
  Word,           // 2 bytes, unsigned
  Byte,           // 1 byte
  Driver,         // ID (15 bytes as stored), RE, fS, VAS, QES, QMS, SD, PE, xmax
  Eq,             // EqOrder (word), Cr1, Cr2, Dmp
  PassiveEq,      // PassiveType (byte), L, C, Rs
  PassiveEqNoRs,  // PassiveType (byte), L, C
};

constexpr size_t FieldSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::Real:
      return 8;
    case FieldKind::Word:
      return 2;
    case FieldKind::Byte:
      return 1;
    case FieldKind::Driver:
      return core::kDriverIdBytes + 8 * 8;
    case FieldKind::Eq:
      return 2 + 3 * 8;
    case FieldKind::PassiveEq:
      return 1 + 3 * 8;
    case FieldKind::PassiveEqNoRs:
      return 1 + 2 * 8;
  }
  return 0;
}

// One row of the table; made by the functions below, which set the member
// that belongs to the kind.
template <class Slot>
struct SlotField {
  size_t offset = 0;
  FieldKind kind = FieldKind::Real;
  double Slot::*real = nullptr;
  uint16_t Slot::*word = nullptr;
  uint8_t Slot::*byte = nullptr;
  core::DriverData Slot::*driver = nullptr;
  core::EqualizerData Slot::*eq = nullptr;
  core::PassiveEqData Slot::*passive = nullptr;

  constexpr bool HasMember() const {
    switch (kind) {
      case FieldKind::Real:
        return real != nullptr;
      case FieldKind::Word:
        return word != nullptr;
      case FieldKind::Byte:
        return byte != nullptr;
      case FieldKind::Driver:
        return driver != nullptr;
      case FieldKind::Eq:
        return eq != nullptr;
      case FieldKind::PassiveEq:
      case FieldKind::PassiveEqNoRs:
        return passive != nullptr;
    }
    return false;
  }
};

template <class Slot>
constexpr SlotField<Slot> Real(size_t offset, double Slot::*m) {
  return {.offset = offset, .kind = FieldKind::Real, .real = m};
}
template <class Slot>
constexpr SlotField<Slot> Word(size_t offset, uint16_t Slot::*m) {
  return {.offset = offset, .kind = FieldKind::Word, .word = m};
}
template <class Slot>
constexpr SlotField<Slot> Byte(size_t offset, uint8_t Slot::*m) {
  return {.offset = offset, .kind = FieldKind::Byte, .byte = m};
}
template <class Slot>
constexpr SlotField<Slot> Driver(size_t offset, core::DriverData Slot::*m) {
  return {.offset = offset, .kind = FieldKind::Driver, .driver = m};
}
template <class Slot>
constexpr SlotField<Slot> Eq(size_t offset, core::EqualizerData Slot::*m) {
  return {.offset = offset, .kind = FieldKind::Eq, .eq = m};
}
// With `withRs` false the section has no source resistance (Rs is then
// neither written nor read).
template <class Slot>
constexpr SlotField<Slot> PassiveEq(size_t offset, core::PassiveEqData Slot::*m, bool withRs) {
  return {.offset = offset,
          .kind = withRs ? FieldKind::PassiveEq : FieldKind::PassiveEqNoRs,
          .passive = m};
}

// True when the fields start at 0, each where the one before ends, each with
// its member, and the last ends at `size`.
template <class Slot>
constexpr bool IsSoundRecordTable(std::span<const SlotField<Slot>> fields, size_t size) {
  size_t next = 0;
  for (const SlotField<Slot>& f : fields) {
    if (f.offset != next || !f.HasMember()) return false;
    next += FieldSize(f.kind);
  }
  return next == size;
}

// The shared sections, field by field.
void WriteDriver(platform::RecordWriter& w, const core::DriverData& d);
void ReadDriver(platform::RecordReader& r, core::DriverData& d);
void WriteEq(platform::RecordWriter& w, const core::EqualizerData& eq);
void ReadEq(platform::RecordReader& r, core::EqualizerData& eq);
void WritePassiveEq(platform::RecordWriter& w, const core::PassiveEqData& p, bool withRs);
void ReadPassiveEq(platform::RecordReader& r, core::PassiveEqData& p, bool withRs);

template <class Slot, size_t Size, size_t N>
class RecordTable {
 public:
  static constexpr size_t kSize = Size;

  consteval RecordTable(const std::array<SlotField<Slot>, N>& fields) : fields_(fields) {
    if (!IsSoundRecordTable<Slot>(fields_, Size))
      throw std::logic_error("record table: fields leave a gap, overlap or miss the size");
  }

  // The record's exact bytes.
  std::array<uint8_t, Size> Encode(const Slot& slot) const {
    platform::RecordWriter w;
    for (const SlotField<Slot>& f : fields_) Write(w, f, slot);
    std::array<uint8_t, Size> out{};
    const auto& data = w.Data();
    for (size_t i = 0; i < Size && i < data.size(); ++i) out[i] = data[i];
    return out;
  }

  // Every field of the table from `bytes`, as stored (NaN and infinities
  // included; the ID as its 15 bytes). Fields past the end of a short input
  // read as zeros; bytes beyond Size are ignored. Members of `slot` outside
  // the table are left as they are.
  void Decode(std::span<const uint8_t> bytes, Slot& slot) const {
    platform::RecordReader r(bytes.first(bytes.size() < Size ? bytes.size() : Size));
    for (const SlotField<Slot>& f : fields_) Read(r, f, slot);
  }

  std::span<const SlotField<Slot>> Fields() const { return fields_; }

 private:
  static void Write(platform::RecordWriter& w, const SlotField<Slot>& f, const Slot& s) {
    switch (f.kind) {
      case FieldKind::Real:
        w.Real(s.*f.real);
        break;
      case FieldKind::Word:
        w.Word(s.*f.word);
        break;
      case FieldKind::Byte:
        w.Byte(s.*f.byte);
        break;
      case FieldKind::Driver:
        WriteDriver(w, s.*f.driver);
        break;
      case FieldKind::Eq:
        WriteEq(w, s.*f.eq);
        break;
      case FieldKind::PassiveEq:
      case FieldKind::PassiveEqNoRs:
        WritePassiveEq(w, s.*f.passive, f.kind == FieldKind::PassiveEq);
        break;
    }
  }
  static void Read(platform::RecordReader& r, const SlotField<Slot>& f, Slot& s) {
    switch (f.kind) {
      case FieldKind::Real:
        s.*f.real = r.Real();
        break;
      case FieldKind::Word:
        s.*f.word = r.Word();
        break;
      case FieldKind::Byte:
        s.*f.byte = r.Byte();
        break;
      case FieldKind::Driver:
        ReadDriver(r, s.*f.driver);
        break;
      case FieldKind::Eq:
        ReadEq(r, s.*f.eq);
        break;
      case FieldKind::PassiveEq:
      case FieldKind::PassiveEqNoRs:
        ReadPassiveEq(r, s.*f.passive, f.kind == FieldKind::PassiveEq);
        break;
    }
  }

  std::array<SlotField<Slot>, N> fields_;
};

}  // namespace box
