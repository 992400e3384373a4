// The fields of a box program's system record as one table. A row is one
// field: the member it holds, its name and unit in exports and designs, the
// window and row where it stands, its text format (width, decimals), its
// display factor and range, its help topics and when it shows.
//
// The record follows from the rows: the fields lie in the rows' order, each
// as many bytes as its kind (little-endian, no padding), and the table's
// constructor runs at compile time and refuses rows that do not fill the
// record's size exactly, a row without its member, a name given twice or a
// window field without a format:
//
//   inline constexpr auto kFields = box::MakeFieldTable<SystemSlot, 178>(box::Join(
//       box::Section<&SystemSlot::driver, box::kDriverFields>(),
//       std::array{
//           box::Chosen<&SystemSlot::BoxType>("BoxType", "0 PR, 1 vented, 2 closed", 0, 2),
//           box::Entered<&SystemSlot::VB>("VB", "l", kBoxWindow, 5, 1, 2, 6),
//           ...
//       }));
//   std::array<uint8_t, 178> bytes = kFields.Encode(slot);
//
// The shared sections (the driver, the active and the passive equalizer) are
// tables of their own over their records, lifted into a program's table by
// Section. box/field_window.h loads and stores data windows from the rows.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/air.h"
#include "core/driver.h"
#include "platform/records.h"
#include "tui/help.h"

namespace box {

// How a field is stored.
enum class FieldKind : uint8_t {
  Real,  // 8 bytes, IEEE 754
  Word,  // 2 bytes, unsigned
  Byte,  // 1 byte
  Id,    // the driver's ID, its 15 bytes
};

constexpr size_t FieldBytes(FieldKind kind) {
  switch (kind) {
    case FieldKind::Real:
      return 8;
    case FieldKind::Word:
      return 2;
    case FieldKind::Byte:
      return 1;
    case FieldKind::Id:
      return core::kDriverIdBytes;
  }
  return 0;
}

using DriverId = std::array<char, core::kDriverIdBytes>;

// The windows a row can stand in: those every box program has, then a
// program's own, numbered from kFirstOwnWindow.
enum SharedWindow : int {
  kNoWindow = 0,  // a value no window shows (a derived value, a type chosen in a menu)
  kDriverWindow,
  kEqOrderWindow,
  kEqDataWindow,
  kPassiveWindow,
  kSourceResistanceWindow,
  kLossesWindow,
  kFirstOwnWindow = 16,
};

// Where a row's value lives in a record: a pointer to it for the one kind,
// made by At(). (`set` says there is one: a function pointer cannot be
// compared with null at compile time in every build.)
template <class Slot>
struct Member {
  FieldKind kind = FieldKind::Real;
  bool set = false;
  double* (*real)(Slot&) = nullptr;
  uint16_t* (*word)(Slot&) = nullptr;
  uint8_t* (*byte)(Slot&) = nullptr;
  DriverId* (*id)(Slot&) = nullptr;
  // The member itself, for a real of the record's own (not one reached
  // through a section): what a table of the members of one struct names.
  double Slot::*realMember = nullptr;
};

namespace detail {

template <class>
struct MemberPointer;
template <class C, class T>
struct MemberPointer<T C::*> {
  using Class = C;
};

// The member reached from `s` through M and then each of Inner.
template <auto M, auto... Inner>
constexpr auto& Reach(typename MemberPointer<decltype(M)>::Class& s) {
  if constexpr (sizeof...(Inner) == 0) {
    return s.*M;
  } else {
    return Reach<Inner...>(s.*M);
  }
}

}  // namespace detail

template <auto M>
using ClassOf = typename detail::MemberPointer<decltype(M)>::Class;

// The row member of `&Slot::VB`, or of a section's field, `&Slot::driver,
// &core::DriverData::RE`.
template <auto M, auto... Inner>
constexpr Member<ClassOf<M>> At() {
  using Slot = ClassOf<M>;
  using T = std::remove_cvref_t<decltype(detail::Reach<M, Inner...>(std::declval<Slot&>()))>;
  Member<Slot> m;
  m.set = true;
  if constexpr (std::is_same_v<T, double>) {
    m.kind = FieldKind::Real;
    m.real = [](Slot& s) { return &detail::Reach<M, Inner...>(s); };
    if constexpr (sizeof...(Inner) == 0) m.realMember = M;
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    m.kind = FieldKind::Word;
    m.word = [](Slot& s) { return &detail::Reach<M, Inner...>(s); };
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    m.kind = FieldKind::Byte;
    m.byte = [](Slot& s) { return &detail::Reach<M, Inner...>(s); };
  } else {
    static_assert(std::is_same_v<T, DriverId>, "a field is a double, uint16_t, uint8_t or the ID");
    m.kind = FieldKind::Id;
    m.id = [](Slot& s) { return &detail::Reach<M, Inner...>(s); };
  }
  return m;
}

// Whether the user enters a row's value (an input of exports and designs,
// in a data window or a menu) or the program derives and stores it.
enum class Role : uint8_t { Entered, Derived };

template <class Slot>
struct Field {
  Member<Slot> member;
  std::string_view name;  // the record's name for it ("VB")
  // Its unit in exports and designs ("l"); for a code chosen in a menu,
  // what the codes mean.
  std::string_view unit;
  Role role = Role::Entered;
  // The name in exports and designs when it is not `name` (a value shown in
  // place of the stored one, as selvaran's front vent tuning fBF stands for
  // the stored length VLF).
  std::string_view shownName = {};

