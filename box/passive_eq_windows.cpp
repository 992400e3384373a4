/*
 * Keeps the passive equalizer's windows in step with its stored type and values. RowsOf is the one
 * rule for which of L and C a type has; the labels, the fields and the storing of results follow
 * it, so they agree on the row order. EditPassiveEq does not lay the window out, so ShowPassiveEq
 * must have run for the current type first.
 */
#include "box/passive_eq_windows.h"

#include <array>
#include <vector>

#include "tui/data_window.h"

namespace box {

namespace {

constexpr uint16_t kFieldColumn = 4, kDecimals = 2, kWidth = 6;
constexpr double kMilli = 1000.0, kMicro = 1000000.0;

// The component rows of a type: which values the window shows, in order.
struct Rows {
  bool inductor = false;
  bool capacitor = false;
  int count = 0;
};

// A type outside the known range is mapped first, so a stored 7 gives the two rows of Both.
Rows RowsOf(uint8_t type) {
  switch (core::EffectivePassiveType(type)) {
    case core::kPassiveLops:
      return {true, false, 1};
    case core::kPassiveHips:
      return {false, true, 1};
    case core::kPassiveBoth:
      return {true, true, 2};
    default:
      return {};
  }
}

std::vector<tui::FieldDef> FieldsOf(const core::PassiveEqData& eq) {
  const Rows rows = RowsOf(eq.PassiveType);
  std::vector<tui::FieldDef> fields;
  uint16_t row = 1;
  if (rows.inductor) {
    fields.push_back(tui::FieldDef::Real(kFieldColumn, row++, kDecimals, kWidth));
    fields.back().value = eq.L * kMilli;
  }
  if (rows.capacitor) {
    // The capacitor stands on row 1 alone and on row 2 below an inductor, as row has moved on only
    // in the second case.
    fields.push_back(tui::FieldDef::Real(kFieldColumn, row, kDecimals, kWidth));
    fields.back().value = eq.C * kMicro;
  }
  return fields;
}

}  // namespace

PassiveEqPanel::PassiveEqPanel(tui::Ui& ui, tui::Menu& mainMenu, tui::Menu& typeMenu,
                               tui::WindowId componentWindow, const PassiveEqLayout& layout)
    : ui_(ui),
      mainMenu_(mainMenu),
      typeMenu_(typeMenu),
      window_(componentWindow),
      layout_(layout) {}

void PassiveEqPanel::ShowPassiveEq(const core::PassiveEqData& eq) {
  auto& win = ui_.Win();
  const tui::OutputGuard keep(ui_);
  const uint8_t type = core::EffectivePassiveType(eq.PassiveType);
  tui::MarkCurrent(ui_, typeMenu_, type);
  const Rows rows = RowsOf(type);
  if (rows.count == 0) {
    win.Hide(window_);
    // With no components there is nothing to edit, so the main-menu item goes together with the
    // window.
    tui::DisableItem(ui_, mainMenu_, layout_.editItem);
    return;
  }
  const platform::WindowTemplate& t = layout_.componentWindow;
  win.Move(window_, t.x1, t.y1, t.x2, t.y1 + rows.count + 1);
  win.SetCurrent(window_);
  win.Clear();
  int row = 1;
  if (rows.inductor) win.WriteAt(1, row++, kInductorLabel);
  if (rows.capacitor) win.WriteAt(1, row, kCapacitorLabel);
  win.Raise(window_);
  tui::EnableItem(ui_, mainMenu_, layout_.editItem);
  std::vector<tui::FieldDef> fields = FieldsOf(eq);
  // The first flag is true here, to write the values only, and false in EditPassiveEq, where the
  // fields are edited.
  tui::RunDataWindow(ui_, window_, fields, true, false);
}

bool PassiveEqPanel::EditPassiveEq(core::PassiveEqData& eq) {
  const Rows rows = RowsOf(eq.PassiveType);
  if (rows.count == 0) return false;
  std::vector<tui::FieldDef> fields = FieldsOf(eq);
  const tui::OutputGuard keep(ui_);
  if (!tui::RunDataWindow(ui_, window_, fields, false, false)) return false;
  size_t i = 0;
  // The index advances only past a field that exists, so for a capacitor alone fields[0] is C. A
  // change to either field writes both back.
  if (rows.inductor) eq.L = fields[i++].value / kMilli;
  if (rows.capacitor) eq.C = fields[i].value / kMicro;
  return true;
}

void PassiveEqPanel::ChoosePassiveType(core::PassiveEqData& eq) {
  const int choice = tui::RunMenuWithTopics(ui_, typeMenu_, layout_.typeTopics, false);
  const uint8_t type = core::EffectivePassiveType(eq.PassiveType);
  if (layout_.withRs && choice == kRsItem) {
    // The menu's current item returns to the type, because the resistance item is not one.
    tui::MarkCurrent(ui_, typeMenu_, type);
    EditSourceResistance(eq.Rs);
    return;
  }
  // The comparison uses the effective type: with 7 stored, choosing Both changes nothing and the 7
  // stays, while choosing another type replaces it.
  if (choice >= core::kPassiveNone && choice <= core::kPassiveBoth && choice != type) {
    eq.PassiveType = static_cast<uint8_t>(choice);
  }
  // Also runs when the type was kept, which marks it again in the menu.
  ShowPassiveEq(eq);
}

bool PassiveEqPanel::EditSourceResistance(double& Rs) {
  auto& win = ui_.Win();
  const tui::OutputGuard keep(ui_);
  const tui::WindowId w = ui_.OpenWindow(layout_.rsWindow);
  win.WriteAt(1, 1, kRsLabel);
  std::array<tui::FieldDef, 1> field{tui::FieldDef::Real(12, 1, 2, 5)};
  field[0].value = Rs;
  // The result is held until the window is closed, so the temporary window goes away after Esc as
  // well.
  const bool changed = tui::RunDataWindow(ui_, w, field, false, false);
  if (changed) Rs = field[0].value;
  win.Close(w);
  return changed;
}

}  // namespace box
