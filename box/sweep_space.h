// The designs of a sweep: a base system and, for some fields of its field
// table, a range of values each. The designs are every combination of the
// ranges' values, counted with the fields in the table's order, the first
// varying slowest. Each value is the one the field's window shows, stored
// as the window stores it (the rows with a rule of their own after the
// others, from which they may follow).
#pragma once
#include <cstdint>
#include <vector>

#include "batch/args.h"
#include "box/field_table.h"
#include "box/field_window.h"
#include "core/air.h"

namespace box {

template <class Slot>
struct SweptField {
  const Field<Slot>* row = nullptr;
  batch::Range range;
};

template <class Slot>
class DesignSpace {
 public:
  DesignSpace() = default;
  // `fields` in the table's order.
  DesignSpace(const Slot& base, std::vector<SweptField<Slot>> fields,
              const core::AirConditions& air)
      : base_(base), fields_(std::move(fields)), air_(air) {
    // The fields of one value are stored once, in the base (those with a
    // rule again in each design).
    for (bool ruled : {false, true})
      for (const SweptField<Slot>& f : fields_)
        if (f.range.count == 1 && (f.row->store != nullptr) == ruled)
          StoreShown(*f.row, base_, f.range.At(0), air_);
    uint64_t inner = 1;
    strides_.assign(fields_.size(), 0);
    for (size_t i = fields_.size(); i-- > 0;) {
      strides_[i] = inner;
      inner *= fields_[i].range.count;
    }
    count_ = inner;
  }

  // The base with the fields of one value stored.
  const Slot& Base() const { return base_; }
  const std::vector<SweptField<Slot>>& Fields() const { return fields_; }
  uint64_t Count() const { return count_; }

  // The value field i takes in combination `index`.
  double ValueAt(uint64_t index, size_t i) const {
    const SweptField<Slot>& f = fields_[i];
    return f.range.At(static_cast<size_t>(index / strides_[i] % f.range.count));
  }

  // The system of combination `index`.
  Slot Design(uint64_t index) const {
    Slot s = base_;
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].range.count > 1 && fields_[i].row->store == nullptr)
        StoreShown(*fields_[i].row, s, ValueAt(index, i), air_);
    // A rule may follow from the values just stored: every ruled field is
    // stored again, after them.
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].row->store != nullptr) StoreShown(*fields_[i].row, s, ValueAt(index, i), air_);
    return s;
  }

 private:
  Slot base_{};
  std::vector<SweptField<Slot>> fields_;
  core::AirConditions air_{};
  std::vector<uint64_t> strides_;
  uint64_t count_ = 1;
};

}  // namespace box