  // Where it stands: a window, the field's column and row in it, and the
  // real writer's format (decimals, width; a cardinal field has only a
  // width). A row that stands nowhere has window kNoWindow.
  int window = kNoWindow;
  uint16_t column = 0, row = 0;
  uint16_t decimals = 0, width = 0;
  // The value shown is the stored one times `factor`, from `min` to `max`;
  // a code chosen in a menu is one of `codes` (bit c for code c) when given.
  double factor = 1.0;
  double min = 0.0, max = 0.0;
  uint32_t codes = 0;

  // The item help of the row's window for a slot: the row's topic is entry
  // row - 1 (nothing: the window has the default help).
  std::span<const tui::Topic> (*topics)(const Slot&) = nullptr;
  // When it stands in its window (nothing: always).
  bool (*shows)(const Slot&) = nullptr;
  // A value shown other than stored × factor, and how an entered value is
  // stored then; a row with `store` is stored after the window's other
  // fields, from which it may follow.
  double (*load)(const Slot&, const core::AirConditions&) = nullptr;
  void (*store)(Slot&, double shown, const core::AirConditions&) = nullptr;

  constexpr std::string_view ExportName() const { return shownName.empty() ? name : shownName; }

  // The same row with its help topics, its condition or its own rule.
  constexpr Field Help(std::span<const tui::Topic> (*t)(const Slot&)) const {
    Field f = *this;
    f.topics = t;
    return f;
  }
  constexpr Field When(bool (*s)(const Slot&)) const {
    Field f = *this;
    f.shows = s;
    return f;
  }
  constexpr Field Rule(double (*l)(const Slot&, const core::AirConditions&),
                       void (*s)(Slot&, double, const core::AirConditions&)) const {
    Field f = *this;
    f.load = l;
    f.store = s;
    return f;
  }
  constexpr Field Range(double lo, double hi) const {
    Field f = *this;
    f.min = lo;
    f.max = hi;
    return f;
  }
  constexpr Field ShownAs(std::string_view n, std::string_view u) const {
    Field f = *this;
    f.shownName = n;
    f.unit = u;
    return f;
  }
};

// The largest value a real field of `decimals` and `width` can hold: its
// text is width + 1 characters with the point.
constexpr double LargestShown(uint16_t decimals, uint16_t width) {
  double whole = 1.0;
  for (int i = 0; i < width - decimals; ++i) whole *= 10.0;
  double step = 1.0;
  for (int i = 0; i < decimals; ++i) step /= 10.0;
  return whole - step;
}

// A value entered in a data window (a real field, or with decimals 0 and
// a Word member a cardinal one): shown as stored × factor, from 0 to the
// largest its format holds.
template <auto M, auto... Inner>
constexpr Field<ClassOf<M>> Entered(std::string_view name, std::string_view unit, int window,
                                    uint16_t column, uint16_t row, uint16_t decimals,
                                    uint16_t width, double factor = 1.0) {
  Field<ClassOf<M>> f;
  f.member = At<M, Inner...>();
  f.name = name;
  f.unit = unit;
  f.window = window;
  f.column = column;
  f.row = row;
  f.decimals = decimals;
  f.width = width;
  f.factor = factor;
  f.max = LargestShown(decimals, width);
  return f;
}

// A code chosen in a menu (a type, an order): from `min` to `max`, or one of
// `codes` when given.
template <auto M, auto... Inner>
constexpr Field<ClassOf<M>> Chosen(std::string_view name, std::string_view meaning, int min,
                                   int max, uint32_t codes = 0) {
  Field<ClassOf<M>> f;
  f.member = At<M, Inner...>();
  f.name = name;
  f.unit = meaning;
  f.min = min;
  f.max = max;
  f.codes = codes;
  return f;
}

// A value the program derives and keeps in the record (not an input).
template <auto M, auto... Inner>
constexpr Field<ClassOf<M>> Derived(std::string_view name, std::string_view unit = {}) {
  Field<ClassOf<M>> f;
  f.member = At<M, Inner...>();
  f.name = name;
  f.unit = unit;
  f.role = Role::Derived;
  return f;
}

// The rows of several tables one after the other.
template <class T, size_t... N>
constexpr std::array<T, (N + ...)> Join(const std::array<T, N>&... parts) {
  std::array<T, (N + ...)> out{};
  size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N),
   ...);
  return out;
}

