/*
 * Shows and edits a driver's data in its window, with the values computed from it in two boxes
 * below. The fields come from the kDriverFields table, and one list of its rows sets the order for
 * drawing, editing and storing. An edit works on separate field values, and the driver changes
 * only when the data window reports a change. After that, or after a plain display,
 * ComputeDriverDerived fills the boxes and ShowQTS adds QTS, which it alone sets.
 */
#include "box/driver_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "box/field_window.h"
#include "tui/data_window.h"
#include "tui/templates.h"

namespace box {

// The lines are stored padded to their topic's width.
// clang-format off
constinit const std::array<tui::Topic, 9> kDriverTopics{{
    {50, {"Driver  make,  model  etc.   Optional,  for   your",
          "information only.                                 "}, 2},
    {26, {"Driver resonant frequency."}, 1},
    {49, {"Driver equivalent volume compliance.             ",
          "(Cubic feet) X 28.32 or (cubic inches) X 0.001639",
          "= liters.                                        "}, 3},
    {37, {"It is important to have a good value.",
          "If only Qt is known, see Qms Help    ",
          "on how to get working values.        "}, 3},
    {36, {"If only Qt is known, take Qms = 3   ",
          "and then use Qes = QmsQts/(Qms-Qts)."}, 2},
    {37, {"Use driver impedance if Re not known."}, 1},
    {41, {"If unknown, take piston radius as        ",
          "r = (cone radius+one half surround width)",
          "-- then SD = πr².                        "}, 3},
    {30, {"Thermal power rating in watts."}, 1},
    {47, {"One-way linear excursion capability.  Usually  ",
          "between 2 and 8 mm.  InchesX25.4 = millimeters."}, 2},
}};
// clang-format on

namespace {

// The fields in the window's order, ID first.
std::vector<const Field<core::DriverData>*> WindowRows(const core::DriverData& d) {
  return RowsIn<core::DriverData>(kDriverFields, kDriverWindow, d);
}

// The gaps are where the values are written, in front of the units; a wider field or a moved
// column must still fit its gap.
constexpr std::array<std::string_view, 9> kDriverLabels{
    "ID:",
    " fS =        Hz",
    "VAS =        l",
    "QES =",
    "QMS =",
    " RE =        Ω",
    " SD =        cm²",
    " PE =        W",
    "xmx =        mm",
};
constexpr std::array<std::string_view, 3> kBox1Labels{"CMS =        mm/N", "MMS =        g",
                                                      "RMS =        kg/s"};
constexpr std::array<std::string_view, 3> kBox2Labels{"Bl  =        Tm", "Sns =        dB",
                                                      "QTS =          "};
// A value of width 5 takes columns 7 to 11 and leaves the unit after it standing; QTS, with width
// 6 and no unit, reaches column 12.
constexpr int kBoxValueColumn = 7;

constexpr platform::WindowTemplate kDriverTemplate = tui::GreyOnBlue(1, 3, 18, 13);

// Writes to whichever window is current, so the caller must hold an OutputGuard on the right box.
void WriteValueAt(tui::Ui& ui, int row, double value, int decimals, int width) {
  ui.Win().GotoXY(kBoxValueColumn, row);
  tui::WriteReal(ui, value, decimals, width);
}

// The ID as it stands in the window: padded with blanks to the field's length
// so a shorter ID clears the one before.
std::string IdFieldText(const core::DriverData& d) {
  // A shorter text is padded, but a longer one is not cut here.
  std::string text = core::DriverIdText(d);
  if (text.size() < core::kDriverIdMaxText) text.resize(core::kDriverIdMaxText, ' ');
  return text;
}

}  // namespace

// Writes the labels only; the values come with ShowDriverData.
tui::WindowId OpenDriverWindow(tui::Ui& ui) {
  const tui::WindowId w = ui.OpenWindow(kDriverTemplate);
  tui::OutputGuard out(ui, w);
  tui::WriteRows(ui, 1, kDriverLabels);
  return w;
}

std::pair<tui::WindowId, tui::WindowId> OpenDriverBoxes(tui::Ui& ui, int firstRow) {
  // A negative row would wrap to a huge unsigned number, so it is taken as 0. Three rows hold the
  // three labels: a first row of 15 gives 15 to 17.
  const auto row = static_cast<uint16_t>(firstRow < 0 ? 0 : firstRow);
  const auto lastRow = static_cast<uint16_t>(row + 2);
  const tui::WindowId box1 = ui.OpenWindow(tui::MiscArea(2, row, 20, lastRow));
  // WriteRows is given no window, so each box gets its labels right after it is opened and before
  // the next one opens.
  tui::WriteRows(ui, 1, kBox1Labels);
  const tui::WindowId box2 = ui.OpenWindow(tui::MiscArea(21, row, 39, lastRow));
  tui::WriteRows(ui, 1, kBox2Labels);
  return {box1, box2};
}

DriverPanel::DriverPanel(tui::Ui& ui, const DriverWindows& windows, const DriverPanelTexts& texts)
    : ui_(ui), windows_(windows), texts_(texts) {}

void DriverPanel::ShowDriverData(const core::DriverData& d, const core::AirConditions& air) {
  {
    // The inner block ends this guard before the boxes are written, as those set guards of their
    // own.
    tui::OutputGuard out(ui_, windows_.window);
    auto& win = ui_.Win();
    for (const Field<core::DriverData>* f : WindowRows(d)) {
      // The text is written one column to the right of the field's column; EditDriverData passes
      // the column on unshifted.
      win.GotoXY(f->column + 1, f->row);
      if (f->member.kind == FieldKind::Id) {
        win.WriteCp437(IdFieldText(d));
      } else {
        tui::WriteReal(ui_, Shown(*f, d, air), f->decimals, f->width);
      }
    }
  }
  // ComputeDriverDerived keeps the old QTS, so ShowQTS has to follow for a new driver.
  ComputeDriverDerived(d, air);
  ShowQTS(d.QES, d.QMS);
}

namespace {

using Rows = std::vector<const Field<core::DriverData>*>;

// The window's fields (in the order of `rows`) showing `d`.
void FillFields(const Rows& rows, std::span<tui::FieldDef> fields, const core::DriverData& d,
                const core::AirConditions& air) {
  // Fields and rows are paired by index alone, so `fields` must have been built from these same
  // rows, in the same order.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->member.kind == FieldKind::Id)
      fields[i].text = core::DriverIdText(d);
    else
      fields[i].value = Shown(*rows[i], d, air);
  }
}

// The fields' values put into `d`.
void StoreFields(const Rows& rows, std::span<const tui::FieldDef> fields, core::DriverData& d,
                 const core::AirConditions& air) {
  // The reverse of FillFields. Members of `d` that have no row here keep their values.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->member.kind == FieldKind::Id)
      core::SetDriverId(d, fields[i].text);
    else
      StoreShown(*rows[i], d, fields[i].value, air);
  }
}

}  // namespace

