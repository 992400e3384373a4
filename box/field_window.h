// Data windows loaded from and stored back into a record by the rows of its
// field table (box/field_table.h): the rows of a window that show for a
// system, in row order, their values as the window shows them, and the
// values a run of the window leaves, stored as the window stores them.
#pragma once
#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "box/field_table.h"
#include "core/air.h"
#include "tui/data_window.h"
#include "tui/help.h"
#include "tui/ui.h"

namespace box {

// The value a row shows (and exports): its rule's, or the stored value
// times the factor.
template <class Slot>
double Shown(const Field<Slot>& f, const Slot& slot, const core::AirConditions& air) {
  if (f.load != nullptr) return f.load(slot, air);
  Slot& s = const_cast<Slot&>(slot);  // only read
  switch (f.member.kind) {
    case FieldKind::Real:
      return *f.member.real(s) * f.factor;
    case FieldKind::Word:
      return static_cast<double>(*f.member.word(s));
    case FieldKind::Byte:
      return static_cast<double>(*f.member.byte(s));
    case FieldKind::Id:
      break;
  }
  return 0.0;
}

// Stores a value as its window stores it: by the row's rule, or divided by
// the factor (a cardinal field as the whole number it holds).
template <class Slot>
void StoreShown(const Field<Slot>& f, Slot& slot, double shown, const core::AirConditions& air) {
  if (f.store != nullptr) {
    f.store(slot, shown, air);
    return;
  }
  switch (f.member.kind) {
    case FieldKind::Real:
      *f.member.real(slot) = shown / f.factor;
      break;
    case FieldKind::Word:
      *f.member.word(slot) = static_cast<uint16_t>(shown);
      break;
    case FieldKind::Byte:
      *f.member.byte(slot) = static_cast<uint8_t>(shown);
      break;
    case FieldKind::Id:
      break;
  }
}

// The rows of `window` that show for `slot`, in row order.
template <class Slot>
std::vector<const Field<Slot>*> RowsIn(std::span<const Field<Slot>> rows, int window,
                                       const Slot& slot) {
  std::vector<const Field<Slot>*> in;
  for (const Field<Slot>& f : rows)
    if (f.window == window && (f.shows == nullptr || f.shows(slot))) in.push_back(&f);
  std::stable_sort(in.begin(), in.end(),
                   [](const Field<Slot>* a, const Field<Slot>* b) { return a->row < b->row; });
  return in;
}

// The window's real fields for those rows, holding the values shown.
template <class Slot>
std::vector<tui::FieldDef> FieldDefsOf(std::span<const Field<Slot>* const> rows, const Slot& slot,
                                       const core::AirConditions& air) {
  std::vector<tui::FieldDef> defs;
  for (const Field<Slot>* f : rows) {
    defs.push_back(tui::FieldDef::Real(f->column, f->row, f->decimals, f->width));
    defs.back().value = Shown(*f, slot, air);
  }
  return defs;
}

// The rows' item help in field order; empty when the window has none.
template <class Slot>
std::vector<tui::Topic> TopicsOf(std::span<const Field<Slot>* const> rows, const Slot& slot) {
  std::vector<tui::Topic> topics;
  for (const Field<Slot>* f : rows) {
    if (f->topics == nullptr) return {};
    const std::span<const tui::Topic> all = f->topics(slot);
    topics.push_back(f->row >= 1 && f->row <= all.size() ? all[f->row - 1] : tui::Topic{});
  }
  return topics;
}

// Stores the values of a run: the rows without a rule first, in row order,
// then those with one, which may follow from the others.
template <class Slot>
void StoreFields(std::span<const Field<Slot>* const> rows, std::span<const tui::FieldDef> defs,
                 Slot& slot, const core::AirConditions& air) {
  for (bool ruled : {false, true})
    for (size_t i = 0; i < rows.size() && i < defs.size(); ++i)
      if ((rows[i]->store != nullptr) == ruled) StoreShown(*rows[i], slot, defs[i].value, air);
}

// Writes the values of `window`'s fields for `slot` into the current
// window, each at its place in its format, without running the window.
template <class Slot>
void WriteFields(tui::Ui& ui, std::span<const Field<Slot>> table, int window, const Slot& slot,
                 const core::AirConditions& air) {
  for (const Field<Slot>* f : RowsIn(table, window, slot)) {
    ui.Win().GotoXY(f->column + 1, f->row);
    tui::WriteReal(ui, Shown(*f, slot, air), f->decimals, f->width);
  }
}

// One run of a window: its rows, the values it left in its fields, and
// whether it stored them.
template <class Slot>
struct FieldRun {
  std::vector<const Field<Slot>*> rows;
  std::vector<tui::FieldDef> fields;
  bool changed = false;

  // The value the field of row `name` held at the end; NaN without it.
  double Entered(std::string_view name) const {
    for (size_t i = 0; i < rows.size() && i < fields.size(); ++i)
      if (rows[i]->name == name) return fields[i].value;
    return std::numeric_limits<double>::quiet_NaN();
  }
};

// Writes (displayOnly) or runs `window`'s fields for `slot`, with the rows'
// item help while it runs; a run that changes a value stores them all
// (`changed`). A window without a field for the slot does not run.
template <class Slot>
FieldRun<Slot> RunFields(tui::Ui& ui, tui::WindowId id, std::span<const Field<Slot>> table,
                         int window, Slot& slot, const core::AirConditions& air, bool displayOnly) {
  FieldRun<Slot> run;
  run.rows = RowsIn(table, window, slot);
  if (run.rows.empty()) return run;
  run.fields = FieldDefsOf<Slot>(run.rows, slot, air);
  const std::vector<tui::Topic> topics = TopicsOf<Slot>(run.rows, slot);
  const bool changed =
      topics.empty() ? tui::RunDataWindow(ui, id, run.fields, displayOnly, false)
                     : tui::RunDataWindowWithTopics(ui, id, run.fields, displayOnly, false, topics);
  if (!changed || displayOnly) return run;
  StoreFields<Slot>(run.rows, run.fields, slot, air);
  run.changed = true;
  return run;
}

// The same when only the change counts: true when the run stored values.
template <class Slot>
bool RunFieldWindow(tui::Ui& ui, tui::WindowId id, std::span<const Field<Slot>> table, int window,
                    Slot& slot, const core::AirConditions& air, bool displayOnly) {
  return RunFields(ui, id, table, window, slot, air, displayOnly).changed;
}

}  // namespace box