namespace detail {

// Row I of the section table Rows, reached through the record's member Of.
// (A section's rows have no rules or topics of their own.)
template <auto Of, const auto& Rows, size_t I>
constexpr auto LiftRow() {
  using Slot = ClassOf<Of>;
  constexpr auto row = Rows[I];
  Field<Slot> f;
  f.name = row.name;
  f.unit = row.unit;
  f.role = row.role;
  f.shownName = row.shownName;
  f.window = row.window;
  f.column = row.column;
  f.row = row.row;
  f.decimals = row.decimals;
  f.width = row.width;
  f.factor = row.factor;
  f.min = row.min;
  f.max = row.max;
  f.codes = row.codes;
  f.member.kind = row.member.kind;
  f.member.set = row.member.set;
  switch (row.member.kind) {
    case FieldKind::Real:
      f.member.real = [](Slot& s) { return Rows[I].member.real(s.*Of); };
      break;
    case FieldKind::Word:
      f.member.word = [](Slot& s) { return Rows[I].member.word(s.*Of); };
      break;
    case FieldKind::Byte:
      f.member.byte = [](Slot& s) { return Rows[I].member.byte(s.*Of); };
      break;
    case FieldKind::Id:
      f.member.id = [](Slot& s) { return Rows[I].member.id(s.*Of); };
      break;
  }
  f.shows = [](const Slot& s) { return Rows[I].shows == nullptr || Rows[I].shows(s.*Of); };
  return f;
}

template <auto Of, const auto& Rows, size_t... I>
constexpr auto LiftRows(std::index_sequence<I...>) {
  return std::array<Field<ClassOf<Of>>, sizeof...(I)>{LiftRow<Of, Rows, I>()...};
}

}  // namespace detail

// The rows of a shared section's table (over its own record) as rows of a
// program's record, which holds the section as its member Of.
template <auto Of, const auto& Rows>
constexpr auto Section() {
  return detail::LiftRows<Of, Rows>(std::make_index_sequence<Rows.size()>());
}

// What can be wrong with the rows of a record.
enum class TableFault : uint8_t { None, NoMember, NoFormat, NameTwice, Gap };

template <class Slot>
constexpr TableFault FaultOf(std::span<const Field<Slot>> rows, size_t size) {
  size_t bytes = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Field<Slot>& f = rows[i];
    if (!f.member.set || f.name.empty()) return TableFault::NoMember;
    if (f.window != kNoWindow && f.width == 0) return TableFault::NoFormat;
    for (size_t j = 0; j < i; ++j)
      if (rows[j].name == f.name) return TableFault::NameTwice;
    bytes += FieldBytes(f.member.kind);
  }
  return bytes == size ? TableFault::None : TableFault::Gap;
}

namespace detail {

// Called only for a wrong table: a call in the constant evaluation of the
// table's constructor does not compile, and the compiler's message names
// the fault.
inline void field_table_has_a_row_without_its_member_or_name() {}
inline void field_table_has_a_window_field_without_its_format() {}
inline void field_table_gives_a_name_twice() {}
inline void field_table_rows_leave_a_gap_in_the_record_or_run_past_it() {}
inline void field_table_has_no_field_of_this_name() {}

}  // namespace detail

