// The DesignFace of a program's field table and rules: its records decoded
// and encoded by the table, bit for bit.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "box/design.h"
#include "box/design_face.h"
#include "box/design_read.h"
#include "box/design_set.h"
#include "box/design_write.h"

namespace box {

// Builds three closures that reach the records through typed slots: writing decodes them, reading
// encodes what the design gave, and setting does both around the change. Each closure owns its
// copy of what it captures, except that `table` is held by reference. The table, and the rows
// `def.rows` views, must therefore outlive the face and its copies.
template <class Slot, size_t Size, size_t N>
DesignFace DesignFaceOf(const FieldTable<Slot, Size, N>& table, const DesignDef<Slot>& def) {
  auto decode = [&table, def](const Records& records) {
    std::array<Slot, 4> slots;
    for (size_t i = 0; i < slots.size(); ++i) {
      slots[i] = def.defaults;
      // Given two records, slots 2 and 3 stay the defaults; records past the fourth are ignored.
      if (i < records.size()) table.Decode(records[i], slots[i]);
    }
    return slots;
  };
  auto encode = [&table](const std::array<Slot, 4>& slots) {
    Records records;
    for (const Slot& s : slots) {
      const auto bytes = table.Encode(s);
      records.emplace_back(bytes.begin(), bytes.end());
    }
    return records;
  };
  DesignFace face;
  face.write = [def, decode](const Records& records) {
    const std::array<Slot, 4> slots = decode(records);
    return WriteDesign<Slot>(def, slots);
  };
  face.read = [def, encode](std::string_view text, std::string_view name) {
    DesignRecords r;
    const DesignJson json = ParseDesignText(text, name);
    // A refusal at either step returns with `records` empty, so callers check `failure` first.
    if (!json.failure.empty()) {
      r.failure = json.failure;
      return r;
    }
    const DesignSystems<Slot> systems = ReadDesign<Slot>(def, json.json, name);
    if (!systems.failure.empty()) {
      r.failure = systems.failure;
      return r;
    }
    r.records = encode(systems.slots);
    return r;
  };
  face.set = [def, decode, encode](Records& records, std::span<const std::string> sets) {
    std::array<Slot, 4> slots = decode(records);
    const std::string failure = ApplySets<Slot>(def, slots, sets);
    // The sets change decoded copies, so a refusal leaves the caller's records as they were.
    if (failure.empty()) records = encode(slots);
    return failure;
  };
  return face;
}

}  // namespace box
