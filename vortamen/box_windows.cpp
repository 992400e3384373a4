/*
 * Draws and edits the windows whose content depends on the box type, and the result lines computed
 * from the same slot. The Show functions turn a SystemSlot into screen text, and the Edit
 * functions run a field or losses window on it and report a change. fB and fP are tied by the
 * tuning rule, so ShowBox and EditBox apply it to the slot before later calls read either value.
 * Functions that select windows themselves hold an OutputGuard, which gives the caller its output
 * window back.
 */
#include "vortamen/box_windows.h"

#include <array>
#include <string>

#include "box/field_window.h"
#include "box/losses_window.h"
#include "tui/data_window.h"
#include "vortamen/fields.h"
#include "vortamen/help_texts.h"
#include "vortamen/layout.h"
#include "vortamen/misc_calc.h"

namespace vortamen {

namespace {

using tui::FieldDef;

// Reals of the box window: 2 decimals in width 6.
constexpr uint16_t kBoxDecimals = 2, kBoxWidth = 6;

// Starts a line of a window afresh: nothing of an earlier, longer text stays.
void StartLine(tui::Ui& ui, tui::WindowId w, int row) {
  // The window stays selected on return, so callers hold an OutputGuard and write the line
  // straight away.
  ui.Win().SetCurrent(w);
  ui.Win().GotoXY(1, row);
  ui.Win().ClearEol();
}

// The losses window and its QBS line on row 2 of the box area.
box::LossesWindow LossesOf(const BoxWindowIds& w) {
  return box::LossesWindow{w.losses, layout::kLossesWindow, w.boxArea, 2};
}

bool IsClosed(const SystemSlot& slot) {
  return KindOf(slot) == BoxKind::Closed;
}

// Writing continues at the cursor, so StartLine has to come first. The unit is the caller's
// choice: the vent length passes through here with cm.
void WriteFrequencyLine(tui::Ui& ui, std::string_view label, double value, std::string_view unit) {
  ui.Win().Write(label);
  tui::WriteReal(ui, value, kBoxDecimals, kBoxWidth);
  ui.Win().Write(unit);
}

// The box window's rows by type: PR 3, vented 2, closed 1.
int BoxRows(BoxKind kind) {
  switch (kind) {
    case BoxKind::PassiveRadiator:
      return 3;
    case BoxKind::Vented:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

void ShowBox(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot) {
  ApplyTuningRule(slot);
  const BoxKind kind = KindOf(slot);
  const int rows = BoxRows(kind);
  tui::OutputGuard out(ui);
  const auto& t = layout::kBoxWindow;
  // The height follows the type: the text rows plus two frame lines. A PR box ends at y1 + 4, a
  // vented one at y1 + 3 and a closed one at y1 + 2. The clear comes after the move and so works
  // on the new size.
  ui.Win().Move(w.box, t.x1, t.y1, t.x2, t.y1 + rows + 1);
  ui.Win().SetCurrent(w.box);
  ui.Win().Clear();
  ui.Win().WriteAt(1, 1, "VB =        l ");
  // The label carries blanks where the number belongs, so the number goes in second, at columns 6
  // to 11 with the unit at column 13. In the reverse order the blanks would wipe it out.
  ui.Win().GotoXY(6, 1);
  tui::WriteReal(ui, slot.VB, kBoxDecimals, kBoxWidth);
  if (rows >= 2) {
    const bool pr = kind == BoxKind::PassiveRadiator;
    ui.Win().WriteAt(1, 2, pr ? "fP =        Hz" : "fB =        Hz");
    ui.Win().GotoXY(6, 2);
    tui::WriteReal(ui, pr ? slot.fP : slot.fB, kBoxDecimals, kBoxWidth);
  }
  if (rows >= 3) {
    ui.Win().WriteAt(1, 3, "VP =        l");
    ui.Win().GotoXY(6, 3);
    tui::WriteReal(ui, slot.VP, kBoxDecimals, kBoxWidth);
  }
}

bool EditBox(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot) {
  if (!box::RunFieldWindow<SystemSlot>(ui, w.box, kFields.Rows(), kBoxWindow, slot, {}, false))
    return false;
  ApplyTuningRule(slot);
  return true;
}

void ShowLosses(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot) {
  box::ShowLosses(ui, LossesOf(w), box::LossQsOf(slot), IsClosed(slot));
}

bool EditLosses(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot) {
  // Taken once before the edit, so the window and its help topics follow the same box type.
  const bool closed = IsClosed(slot);
  return box::EditSlotLosses(ui, LossesOf(w), slot, closed, LossesTopics(closed));
}

void ShowVentOrPR(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot) {
  const BoxKind kind = KindOf(slot);
  if (kind == BoxKind::Closed) {
    ui.Win().Hide(w.ventOrPR);
    return;
  }
  tui::OutputGuard out(ui);
  ui.Win().Raise(w.ventOrPR);
  ui.Win().SetCurrent(w.ventOrPR);
  ui.Win().Clear();
  const bool pr = kind == BoxKind::PassiveRadiator;
  ui.Win().WriteAt(1, 1, pr ? "P-R  AREA:" : "VENT DIAM:");
  ui.Win().WriteAt(1, 2, pr ? "       cm²" : "       cm");
  // The unit line was written from column 1, so the number now overwrites its leading blanks: five
  // columns, with the unit at column 8.
  ui.Win().GotoXY(1, 2);
  if (pr) {
    tui::WriteReal(ui, slot.PRArea, 1, 5);
  } else {
    tui::WriteReal(ui, slot.VentDiameter, 2, 5);
  }
}

bool EditVentOrPR(tui::Ui& ui, const BoxWindowIds& w, SystemSlot& slot,
                  const core::AirConditions& air) {
  if (!box::RunFieldWindow<SystemSlot>(ui, w.ventOrPR, kFields.Rows(), kVentOrPRWindow, slot, air,
                                       false))
    return false;
  // For a PR box the field is the area, and no vent length is shown. The slot keeps a diameter
  // while the length is computed from a radius, so 10 cm is passed on as 5.
  if (IsVented(slot)) ShowVentLength(ui, w, slot.fB, slot.VentDiameter / 2.0, slot.VB, air);
  return true;
}

void ShowVentLength(tui::Ui& ui, const BoxWindowIds& w, double fB, double radius, double VB,
                    const core::AirConditions& air) {
  tui::OutputGuard out(ui);
  const double length = VentLength(fB, radius, VB, air.SoundSpeed);
  StartLine(ui, w.boxArea, 1);
  WriteFrequencyLine(ui, "VL  = ", length, " cm");
  // The length is already on its line when the warning appears. The call then blocks until a key
  // arrives and drops that key, so ShowMisc can block as well for a vented box.
  if (VentTooShort(length)) {
    auto& win = ui.Win();
    const tui::WindowId full = win.FullScreen();
    win.SetCurrent(full);
    win.WriteAt(1, 25, layout::kVentWarning);
    ui.WaitKey();
    win.SetCurrent(full);
    win.WriteAt(1, 25, std::string(layout::kVentWarning.size(), ' '));
  }
}

void ShowMisc(tui::Ui& ui, const BoxWindowIds& w, const SystemSlot& slot,
              const core::AirConditions& air) {
  tui::OutputGuard out(ui);
  switch (KindOf(slot)) {
    case BoxKind::Closed:
      StartLine(ui, w.boxArea, 1);
      WriteFrequencyLine(ui, "fC  = ", ClosedBoxResonance(slot), " Hz");
      break;
    case BoxKind::PassiveRadiator:
      StartLine(ui, w.boxArea, 1);
      WriteFrequencyLine(ui, "fB  = ", slot.fB, " Hz");
      break;
    case BoxKind::Vented:
      ShowVentLength(ui, w, slot.fB, slot.VentDiameter / 2.0, slot.VB, air);
      break;
  }
  box::ShowQBS(ui, LossesOf(w), box::LossQsOf(slot), IsClosed(slot));
  const CutOffs cut = ComputeCutOffs(slot);
  // One flag covers both cut-offs, so f3B and f3S show numbers together or "Bad value" together.
  // StartLine empties the row first, so no digits or unit remain behind the shorter text.
  auto cutOffLine = [&](tui::WindowId win, int row, std::string_view name, double f) {
    StartLine(ui, win, row);
    ui.Win().Write(name);
    if (cut.valid) {
      WriteFrequencyLine(ui, "= ", f, " Hz");
    } else {
      ui.Win().Write("Bad value");
    }
  };
  cutOffLine(w.boxArea, 3, "f3B ", cut.f3B);
  ui.Win().SetCurrent(w.systemArea);
  ui.Win().Clear();
  cutOffLine(w.systemArea, 1, "f3S ", cut.f3S);
}

}  // namespace vortamen