template <class Slot, size_t Size, size_t N>
class FieldTable {
 public:
  static constexpr size_t kSize = Size;

  consteval explicit FieldTable(const std::array<Field<Slot>, N>& rows) : rows_(rows) {
    switch (FaultOf<Slot>(rows_, Size)) {
      case TableFault::None:
        break;
      case TableFault::NoMember:
        detail::field_table_has_a_row_without_its_member_or_name();
        break;
      case TableFault::NoFormat:
        detail::field_table_has_a_window_field_without_its_format();
        break;
      case TableFault::NameTwice:
        detail::field_table_gives_a_name_twice();
        break;
      case TableFault::Gap:
        detail::field_table_rows_leave_a_gap_in_the_record_or_run_past_it();
        break;
    }
  }

  constexpr std::span<const Field<Slot>> Rows() const { return rows_; }

  // The record from its bytes (Decode), every field as stored; fewer bytes
  // than a record are not one: `fallback` then.
  Slot DecodeOr(std::span<const uint8_t> bytes, const Slot& fallback) const {
    Slot slot = fallback;
    if (bytes.size() >= Size) Decode(bytes, slot);
    return slot;
  }

  // The byte offset of the field `name` in the record; Size when there is
  // none of that name.
  constexpr size_t OffsetOf(std::string_view name) const {
    size_t at = 0;
    for (const Field<Slot>& f : rows_) {
      if (f.name == name) return at;
      at += FieldBytes(f.member.kind);
    }
    return Size;
  }

  // The same for a name that must be there: an unknown one does not compile.
  consteval size_t Offset(std::string_view name) const {
    const size_t at = OffsetOf(name);
    if (at == Size) detail::field_table_has_no_field_of_this_name();
    return at;
  }

  // The byte offset of row `index`.
  constexpr size_t OffsetAt(size_t index) const {
    size_t at = 0;
    for (size_t i = 0; i < index && i < N; ++i) at += FieldBytes(rows_[i].member.kind);
    return at;
  }

  // The record's exact bytes.
  std::array<uint8_t, Size> Encode(const Slot& slot) const {
    platform::RecordWriter w;
    Slot& s = const_cast<Slot&>(slot);  // only read
    for (const Field<Slot>& f : rows_) {
      switch (f.member.kind) {
        case FieldKind::Real:
          w.Real(*f.member.real(s));
          break;
        case FieldKind::Word:
          w.Word(*f.member.word(s));
          break;
        case FieldKind::Byte:
          w.Byte(*f.member.byte(s));
          break;
        case FieldKind::Id: {
          const DriverId& id = *f.member.id(s);
          std::array<uint8_t, core::kDriverIdBytes> bytes{};
          for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(id[i]);
          w.Bytes(bytes);
          break;
        }
      }
    }
    std::array<uint8_t, Size> out{};
    const auto& data = w.Data();
    for (size_t i = 0; i < Size && i < data.size(); ++i) out[i] = data[i];
    return out;
  }

  // Every field from `bytes`, as stored (NaN and infinities included; the
  // ID as its 15 bytes). Fields past the end of a short input read as
  // zeros; bytes beyond Size are ignored. Members of `slot` outside the
  // table are left as they are.
  void Decode(std::span<const uint8_t> bytes, Slot& slot) const {
    platform::RecordReader r(bytes.first(bytes.size() < Size ? bytes.size() : Size));
    for (const Field<Slot>& f : rows_) {
      switch (f.member.kind) {
        case FieldKind::Real:
          *f.member.real(slot) = r.Real();
          break;
        case FieldKind::Word:
          *f.member.word(slot) = r.Word();
          break;
        case FieldKind::Byte:
          *f.member.byte(slot) = r.Byte();
          break;
        case FieldKind::Id: {
          const std::string id = r.RawText(core::kDriverIdBytes);
          DriverId& to = *f.member.id(slot);
          std::copy_n(id.begin(), std::min(id.size(), to.size()), to.begin());
          break;
        }
      }
    }
  }

 private:
  std::array<Field<Slot>, N> rows_;
};

// The table of `rows` for a record of Size bytes, checked at compile time.
template <class Slot, size_t Size, size_t N>
consteval FieldTable<Slot, Size, N> MakeFieldTable(const std::array<Field<Slot>, N>& rows) {
  return FieldTable<Slot, Size, N>(rows);
}

}  // namespace box
