/*
 * Shows and edits the chamber part of a SystemSlot in text windows whose handles the caller keeps
 * in ChamberWindows. The Open functions create the windows with starting labels. The Show
 * functions then fit frame, labels and values to the slot's chamber kind, so they must run again
 * after that kind changes. The Edit functions run the fields on the caller's slot and report a
 * change. Rear and front box take their fields from the same kFields table, and ShowFrontBox draws
 * its values through EditFrontBox in display mode.
 */
#include "selvaran/chamber_windows.h"

#include <array>
#include <span>
#include <string_view>

#include "box/derived.h"
#include "box/field_window.h"
#include "box/losses_window.h"
#include "selvaran/fields.h"
#include "selvaran/help_texts.h"
#include "selvaran/layout.h"
#include "selvaran/misc_calc.h"
#include "tui/data_window.h"
#include "tui/help.h"

namespace selvaran {

namespace {

// Lower frame rows of the rear box window: Pr, Vented, Closed.
constexpr std::array<uint16_t, 3> kRearBoxBottom{8, 7, 5};

// The front box window's fields, all at column 6: a lossless Q shows as ∞.
constexpr uint16_t kFrontColumn = 6;
// The two extra rows hold VPF and QPF: a Pr shows six rows, a vent four.
constexpr int kFrontVentBottom = 15, kFrontPrBottom = 17;
// These labels start at row 3, below VBF and QAF, which both kinds share. Each is 16 columns wide,
// blanks included, so one kind's rows fully cover the other's units.
constexpr std::array<std::string_view, 2> kFrontVentLabels{"fBF =         Hz", "VD  =         cm"};
constexpr std::array<std::string_view, 4> kFrontPrLabels{"fPF =         Hz", "SPF =        cm²",
                                                         "VPF =         l ", "QPF =           "};

// The second line is padded to the 45 columns of the first.
constexpr std::array<std::string_view, 2> kVentWarning{
    "Vent length is <= 0!.  Increase vent diameter",
    "or decrease volume or resonant frequency.    "};
// The warning stands in an item-help box from row 19 whose right frame ends
// on the screen's last column (the box is 4 columns wider than its lines).
constexpr int kWarningY = 19;
// 79 - 45 - 3 = 31, so the 49-column box covers columns 31 to 79. size() counts bytes, which equal
// columns only while the line stays plain ASCII.
constexpr int kWarningX = 79 - static_cast<int>(kVentWarning[0].size()) - 3;

// The rear losses window, with QBS on row 1 of the REAR BOX area.
box::LossesWindow LossesOf(const ChamberWindows& w) {
  return box::LossesWindow{w.rearLosses, layout::kRearLossesWindow, w.rearArea, 1};
}

bool RearIsClosed(const SystemSlot& slot) {
  return RearOf(slot) == RearKind::Closed;
}

}  // namespace

tui::WindowId OpenRearLossesWindow(tui::Ui& ui) {
  return box::OpenLossesWindow(ui, layout::kRearLossesWindow);
}

// The VB label is written only here; ShowRearBox rewrites the labels from row 2 down.
tui::WindowId OpenRearBoxWindow(tui::Ui& ui) {
  return tui::OpenWithRows(ui, layout::kRearBoxWindow,
                           std::array<std::string_view, 4>{"VB =         l ", "fB =         Hz",
                                                           "VP =         l", "SP =        cm²"});
}

tui::WindowId OpenFrontBoxWindow(tui::Ui& ui) {
  return tui::OpenWithRows(ui, layout::kFrontBoxWindow,
                           std::array<std::string_view, 4>{
                               "VBF =         l", "QAF =", "fBF =         Hz", "VD  =         cm"});
}

tui::WindowId OpenConnectionWindow(tui::Ui& ui) {
  return ui.OpenWindow(layout::kConnectionWindow);
}

void ShowRearLosses(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  box::ShowLosses(ui, LossesOf(w), box::LossQsOf(slot), RearIsClosed(slot));
}

bool EditRearLosses(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot) {
  const bool closed = RearIsClosed(slot);
  return box::EditSlotLosses(ui, LossesOf(w), slot, closed, RearLossesTopics(closed));
}

void ShowRearBox(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  const RearKind kind = RearOf(slot);
  const auto& t = layout::kRearBoxWindow;
  // The kind is the index, so kRearBoxBottom must keep the order of RearKind. Move comes before
  // the labels because rows it uncovers are blank: going from Closed (5) to Pr (8) opens three of
  // them.
  ui.Win().Move(w.rearBox, t.x1, t.y1, t.x2, kRearBoxBottom[static_cast<size_t>(kind)]);
  tui::OutputGuard out(ui, w.rearBox);
  if (kind == RearKind::Pr) {
    // The blank after "l" wipes the "m" of "cm" that a vent's VD label leaves on this row.
    tui::WriteRows(
        ui, 2,
        std::array<std::string_view, 3>{"fP =         Hz", "VP =         l ", "SP =        cm²"});
  } else if (kind == RearKind::Vented) {
    tui::WriteRows(ui, 2, std::array<std::string_view, 2>{"fB =         Hz", "VD =         cm"});
  }
  box::WriteFields<SystemSlot>(ui, kFields.Rows(), kRearBoxWindow, slot, {});
}

bool EditRearBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot) {
  return box::RunFieldWindow<SystemSlot>(ui, w.rearBox, kFields.Rows(), kRearBoxWindow, slot, {},
                                         false);
}