// Returns true when `d` was changed. The rows are fetched once and used for building, filling and
// storing, which keeps the pairs matched even while the library keys act.
bool DriverPanel::EditDriverData(core::DriverData& d, const core::AirConditions& air) {
  const Rows rows = WindowRows(d);
  std::vector<tui::FieldDef> fields;
  for (const Field<core::DriverData>* f : rows) {
    if (f->member.kind == FieldKind::Id)
      fields.push_back(tui::FieldDef::Text(f->column, f->row, f->width));
    else
      fields.push_back(tui::FieldDef::Real(f->column, f->row, f->decimals, f->width));
  }
  FillFields(rows, fields, d, air);

  const tui::OtherKeys libraryKeys = [&](platform::Key k, std::span<tui::FieldDef> f) {
    if ((k.ch == 'l' || k.ch == 'L') && library_.load) {
      // Loading fills the fields and leaves `d` alone, so leaving the window without a change
      // still keeps the driver from before. With nothing chosen the fields stay as they are.
      if (const std::optional<core::DriverData> loaded = library_.load())
        FillFields(rows, f, *loaded, air);
    } else if ((k.ch == 's' || k.ch == 'S') && library_.save) {
      // The save takes what the fields show now, not yet stored in `d`. Starting from a copy of
      // `d` carries over whatever has no field.
      core::DriverData shown = d;
      StoreFields(rows, f, shown, air);
      library_.save(shown);
    }
  };
  // The key handler refers to this call's locals, which outlast the window's run. With neither
  // hook set an empty handler goes in; with just one set, the other key does nothing.
  const bool changed = tui::RunDataWindowWithTopics(
      ui_, windows_.window, fields, false, false, texts_.topics, texts_.helpX, texts_.helpY,
      library_.load || library_.save ? libraryKeys : tui::OtherKeys{});
  // Nothing was stored, so the boxes still show the right values and need no redraw.
  if (!changed) return false;

  // The values must be stored first, since both steps after it compute from `d`.
  StoreFields(rows, fields, d, air);
  ComputeDriverDerived(d, air);
  ShowQTS(d.QES, d.QMS);
  return true;
}

void DriverPanel::ComputeDriverDerived(const core::DriverData& d, const core::AirConditions& air) {
  // The assignment below replaces the whole struct, so QTS is put aside and restored; otherwise
  // derived_ could differ from the QTS on the screen.
  const double QTS = derived_.QTS;
  derived_ = core::ComputeDriverDerived(d, air);
  derived_.QTS = QTS;  // QTS belongs to ShowQTS
  {
    tui::OutputGuard out(ui_, windows_.box1);
    // The factor 1000 turns m/N into the label's mm/N, and kg into g on the next row: 0.00085
    // shows as 0.85, and 0.025 as 25.0.
    WriteValueAt(ui_, 1, derived_.CMS * 1000.0, 2, 5);
    WriteValueAt(ui_, 2, derived_.MMS * 1000.0, 1, 5);
    WriteValueAt(ui_, 3, derived_.RMS, 2, 5);
  }
  tui::OutputGuard out(ui_, windows_.box2);
  WriteValueAt(ui_, 1, derived_.Bl, 2, 5);
  WriteValueAt(ui_, 2, derived_.Sns, 1, 5);
}

// Needs only the two Q values and rewrites only the third row of the second box. Four decimals
// fill the width of 6 exactly for a value below 10, such as 0.3827.
void DriverPanel::ShowQTS(double QES, double QMS) {
  derived_.QTS = core::ComputeQTS(QES, QMS);
  tui::OutputGuard out(ui_, windows_.box2);
  WriteValueAt(ui_, 3, derived_.QTS, 4, 6);
}

}  // namespace box
