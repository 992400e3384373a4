/*
 * Shows and edits one equalizer record through a small order window and a data window of one to
 * three values. ShowEq draws both from the record; EditEqOrder changes the order and ends in
 * ShowEq, so the menu item, window height and labels follow it. EditEqData runs input fields in
 * the data window and does not call ShowEq itself. ShowEq takes its rows from RowsOf but
 * EditEqData from kEqFields, so the two must give the same values in the same sequence.
 */
#include "box/eq_windows.h"

#include <algorithm>
#include <vector>

#include "box/field_window.h"
#include "tui/data_window.h"
#include "tui/templates.h"

namespace box {

namespace {

// clang-format off
constexpr tui::Topic kCr1Topic{52, {"Cr1 is the corner frequency of the 1st order filter."}, 1};
constexpr tui::Topic kCr2Topic{52, {"Cr2 is the corner frequency of the 2nd order filter."}, 1};
// clang-format on

constexpr std::string_view kDmpLabel = "Dmp = ";
constexpr std::string_view kHz = " Hz";

// The order as the windows treat it: a stored order above 3 acts as 3.
uint16_t ShownOrder(uint16_t order) {
  // Must clamp as ShownEqOrder does: the conditions in kEqFields choose the edited rows by that
  // one, while ShowEq and the help topics go by this one.
  return std::min(order, core::kMaxEqOrder);
}

// What a data-window row holds for each order: the label and which value.
enum class EqValue { Cr1, Cr2, Dmp };

// The arrays are static because the returned span merely points at them. The default branch serves
// order 3, the order having been clamped by the caller.
std::span<const EqValue> RowsOf(uint16_t order) {
  static constexpr std::array<EqValue, 1> kOne{EqValue::Cr1};
  static constexpr std::array<EqValue, 2> kTwo{EqValue::Cr2, EqValue::Dmp};
  static constexpr std::array<EqValue, 3> kThree{EqValue::Cr1, EqValue::Cr2, EqValue::Dmp};
  switch (order) {
    case 0:
      return {};
    case 1:
      return kOne;
    case 2:
      return kTwo;
    default:
      return kThree;
  }
}

template <typename Eq>
auto& ValueOf(Eq& eq, EqValue v) {
  switch (v) {
    case EqValue::Cr1:
      return eq.Cr1;
    case EqValue::Cr2:
      return eq.Cr2;
    case EqValue::Dmp:
      break;
  }
  return eq.Dmp;
}

}  // namespace

// clang-format off
constinit const std::array<tui::Topic, 1> kEqOrder1Topics{kCr1Topic};
constinit const std::array<tui::Topic, 2> kEqOrder2Topics{kCr2Topic, kEqDmpTopic};
constinit const std::array<tui::Topic, 3> kEqOrder3Topics{{
    {44, {"Cr1 is the corner frequency of the 1st order",
          "section.  For Butterworth choose Cr1 = Cr2. "}, 2},
    {44, {"Cr2 is the corner frequency of the 2nd order",
          "section.  For Butterworth choose Cr1 = Cr2. "}, 2},
    {43, {"Dmp is the damping (reciprocal Q) of 2nd   ",
          "order section.  Butterworth choose Dmp = 1."}, 2},
}};
// clang-format on

tui::WindowId OpenEqOrderWindow(tui::Ui& ui, const EqWindowsLayout& layout) {
  // The text goes to the current window, so this relies on OpenWindow leaving the new window
  // current.
  const tui::WindowId w = ui.OpenWindow(
      tui::GreyOnBlue(layout.orderX1, layout.orderY1, layout.orderX2, layout.orderY2, false));
  ui.Win().GotoXY(1, 1);
  ui.Win().Write("None");
  return w;
}

tui::WindowId OpenEqDataWindow(tui::Ui& ui, const EqWindowsLayout& layout) {
  return ui.OpenWindow(
      tui::GreyOnBlue(layout.dataX1, layout.dataY1, layout.dataX2, layout.dataY2, true, true));
}

// The layout is copied, but its labels and topic spans still point at the program's own data,
// which must outlive the panel, as must the Ui and the menu.
EqPanel::EqPanel(tui::Ui& ui, tui::Menu& mainMenu, tui::WindowId orderWindow,
                 tui::WindowId dataWindow, const EqWindowsLayout& layout)
    : ui_(ui),
      menu_(mainMenu),
      orderWindow_(orderWindow),
      dataWindow_(dataWindow),
      layout_(layout) {}

void EqPanel::ShowEq(const core::EqualizerData& eq) {
  auto& win = ui_.Win();
  tui::OutputGuard out(ui_);
  const uint16_t order = ShownOrder(eq.EqOrder);

  if (order == 0) {
    tui::DisableItem(ui_, menu_, layout_.dataItem);
    win.SetCurrent(orderWindow_);
    win.GotoXY(1, 1);
    // Without clearing, "None" written over "Order = 2" would read "Noner = 2".
    win.ClearEol();
    win.Write("None");
    win.Hide(dataWindow_);
  } else {
    tui::EnableItem(ui_, menu_, layout_.dataItem);
    if (!win.Visible(orderWindow_)) win.Raise(orderWindow_);
    win.SetCurrent(orderWindow_);
    win.GotoXY(1, 1);
    win.ClearEol();
    win.Write("Order = ");
    win.WriteCard(order, 1);

    if (!win.Visible(dataWindow_)) win.Raise(dataWindow_);
    const auto g = win.GetGeometry(dataWindow_);
    // The lower edge moves with the order, to 6, 7 or 8 for one, two or three values. It is a
    // fixed position, not counted from g.y1, so a layout with another top edge would need another
    // constant.
    win.Move(dataWindow_, g.x1, g.y1, g.x2, 5 + order);
    win.SetCurrent(dataWindow_);
    win.Clear();
    const std::span<const EqValue> rows = RowsOf(order);
    for (size_t i = 0; i < rows.size(); ++i) {
      win.GotoXY(1, static_cast<int>(i) + 1);
      const double value = ValueOf(eq, rows[i]);
      switch (rows[i]) {
        case EqValue::Cr1:
        case EqValue::Cr2: {
          const std::string_view label =
              order == 3 ? (rows[i] == EqValue::Cr1 ? kCr1Label : kCr2Label)
                         : (order == 1 ? layout_.order1Label : layout_.order2Label);
          win.Write(label);
          tui::WriteReal(ui_, value, layout_.cornerDecimals, layout_.cornerWidth);
          win.Write(kHz);
          break;
        }
        case EqValue::Dmp:
          win.Write(kDmpLabel);
          tui::WriteReal(ui_, value, layout_.dmpDecimals, layout_.dmpWidth);
          break;
      }
    }
  }
}

void EqPanel::EditEqOrder(core::EqualizerData& eq) {
  {
    auto& win = ui_.Win();
    // The inner block ends this guard before ShowEq takes its own.
    tui::OutputGuard out(ui_, orderWindow_);
    win.GotoXY(1, 1);
    win.ClearEol();
    win.Write("Order = ");

    // Filled once: a value above 3 stays in the field until a valid order is
    // entered, or Esc gives back the order shown at first.
    const uint16_t shown = ShownOrder(eq.EqOrder);
    std::array<tui::FieldDef, 1> field{tui::FieldDef::Cardinal(8, 1, 1)};
    field[0].cardinal = shown;
    tui::RunUntilAccepted(ui_, orderWindow_, field[0], false,
                          [](const tui::FieldDef& f) { return f.cardinal <= core::kMaxEqOrder; });

    // Compared with the order shown, not the stored one: a stored 7 starts the field at 3, and
    // leaving it at 3 keeps the 7, while entering 2 stores 2.
    if (field[0].cardinal != shown) eq.EqOrder = field[0].cardinal;
  }
  ShowEq(eq);
}

bool EqPanel::EditEqData(core::EqualizerData& eq) {
  const uint16_t order = ShownOrder(eq.EqOrder);
  // Topics are matched to fields by position. Order 0 falls to the last branch, but returns below
  // before they are used.
  const std::span<const tui::Topic> topics = order == 1   ? layout_.order1Topics
                                             : order == 2 ? layout_.order2Topics
                                                          : layout_.order3Topics;
  // The fields of the order, one after the other from row 1.
  const std::vector<const Field<core::EqualizerData>*> rows =
      RowsIn<core::EqualizerData>(kEqFields, kEqDataWindow, eq);
  std::vector<tui::FieldDef> fields = FieldDefsOf<core::EqualizerData>(rows, eq, {});
  // kEqFields has the rows of order 3, so for order 2 this moves Cr2 from row 2 to 1 and Dmp from
  // 3 to 2, where ShowEq draws them.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].row = static_cast<uint16_t>(i + 1);

  if (rows.empty()) return false;
  const bool changed = tui::RunDataWindowWithTopics(ui_, dataWindow_, fields, false, false, topics,
                                                    layout_.helpX, layout_.helpY);
  // The record is left untouched unless something changed.
  if (changed) StoreFields<core::EqualizerData>(rows, fields, eq, {});
  return changed;
}

}  // namespace box
