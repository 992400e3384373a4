// A design (box/design.h) read into a box program's four systems. Each
// input is taken as the window takes it, or as stored where the design
// gives the stored value and the value beside it is still the one shown for
// it; a system or a value the design leaves out is the built-in one, and
// derived values it leaves out are derived. Anything else (an unknown name,
// a wrong unit, a value the window would not take, a system letter that is
// not A to D) is refused with one line naming it.
#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"
#include "box/design.h"

namespace box {

namespace detail {

// One input's entry as read: the value, and the stored value when given.
struct EntryRead {
  double value = 0.0;
  std::optional<double> stored;
  std::string text;  // the value as the design writes it, for a refusal
};

inline std::string ValueText(const nlohmann::json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An entry: a value alone, or {"value": V, "unit": U, "stored": S} (unit and
// stored may be left out).
inline std::optional<EntryRead> ReadEntry(const nlohmann::json& e, std::string_view unit,
                                          const std::string& where, std::string& failure) {
  EntryRead r;
  const nlohmann::json* value = &e;
  if (e.is_object()) {
    if (e.contains("unit")) {
      const std::string given = e["unit"].is_string() ? e["unit"].get<std::string>() : "";
      if (!e["unit"].is_string() || given != unit) {
        failure = where + " is in '" + std::string(unit) + "', not in " + ValueText(e["unit"]);
        return std::nullopt;
      }
    }
    if (!e.contains("value")) {
      failure = where + " has no value";
      return std::nullopt;
    }
    value = &e["value"];
    if (e.contains("stored")) {
      r.stored = DesignValue(e["stored"]);
      if (!r.stored) {
        failure = where + "'s stored value is not a number: " + ValueText(e["stored"]);
        return std::nullopt;
      }
    }
  }
  const std::optional<double> v = DesignValue(*value);
  if (!v) {
    failure = where + " is not a number: " + ValueText(*value);
    return std::nullopt;
  }
  r.value = *v;
  r.text = ValueText(*value);
  return r;
}

// The ID of a system: "idBytes" while "id" is still their text, else the
// text as the driver window takes it.
template <class Slot>
bool ReadId(const Field<Slot>& row, const nlohmann::json& sys, const std::string& letter,
            Slot& slot, const std::string& where, std::string& failure) {
  DriverId& id = *row.member.id(slot);
  std::optional<DriverId> bytes;
  if (sys.contains("idBytes")) {
    if (sys["idBytes"].is_string()) bytes = IdFromHex(sys["idBytes"].get<std::string>());
    if (!bytes) {
      failure = where + letter + ".idBytes accepts 30 hex digits, not " + ValueText(sys["idBytes"]);
      return false;
    }
  }
  if (!sys.contains("id")) {
    if (bytes) id = *bytes;
    return true;
  }
  if (!sys["id"].is_string()) {
    failure = where + letter + ".id is not text: " + ValueText(sys["id"]);
    return false;
  }
  const std::string text = sys["id"].get<std::string>();
  if (bytes && IdText(*bytes) == text) {
    id = *bytes;
    return true;
  }
  std::string why;
  const std::optional<DriverId> typed = IdFromText(text, why);
  if (!typed) {
    failure = where + letter + ".id accepts " + why + ", not " + ValueText(sys["id"]);
    return false;
  }
  id = *typed;
  return true;
}

// One system of a design into `slot` (the built-in system).
template <class Slot>
bool ReadSystem(const DesignDef<Slot>& def, const nlohmann::json& sys, const std::string& letter,
                Slot& slot, const std::string& where, std::string& failure) {
  if (const Field<Slot>* idRow = IdRow(def.rows))
    if (!ReadId(*idRow, sys, letter, slot, where, failure)) return false;
  if (!sys.contains("inputs") || !sys["inputs"].is_object()) {
    failure = where + "system " + letter + " has no \"inputs\" object";
    return false;
  }
  struct Given {
    const Field<Slot>* row;
    EntryRead entry;
  };
  std::vector<Given> given;
  for (const auto& [name, e] : sys["inputs"].items()) {
    const Field<Slot>* f = InputNamed(def.rows, name);
    if (f == nullptr) {
      failure = where + letter + " has no input '" + name + "' (" + std::string(def.program) +
                "'s inputs are " + InputNames(def.rows) + ")";
      return false;
    }
    const std::string field = where + letter + "." + name;
    std::optional<EntryRead> r = ReadEntry(e, f->unit, field, failure);
    if (!r) return false;
    if (r->stored && !PutStored(*f, slot, *r->stored)) {
      failure = field + "'s stored value " + ValueText(e["stored"]) + " does not fit its field";
      return false;
    }
    given.push_back({f, std::move(*r)});
  }
  // A value that is still what the window shows for its stored value keeps
  // that; any other is entered as the window takes it, the rows whose shown
  // value follows from others (a tuning shown for a length) last.
  for (bool followsOthers : {false, true}) {
    for (const Given& g : given) {
      const Field<Slot>& f = *g.row;
      if ((f.load != nullptr) != followsOthers) continue;
      if (g.entry.stored && std::bit_cast<uint64_t>(Shown(f, slot, def.air)) ==
                                std::bit_cast<uint64_t>(g.entry.value))
        continue;
      if (!EnterValue(f, slot, g.entry.value, def.air)) {
        failure = where + letter + "." + std::string(f.ExportName()) + " accepts " +
                  AcceptanceOf(f).Text() + ", not " + g.entry.text;
        return false;
      }
    }
  }
  // The derived values it keeps, as given, and derived for those left out.
  std::vector<const Field<Slot>*> missing;
  const nlohmann::json* stored = sys.contains("stored") ? &sys["stored"] : nullptr;
  if (stored != nullptr && !stored->is_object()) {
    failure = where + "system " + letter + "'s \"stored\" is not an object";
    return false;
  }
  if (stored != nullptr) {
    for (const auto& [name, e] : stored->items()) {
      if (KeptNamed(def.rows, name) == nullptr) {
        failure = where + letter + " stores no derived value '" + name + "'";
        return false;
      }
    }
  }
  for (const Field<Slot>& f : def.rows) {
    if (!IsKept(f)) continue;
    if (stored == nullptr || !stored->contains(f.name)) {
      missing.push_back(&f);
      continue;
    }
    const std::string field = where + letter + "." + std::string(f.name);
    const std::optional<EntryRead> r = ReadEntry((*stored)[f.name], f.unit, field, failure);
    if (!r) return false;
    if (!PutStored(f, slot, r->value)) {
      failure = field + " " + r->text + " does not fit its field";
      return false;
    }
  }
  if (!missing.empty() && def.derive != nullptr) {
    Slot derived = slot;
    def.derive(derived, def.air);
    for (const Field<Slot>* f : missing) PutStored(*f, slot, StoredValue(*f, derived));
  }
  return true;
}

}  // namespace detail

// The four systems of a design's JSON; `name` names the file in a refusal.
template <class Slot>
DesignSystems<Slot> ReadDesign(const DesignDef<Slot>& def, const nlohmann::json& design,
                               std::string_view name) {
  DesignSystems<Slot> d;
  d.slots.fill(def.defaults);
  const std::string where = std::string(name) + ": ";
  if (design.contains("program")) {
    const nlohmann::json& p = design["program"];
    if (!p.is_string() || p.get<std::string>() != def.program) {
      d.failure = std::string(name) + " is " +
                  (p.is_string() ? "a " + p.get<std::string>() + " design"
                                 : "a design of " + detail::ValueText(p)) +
                  ", not a " + std::string(def.program) + " one";
      return d;
    }
  }
  if (!design.contains("systems") || !design["systems"].is_array()) {
    d.failure = where + "no \"systems\" array";
    return d;
  }
  std::array<bool, 4> seen{};
  for (const nlohmann::json& sys : design["systems"]) {
    const nlohmann::json* letter =
        sys.is_object() && sys.contains("system") ? &sys["system"] : nullptr;
    const std::string text =
        letter != nullptr && letter->is_string() ? letter->get<std::string>() : "";
    const size_t at = text.size() == 1 ? kSystemLetters.find(text[0]) : std::string_view::npos;
    if (at == std::string_view::npos) {
      d.failure = where + "a system is named " +
                  (letter != nullptr ? detail::ValueText(*letter) : std::string("nothing")) +
                  ", not A, B, C or D";
      return d;
    }
    if (seen[at]) {
      d.failure = where + "system " + text + " is given twice";
      return d;
    }
    seen[at] = true;
    if (!detail::ReadSystem(def, sys, text, d.slots[at], where, d.failure)) return d;
  }
  return d;
}

}  // namespace box
