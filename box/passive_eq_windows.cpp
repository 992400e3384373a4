/*
 * Lays out, fills and runs the component window of the passive equalizer, along with its type menu
 * and source resistance window. RowsOf picks the fields that apply to the record's type, and
 * showing and editing both build on it, so an empty result means there is nothing to show or edit.
 * EditPassiveEq neither sizes nor labels the window, so ShowPassiveEq has to run first for the
 * current type, as ChoosePassiveType sees to after a type choice.
 */
#include "box/passive_eq_windows.h"

#include <array>
#include <vector>

#include "box/field_window.h"
#include "tui/data_window.h"

namespace box {

namespace {

// The component rows of a type, one after the other from row 1.
std::vector<const Field<core::PassiveEqData>*> RowsOf(const core::PassiveEqData& eq) {
  return RowsIn<core::PassiveEqData>(kPassiveFields, kPassiveWindow, eq);
}

std::vector<tui::FieldDef> FieldsOf(const core::PassiveEqData& eq) {
  std::vector<tui::FieldDef> fields = FieldDefsOf<core::PassiveEqData>(RowsOf(eq), eq, {});
  // The table puts C on row 2, which fits only below L. With Hips, C is the sole field, and index
  // 0 moves it to row 1.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].row = static_cast<uint16_t>(i + 1);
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
  const std::vector<const Field<core::PassiveEqData>*> rows = RowsOf(eq);
  if (rows.empty()) {
    win.Hide(window_);
    tui::DisableItem(ui_, mainMenu_, layout_.editItem);
    return;
  }
  const platform::WindowTemplate& t = layout_.componentWindow;
  win.Move(window_, t.x1, t.y1, t.x2, static_cast<int>(t.y1 + rows.size() + 1));
  win.SetCurrent(window_);
  win.Clear();
  for (size_t i = 0; i < rows.size(); ++i)
    win.WriteAt(1, static_cast<int>(i) + 1,
                rows[i]->name == "L" ? kInductorLabel : kCapacitorLabel);
  win.Raise(window_);
  tui::EnableItem(ui_, mainMenu_, layout_.editItem);
  // These fields are local and nothing is stored from them, so showing leaves the record
  // unchanged.
  std::vector<tui::FieldDef> fields = FieldsOf(eq);
  tui::RunDataWindow(ui_, window_, fields, true, false);
}

bool PassiveEqPanel::EditPassiveEq(core::PassiveEqData& eq) {
  const std::vector<const Field<core::PassiveEqData>*> rows = RowsOf(eq);
  if (rows.empty()) return false;
  std::vector<tui::FieldDef> fields = FieldsOf(eq);
  const tui::OutputGuard keep(ui_);
  if (!tui::RunDataWindow(ui_, window_, fields, false, false)) return false;
  // Rows and fields must match one to one; both were built from the same unchanged record, so they
  // do.
  StoreFields<core::PassiveEqData>(rows, fields, eq, {});
  return true;
}

void PassiveEqPanel::ChoosePassiveType(core::PassiveEqData& eq) {
  const int choice = tui::RunMenuWithTopics(ui_, typeMenu_, layout_.typeTopics, false);
  const uint8_t type = core::EffectivePassiveType(eq.PassiveType);
  if (layout_.withRs && choice == kRsItem) {
    // Item 4 is not a type, so the mark is set back to the type in force.
    tui::MarkCurrent(ui_, typeMenu_, type);
    EditSourceResistance(eq.Rs);
    return;
  }
  // The comparison uses the effective type: with a stored 7, which counts as Both (3), choosing
  // Both leaves the 7 in place, while choosing 1 stores 1.
  if (choice >= core::kPassiveNone && choice <= core::kPassiveBoth && choice != type) {
    eq.PassiveType = static_cast<uint8_t>(choice);
  }
  ShowPassiveEq(eq);
}

bool PassiveEqPanel::EditSourceResistance(double& Rs) {
  auto& win = ui_.Win();
  // Made before the window opens, this guard ends only after Close has removed that window.
  const tui::OutputGuard keep(ui_);
  const tui::WindowId w = ui_.OpenWindow(layout_.rsWindow);
  win.WriteAt(1, 1, kRsLabel);
  const Field<core::PassiveEqData>& f = kSourceResistanceFields[0];
  std::array<tui::FieldDef, 1> field{tui::FieldDef::Real(f.column, f.row, f.decimals, f.width)};
  field[0].value = Rs;
  const bool changed = tui::RunDataWindow(ui_, w, field, false, false);
  if (changed) Rs = field[0].value;
  win.Close(w);
  return changed;
}

}  // namespace box
