// The DATA ENTRY screen of morvelin: its windows and menus as constant tables.
#pragma once

#include "tui/eq_windows.h"

namespace morvelin::layout {

// The active equalizer's order and data windows under the main-menu items
// "aOrd" (3) and "Aeq" (4); corners are shown with one decimal.
// clang-format off
inline constexpr tui::EqWindowsLayout kEqWindows{
    .orderX1 = 68, .orderY1 = 2, .orderX2 = 77, .orderY2 = 2,
    .dataX1 = 62, .dataY1 = 4, .dataX2 = 78, .dataY2 = 8,
    .orderItem = 3, .dataItem = 4,
    .order1Label = tui::kCr1Label, .order2Label = tui::kCr2Label,
    .cornerDecimals = 1, .cornerWidth = 5, .dmpDecimals = 4, .dmpWidth = 5,
    .order1Topics = tui::kEqOrder1Topics, .order2Topics = tui::kEqOrder2Topics,
    .order3Topics = tui::kEqOrder3Topics,
    .helpX = tui::kTopicX, .helpY = tui::kTopicY,
};
// clang-format on

}  // namespace morvelin::layout
