/*
 * Opens, draws and edits the four chamber windows, choosing rows, labels and fields by the rear
 * and front type read from the slot. The ids returned on opening go into a ChamberWindows, by
 * which the Show and Edit functions find their windows. Rear box values pass between slot and
 * fields unchanged, while the front box converts between the record's SI units and litres, cm and
 * cm². After a change of type, a box window's Show function has to run before its Edit function,
 * because it sets the window's height and rewrites the labels.
 */
#include "selvaran/chamber_windows.h"

#include <array>
#include <span>
#include <string_view>

#include "box/derived.h"
#include "box/losses_window.h"
#include "selvaran/help_texts.h"
#include "selvaran/layout.h"
#include "selvaran/misc_calc.h"
#include "tui/data_window.h"
#include "tui/help.h"

namespace selvaran {

namespace {

using tui::FieldDef;

// The rear box window's fields: three reals with 2 decimals in width 6, and
// the PR area with 1 decimal in width 5.
constexpr uint16_t kRearColumn = 5;
constexpr uint16_t kRearDecimals = 2, kRearWidth = 6;
constexpr uint16_t kAreaDecimals = 1, kAreaWidth = 5;

// Lower frame rows of the rear box window: Pr, Vented, Closed.
constexpr std::array<uint16_t, 3> kRearBoxBottom{8, 7, 5};

// The front box window's fields, all at column 6.
constexpr uint16_t kFrontColumn = 6;
// A PR has six rows of fields and a vent four, hence the difference of two; a row added to either
// set needs its bottom moved as well.
constexpr int kFrontVentBottom = 15, kFrontPrBottom = 17;
// Both label sets start on row 3, below VBF and QAF, which the two types share. Their order must
// follow the field indices in FrontFieldsOf.
constexpr std::array<std::string_view, 2> kFrontVentLabels{"fBF =         Hz", "VD  =         cm"};
constexpr std::array<std::string_view, 4> kFrontPrLabels{"fPF =         Hz", "SPF =        cm²",
                                                         "VPF =         l ", "QPF =           "};

// The blanks at the end of the second line bring it to the 45 columns of the first.
constexpr std::array<std::string_view, 2> kVentWarning{
    "Vent length is <= 0!.  Increase vent diameter",
    "or decrease volume or resonant frequency.    "};
// The warning stands in an item-help box from row 19 whose right frame ends
// on the screen's last column (the box is 4 columns wider than its lines).
constexpr int kWarningY = 19;
// 79 - 45 - 3 = 31, so a box of 45 + 4 = 49 columns covers 31 to 79. size() counts bytes, which
// equals columns only while the text is plain ASCII.
constexpr int kWarningX = 79 - static_cast<int>(kVentWarning[0].size()) - 3;

// Writes to the current output window, so the caller must have selected it. Only the cells under
// each label change; a shorter label needs trailing blanks to cover a longer one.
void WriteLabels(tui::Ui& ui, int firstRow, std::span<const std::string_view> labels) {
  for (size_t i = 0; i < labels.size(); ++i) {
    ui.Win().WriteAt(1, firstRow + static_cast<int>(i), labels[i]);
  }
}

void WriteValue(tui::Ui& ui, int column, int row, double value, int decimals, int width) {
  ui.Win().GotoXY(column, row);
  tui::WriteReal(ui, value, decimals, width);
}

// False for None as well as for both vents, so callers that must tell None apart have to test for
// it first.
bool FrontIsPr(const SystemSlot& slot) {
  return FrontOf(slot) == FrontKind::Pr;
}

// The front box fields for the front type: four for a vent, six for a PR.
struct FrontFields {
  std::array<FieldDef, 6> fields;
  size_t count;
};

// Builds the fields in window order with their values in window units; EditFrontBox reads them
// back by the same indices. Six are always constructed, but for a vent the count of 4 keeps the
// last two out of use.
FrontFields FrontFieldsOf(const SystemSlot& slot, const core::AirConditions& air) {
  const bool pr = FrontIsPr(slot);
  FrontFields f{{FieldDef::Real(kFrontColumn, 1, 2, 6), FieldDef::Real(kFrontColumn, 2, 1, 6),
                 FieldDef::Real(kFrontColumn, 3, 2, 6),
                 pr ? FieldDef::Real(kFrontColumn, 4, 1, 5) : FieldDef::Real(kFrontColumn, 4, 1, 6),
                 FieldDef::Real(kFrontColumn, 5, 2, 6), FieldDef::Real(kFrontColumn, 6, 1, 6)},
                pr ? size_t{6} : size_t{4}};
  // m³ to litres: 0.02 is shown as 20.
  f.fields[0].value = slot.VBF * 1000.0;
  f.fields[1].value = slot.QAF;
  if (pr) {
    f.fields[2].value = slot.fPF;
    f.fields[3].value = slot.SPF * 10000.0;
    f.fields[4].value = slot.VPF * 1000.0;
    f.fields[5].value = slot.QPF;
  } else {
    // The tuning is worked out from the slot each time; what an edit stores for it is the vent
    // length VLF.
    f.fields[2].value = FrontVentTuning(slot, air.SoundSpeed);
    f.fields[3].value = slot.VDF * 100.0;
  }
  return f;
}

// The rear losses window, with QBS on row 1 of the REAR BOX area.
box::LossesWindow LossesOf(const ChamberWindows& w) {
  return box::LossesWindow{w.rearLosses, layout::kRearLossesWindow, w.rearArea, 1};
}

bool RearIsClosed(const SystemSlot& slot) {
  return RearOf(slot) == RearKind::Closed;
}

}  // namespace

tui::WindowId OpenRearLossesWindow(tui::Ui& ui) {
  const tui::WindowId w = ui.OpenWindow(layout::kRearLossesWindow);
  WriteLabels(ui, 1, std::array<std::string_view, 3>{"QAS =", "QLS =", "QPS ="});
  return w;
}

tui::WindowId OpenRearBoxWindow(tui::Ui& ui) {
  const tui::WindowId w = ui.OpenWindow(layout::kRearBoxWindow);
  // Row 1 is labelled only here; ShowRearBox replaces the rows below it to suit the type.
  WriteLabels(ui, 1,
              std::array<std::string_view, 4>{"VB =         l ", "fB =         Hz",
                                              "VP =         l", "SP =        cm²"});
  return w;
}

tui::WindowId OpenFrontBoxWindow(tui::Ui& ui) {
  const tui::WindowId w = ui.OpenWindow(layout::kFrontBoxWindow);
  WriteLabels(ui, 1,
              std::array<std::string_view, 4>{"VBF =         l", "QAF =", "fBF =         Hz",
                                              "VD  =         cm"});
  return w;
}

// Opened without labels, since ShowConnection supplies the whole text.
tui::WindowId OpenConnectionWindow(tui::Ui& ui) {
  return ui.OpenWindow(layout::kConnectionWindow);
}

void ShowRearLosses(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  box::ShowLosses(ui, LossesOf(w), box::LossQsOf(slot), RearIsClosed(slot));
}

bool EditRearLosses(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot) {
  // Taken once, so that the rows offered and the help topics agree on the rear type.
  const bool closed = RearIsClosed(slot);
  return box::EditSlotLosses(ui, LossesOf(w), slot, closed, RearLossesTopics(closed));
}

void ShowRearBox(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  const RearKind kind = RearOf(slot);
  const auto& t = layout::kRearBoxWindow;
  // Resize before writing: Move clears the cells it uncovers, so a window growing from Closed to
  // Pr has blank rows until the labels below are written again.
  ui.Win().Move(w.rearBox, t.x1, t.y1, t.x2, kRearBoxBottom[static_cast<size_t>(kind)]);
  tui::OutputGuard out(ui, w.rearBox);
  WriteValue(ui, kRearColumn + 1, 1, slot.VB, kRearDecimals, kRearWidth);
  if (kind == RearKind::Pr) {
    // The blank after "l" covers the "m" of "cm" that a vented box leaves on row 3.
    WriteLabels(
        ui, 2,
        std::array<std::string_view, 3>{"fP =         Hz", "VP =         l ", "SP =        cm²"});
    WriteValue(ui, kRearColumn + 1, 2, slot.fP, kRearDecimals, kRearWidth);
    WriteValue(ui, kRearColumn + 1, 3, slot.VP, kRearDecimals, kRearWidth);
    WriteValue(ui, kRearColumn + 1, 4, slot.SP, kAreaDecimals, kAreaWidth);
  } else if (kind == RearKind::Vented) {
    WriteLabels(ui, 2, std::array<std::string_view, 2>{"fB =         Hz", "VD =         cm"});
    WriteValue(ui, kRearColumn + 1, 2, slot.fB, kRearDecimals, kRearWidth);
    WriteValue(ui, kRearColumn + 1, 3, slot.VD, kRearDecimals, kRearWidth);
  }
}

bool EditRearBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot) {
  const RearKind kind = RearOf(slot);
  std::array<FieldDef, 4> fields{FieldDef::Real(kRearColumn, 1, kRearDecimals, kRearWidth),
                                 FieldDef::Real(kRearColumn, 2, kRearDecimals, kRearWidth),
                                 FieldDef::Real(kRearColumn, 3, kRearDecimals, kRearWidth),
                                 FieldDef::Real(kRearColumn, 4, kAreaDecimals, kAreaWidth)};
  // The values of each field by type, in field order.
  std::array<double*, 4> values{};
  // Only the first `count` pointers are set; the rest stay null, so both loops below must stop at
  // `count`.
  size_t count = 1;
  values[0] = &slot.VB;
  if (kind == RearKind::Pr) {
    values[1] = &slot.fP, values[2] = &slot.VP, values[3] = &slot.SP;
    count = 4;
  } else if (kind == RearKind::Vented) {
    values[1] = &slot.fB, values[2] = &slot.VD;
    count = 3;
  }
  for (size_t i = 0; i < count; ++i) fields[i].value = *values[i];
  const bool changed =
      tui::RunDataWindowWithTopics(ui, w.rearBox, std::span(fields.data(), count), false, false,
                                   RearBoxTopics(static_cast<int>(kind)));
  if (changed) {
    // Fields and slot share units here, so the values go back without conversion.
    for (size_t i = 0; i < count; ++i) *values[i] = fields[i].value;
  }
  return changed;
}

