// The active equalizer's order window and data window, shared by the three
// box programs. What differs between the programs (window corners, main-menu
// items, labels, number formats, help wording) is a layout table; each
// program opens the two windows (with the helpers below, in its own order of
// construction) and keeps one EqPanel over them and its main menu.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "box/field_table.h"
#include "core/equalizer.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

// The order as the windows treat it: a stored order above 3 acts as 3.
constexpr uint16_t ShownEqOrder(const core::EqualizerData& eq) {
  return eq.EqOrder > core::kMaxEqOrder ? core::kMaxEqOrder : eq.EqOrder;
}
constexpr bool HasCr1(const core::EqualizerData& eq) {
  return ShownEqOrder(eq) == 1 || ShownEqOrder(eq) == 3;
}
constexpr bool HasSecondOrder(const core::EqualizerData& eq) {
  return ShownEqOrder(eq) >= 2;
}

// The equalizer's fields in the record's order: the order (a cardinal field
// of one digit, 0 to 3) and the data window's reals, each 6 wide at column
// 6. The rows are those of order 3; order 2 has Cr2 and Dmp one row up.
// clang-format off
inline constexpr std::array<Field<core::EqualizerData>, 4> kEqFields{{
    Entered<&core::EqualizerData::EqOrder>("EqOrder", "", kEqOrderWindow, 8, 1, 0, 1)
        .Range(0, core::kMaxEqOrder),
    Entered<&core::EqualizerData::Cr1>("Cr1", "Hz", kEqDataWindow, 6, 1, 2, 6).When(&HasCr1),
    Entered<&core::EqualizerData::Cr2>("Cr2", "Hz", kEqDataWindow, 6, 2, 2, 6)
        .When(&HasSecondOrder),
    Entered<&core::EqualizerData::Dmp>("Dmp", "", kEqDataWindow, 6, 3, 4, 6)
        .When(&HasSecondOrder),
}};
// clang-format on

struct EqWindowsLayout {
  // Frame corners at creation (the data window's lower edge moves with the order).
  uint16_t orderX1, orderY1, orderX2, orderY2;
  uint16_t dataX1, dataY1, dataX2, dataY2;
  // Main-menu items of the order window and of the data window.
  int orderItem;
  int dataItem;
  // The corner labels of orders 1 and 2 (order 3 always shows "Cr1 = ", "Cr2 = ").
  std::string_view order1Label;
  std::string_view order2Label;
  // How ShowEq writes the values (the editing fields always use 2 decimals
  // in width 6 for corners and 4 decimals in width 6 for Dmp).
  uint16_t cornerDecimals, cornerWidth;
  uint16_t dmpDecimals, dmpWidth;
  // Item help of the data window, one topic per field, by order.
  std::span<const tui::Topic> order1Topics;
  std::span<const tui::Topic> order2Topics;
  std::span<const tui::Topic> order3Topics;
  int helpX, helpY;
};

// Each program keeps its layout in its own folder, built from the shared
// pieces below: the corner labels and data-window topics in the wording of
// the band-pass and transmission-line programs (vortamen says "Cnr" for
// orders 1 and 2; order 3 is worded alike in all three), and the damping
// topic of order 2, which all three share.
inline constexpr std::string_view kCr1Label = "Cr1 = ";
inline constexpr std::string_view kCr2Label = "Cr2 = ";
// clang-format off
inline constexpr tui::Topic kEqDmpTopic{29, {"Dmp is the filter damping.   ",
                                             "For Butterworth Dmp = 1.4142."}, 2};
// clang-format on
extern const std::array<tui::Topic, 1> kEqOrder1Topics;
extern const std::array<tui::Topic, 2> kEqOrder2Topics;
extern const std::array<tui::Topic, 3> kEqOrder3Topics;

// Opens the order window (no frame, light grey on blue) showing "None".
tui::WindowId OpenEqOrderWindow(tui::Ui& ui, const EqWindowsLayout& layout);
// Opens the data window (single frame, light grey on blue), hidden.
tui::WindowId OpenEqDataWindow(tui::Ui& ui, const EqWindowsLayout& layout);

class EqPanel {
 public:
  EqPanel(tui::Ui& ui, tui::Menu& mainMenu, tui::WindowId orderWindow, tui::WindowId dataWindow,
          const EqWindowsLayout& layout);
  // For a program that makes its panel before it opens the windows.
  void SetWindows(tui::WindowId orderWindow, tui::WindowId dataWindow) {
    orderWindow_ = orderWindow;
    dataWindow_ = dataWindow;
  }

  // Redraws both windows for the order and enables or disables the
  // equalizer-data item. An order above 3 (from a damaged file) shows as 3.
  void ShowEq(const core::EqualizerData& eq);
  // Runs the order field until it holds 0 to 3, stores it and runs ShowEq.
  // An out-of-range stored order is kept unless the user enters another.
  void EditEqOrder(core::EqualizerData& eq);
  // Runs the data window with the fields of the order; true when a value
  // changed (the values are then stored as entered, 0 included).
  bool EditEqData(core::EqualizerData& eq);

 private:
  tui::Ui& ui_;
  tui::Menu& menu_;
  tui::WindowId orderWindow_;
  tui::WindowId dataWindow_;
  EqWindowsLayout layout_;
};

}  // namespace box