void ShowFrontBox(tui::Ui& ui, const ChamberWindows& w, tui::Menu& frontMenu,
                  const SystemSlot& slot, const core::AirConditions& air) {
  const FrontKind kind = FrontOf(slot);
  auto& win = ui.Win();
  if (kind == FrontKind::None) {
    // Without a front chamber neither a menu mark nor the window may remain from the previous
    // kind.
    tui::ClearMark(ui, frontMenu);
    win.Hide(w.frontBox);
    return;
  }
  // The menu's items are pVent, Pr, Mvent; the codes are 1, 0, 2.
  const int item = kind == FrontKind::pVent ? 0 : kind == FrontKind::Pr ? 1 : 2;
  tui::MarkCurrent(ui, frontMenu, item);
  const bool pr = kind == FrontKind::Pr;
  const auto& t = layout::kFrontBoxWindow;
  win.Move(w.frontBox, t.x1, t.y1, t.x2, pr ? kFrontPrBottom : kFrontVentBottom);
  {
    tui::OutputGuard out(ui, w.frontBox);
    if (pr) {
      tui::WriteRows(ui, 3, kFrontPrLabels);
    } else {
      tui::WriteRows(ui, 3, kFrontVentLabels);
    }
  }
  // Raise also brings the window back after None has hidden it.
  win.Raise(w.frontBox);
  // The slot is const here while EditFrontBox takes a mutable one, so it gets a copy that is then
  // dropped.
  SystemSlot copy = slot;
  EditFrontBox(ui, w, copy, air, true);
}

bool EditFrontBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot,
                  const core::AirConditions& air, bool displayOnly) {
  const bool pr = FrontIsPr(slot);
  const box::FieldRun<SystemSlot> run = box::RunFields<SystemSlot>(
      ui, w.frontBox, kFields.Rows(), kFrontBoxWindow, slot, air, displayOnly);
  const bool changed = run.changed;
  // The stored length follows the entered tuning (the window's rule); one
  // too short for it is shown.
  if (changed && !pr &&
      FrontVentLengthFor(run.Entered("VLF"), slot.VBF, slot.VDF, air.SoundSpeed).tooShort)
    ShowVentWarning(ui);
  ui.ResetItemHelp();
  // The ∞ goes in after the field run, over the number in the field; ClearEol removes the digits
  // and the two writes must target the front box.
  tui::OutputGuard out(ui, w.frontBox);
  if (slot.QAF >= kLossless) {
    ui.Win().GotoXY(kFrontColumn, 2);
    ui.Win().ClearEol();
    ui.Win().Write(" ∞");
  }
  // Row 6 exists only in the Pr layout, so a large QPF kept in a vent's slot must not be drawn.
  if (pr && slot.QPF >= kLossless) {
    ui.Win().GotoXY(kFrontColumn, 6);
    ui.Win().ClearEol();
    ui.Win().Write("  ∞");
  }
  return changed && !displayOnly;
}

void ShowConnection(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  tui::OutputGuard out(ui, w.connection);
  // The blank after "Cascade" covers the last letter of "Parallel".
  ui.Win().WriteAt(1, 1, ConnectionOf(slot) == ConnectionKind::Cascade ? "Cascade " : "Parallel");
}

void ShowVentWarning(tui::Ui& ui) {
  tui::ShowHelp(ui, std::span<const std::string_view>(kVentWarning), kWarningX, kWarningY);
}

}  // namespace selvaran
