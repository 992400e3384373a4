// --set SYSTEM.NAME=VALUE on a box program's four systems: the input of
// export name NAME of system A to D entered as its window takes it. The
// value is checked as the window checks it and stored as the window stores
// it; the window's other fields keep what they show (a front vent keeps its
// tuning when its volume changes, as the window re-stores the length); once
// every value is in, what the program does after such an entry follows (the
// derived driver values, the tuning rule of a box). A value the program then
// replaces by one that follows from the others (the tuning of a PR box) is
// refused, as is anything the window would not take.
#pragma once
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "box/design.h"

namespace box {

namespace detail {

// The whole text as a real ('.' the decimal point, a leading '+' allowed).
inline std::optional<double> SetNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace detail

// Applies `sets` ("A.VB=50") in their order; empty on success, else the
// line that refuses the first that cannot be applied (the systems are then
// partly changed).
template <class Slot>
std::string ApplySets(const DesignDef<Slot>& def, std::array<Slot, 4>& slots,
                      std::span<const std::string> sets) {
  struct Applied {
    size_t system;
    const Field<Slot>* row;
    std::string set;
    double shown = 0.0;
  };
  std::vector<Applied> applied;
  for (const std::string& set : sets) {
    const std::string option = "--set " + set;
    const size_t dot = set.find('.'), eq = set.find('=');
    const size_t letter = dot == 1 ? kSystemLetters.find(static_cast<char>(
                                         std::toupper(static_cast<unsigned char>(set[0]))))
                                   : std::string_view::npos;
    if (letter == std::string_view::npos || eq == std::string::npos || eq < dot) {
      return "--set accepts SYSTEM.NAME=VALUE (A.VB=50, the system A to D), not '" + set + "'";
    }
    const std::string name = set.substr(dot + 1, eq - dot - 1);
    const std::string text = set.substr(eq + 1);
    Slot& slot = slots[letter];
    const std::string field = std::string(1, kSystemLetters[letter]) + "." + name;

    const Field<Slot>* idRow = IdRow(def.rows);
    if (idRow != nullptr && (name == "id" || name == "ID")) {
      std::string why;
      const std::optional<DriverId> id = IdFromText(text, why);
      if (!id) return "--set " + field + " accepts " + why + ", not '" + text + "'";
      *idRow->member.id(slot) = *id;
      applied.push_back({letter, idRow, set});
      continue;
    }
    const Field<Slot>* f = InputNamed(def.rows, name);
    if (f == nullptr) {
      if (KeptNamed(def.rows, name) != nullptr)
        return "--set " + field + ": " + name +
               " is derived from the other values as the program stores it, not set";
      return "--set " + field + ": " + std::string(def.program) + " has no input '" + name +
             "' (its inputs are id, " + InputNames(def.rows) + ")";
    }
    const std::optional<double> v = detail::SetNumber(text);
    if (!v || !AcceptanceOf(*f).Accepts(*v))
      return "--set " + field + " accepts " + AcceptanceOf(*f).Text() + ", not '" + text + "'";
    // The window stores every field it shows; those whose value follows
    // from the others (a tuning for a length) are stored again from what
    // they show, after the field entered.
    std::vector<std::pair<const Field<Slot>*, double>> following;
    if (f->window != kNoWindow)
      for (const Field<Slot>* r : RowsIn(def.rows, f->window, slot))
        if (r != f && r->load != nullptr && r->store != nullptr)
          following.emplace_back(r, Shown(*r, slot, def.air));
    StoreShown(*f, slot, *v, def.air);
    for (const auto& [r, shown] : following) StoreShown(*r, slot, shown, def.air);
    applied.push_back({letter, f, set});
  }
  // What each value now shows, and what the program does after the entries.
  for (Applied& a : applied)
    if (a.row->member.kind != FieldKind::Id) a.shown = Shown(*a.row, slots[a.system], def.air);
  if (def.afterEdit != nullptr)
    for (const Applied& a : applied) def.afterEdit(slots[a.system], *a.row, def.air);
  for (const Applied& a : applied) {
    if (a.row->member.kind == FieldKind::Id) continue;
    const double now = Shown(*a.row, slots[a.system], def.air);
    if (std::bit_cast<uint64_t>(now) != std::bit_cast<uint64_t>(a.shown))
      return "--set " + a.set + ": " + std::string(a.row->ExportName()) +
             " follows from the system's other values (the program makes it " + DesignNumber(now) +
             ")";
  }
  return "";
}

}  // namespace box