void ShowFrontBox(tui::Ui& ui, const ChamberWindows& w, tui::Menu& mainMenu, tui::Menu& frontMenu,
                  const SystemSlot& slot, const core::AirConditions& air) {
  const FrontKind kind = FrontOf(slot);
  auto& win = ui.Win();
  if (kind == FrontKind::None) {
    tui::DisableItem(ui, mainMenu, layout::kFrontBox);
    tui::ClearMark(ui, frontMenu);
    win.Hide(w.frontBox);
    // Leaving here also keeps None from reaching EditFrontBox, which would treat it as a vent.
    return;
  }
  tui::EnableItem(ui, mainMenu, layout::kFrontBox);
  // The menu's items are pVent, Pr, Mvent; the codes are 1, 0, 2.
  const int item = kind == FrontKind::pVent ? 0 : kind == FrontKind::Pr ? 1 : 2;
  tui::MarkCurrent(ui, frontMenu, item);
  const bool pr = kind == FrontKind::Pr;
  const auto& t = layout::kFrontBoxWindow;
  win.Move(w.frontBox, t.x1, t.y1, t.x2, pr ? kFrontPrBottom : kFrontVentBottom);
  {
    // The window may still be hidden at this point; its buffer takes the text, and Raise then
    // shows it with the right labels.
    tui::OutputGuard out(ui, w.frontBox);
    if (pr) {
      WriteLabels(ui, 3, kFrontPrLabels);
    } else {
      WriteLabels(ui, 3, kFrontVentLabels);
    }
  }
  win.Raise(w.frontBox);
  // EditFrontBox takes a slot it may modify, so the display run gets a copy and the caller's const
  // slot is left alone.
  SystemSlot copy = slot;
  EditFrontBox(ui, w, copy, air, true);
}

