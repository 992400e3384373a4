// A box program's four systems written as a design (box/design.h): every
// input by its export name, unit and the shortest value the window would
// store as the record holds it, with the stored value itself where no value
// does; the ID as text, with its bytes where the text does not give them;
// the derived values the record keeps.
#pragma once
#include <span>
#include <string>

#include "box/design.h"

namespace box {

namespace detail {

// One input's entry: {"value": V, "unit": U} and, where entering V would
// not give back what the record holds, "stored".
template <class Slot>
std::string InputEntry(const DesignDef<Slot>& def, const Field<Slot>& f, const Slot& slot) {
  const double shown = Shown(f, slot, def.air);
  // A reader enters the value into a system whose field holds the built-in
  // value (a rule may keep that, as the front vent's keeps a length it
  // cannot compute).
  const std::optional<std::string> value = ShortestGiving(shown, [&](double v) {
    Slot trial = slot;
    PutStored(f, trial, StoredValue(f, def.defaults));
    return EnterValue(f, trial, v, def.air) && SameStored(f, trial, slot);
  });
  std::string entry =
      "{\"value\": " + value.value_or(DesignNumber(shown)) + ", \"unit\": " + JsonString(f.unit);
  if (!value) entry += ", \"stored\": " + DesignNumber(StoredValue(f, slot));
  return entry + "}";
}

template <class Slot>
void AppendBlock(std::string& out, std::string_view name, const std::vector<std::string>& lines) {
  out += ",\n      " + JsonString(name) + ": {";
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i == 0 ? "\n        " : ",\n        ") + lines[i];
  out += lines.empty() ? "}" : "\n      }";
}

}  // namespace detail

template <class Slot>
std::string WriteDesign(const DesignDef<Slot>& def, std::span<const Slot> slots) {
  std::string out = "{\n  \"program\": " + JsonString(def.program) + ",\n  \"systems\": [";
  const Field<Slot>* idRow = IdRow(def.rows);
  for (size_t i = 0; i < slots.size() && i < kSystemLetters.size(); ++i) {
    const Slot& slot = slots[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\n      \"system\": \"" + std::string(1, kSystemLetters[i]) + "\"";
    if (idRow != nullptr) {
      const DriverId& id = *idRow->member.id(const_cast<Slot&>(slot));
      const std::string text = IdText(id);
      out += ",\n      \"id\": " + JsonString(text);
      std::string why;
      const std::optional<DriverId> fromText = IdFromText(text, why);
      if (!fromText || *fromText != id) out += ",\n      \"idBytes\": \"" + IdHex(id) + "\"";
    }
    std::vector<std::string> inputs, kept;
    for (const Field<Slot>& f : def.rows) {
      if (IsInput(f))
        inputs.push_back(JsonString(f.ExportName()) + ": " + detail::InputEntry(def, f, slot));
      if (IsKept(f))
        kept.push_back(JsonString(f.name) + ": {\"value\": " + DesignNumber(StoredValue(f, slot)) +
                       ", \"unit\": " + JsonString(f.unit) + "}");
    }
    detail::AppendBlock<Slot>(out, "inputs", inputs);
    if (!kept.empty()) detail::AppendBlock<Slot>(out, "stored", kept);
    out += "\n    }";
  }
  return out + "\n  ]\n}\n";
}

}  // namespace box