bool EditFrontBox(tui::Ui& ui, const ChamberWindows& w, SystemSlot& slot,
                  const core::AirConditions& air, bool displayOnly) {
  const bool pr = FrontIsPr(slot);
  FrontFields f = FrontFieldsOf(slot, air);
  const auto fields = std::span(f.fields.data(), f.count);
  const bool changed =
      tui::RunDataWindowWithTopics(ui, w.frontBox, fields, displayOnly, false, FrontBoxTopics(pr));
  // One changed field stores the whole set. For a vent this means that a new volume or diameter
  // keeps the entered fBF and alters the length instead.
  if (changed && !displayOnly) {
    slot.VBF = fields[0].value / 1000.0;
    slot.QAF = fields[1].value;
    if (pr) {
      slot.fPF = fields[2].value;
      slot.SPF = fields[3].value / 10000.0;
      slot.VPF = fields[4].value / 1000.0;
      slot.QPF = fields[5].value;
    } else {
      slot.VDF = fields[3].value / 100.0;
      // VBF and VDF must already be stored in SI units, as the length is computed from the new
      // values and not the old ones.
      const FrontVentLength vent =
          FrontVentLengthFor(fields[2].value, slot.VBF, slot.VDF, air.SoundSpeed);
      // The warning does not reject the input: a finite length is stored even when it is too
      // short.
      if (vent.tooShort) ShowVentWarning(ui);
      // A length that cannot be computed (a zero volume or tuning) keeps the
      // stored one, so putting the input right brings the tuning back.
      box::StoreIfFinite(slot.VLF, vent.VLF);
    }
  }
  ui.ResetItemHelp();
  tui::OutputGuard out(ui, w.frontBox);
  // Done after every run, changed or not, because the run writes QAF as a number and the sign has
  // to replace it. ClearEol removes the digits first.
  if (slot.QAF >= kLossless) {
    ui.Win().GotoXY(kFrontColumn, 2);
    ui.Win().ClearEol();
    ui.Win().Write(" ∞");
  }
  if (pr && slot.QPF >= kLossless) {
    ui.Win().GotoXY(kFrontColumn, 6);
    ui.Win().ClearEol();
    ui.Win().Write("  ∞");
  }
  return changed && !displayOnly;
}

void ShowConnection(tui::Ui& ui, const ChamberWindows& w, const SystemSlot& slot) {
  tui::OutputGuard out(ui, w.connection);
  // "Cascade " is padded to the eight letters of "Parallel"; without the blank, a switch would
  // leave "Cascadel".
  ui.Win().WriteAt(1, 1, ConnectionOf(slot) == ConnectionKind::Cascade ? "Cascade " : "Parallel");
}

void ShowVentWarning(tui::Ui& ui) {
  tui::ShowHelp(ui, std::span<const std::string_view>(kVentWarning), kWarningX, kWarningY);
}

}  // namespace selvaran
