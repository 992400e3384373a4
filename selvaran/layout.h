// The DATA ENTRY screen of selvaran: its windows and menus as constant tables.
#pragma once

#include "tui/eq_windows.h"

namespace selvaran::layout {

// The active equalizer's order and data windows under the main-menu items
// "aOrd" (4) and "Aeq" (5).
// clang-format off
inline constexpr tui::EqWindowsLayout kEqWindows{
    .orderX1 = 69, .orderY1 = 2, .orderX2 = 78, .orderY2 = 2,
    .dataX1 = 61, .dataY1 = 4, .dataX2 = 78, .dataY2 = 8,
    .orderItem = 4, .dataItem = 5,
    .order1Label = tui::kCr1Label, .order2Label = tui::kCr2Label,
    .cornerDecimals = 2, .cornerWidth = 6, .dmpDecimals = 4, .dmpWidth = 6,
    .order1Topics = tui::kEqOrder1Topics, .order2Topics = tui::kEqOrder2Topics,
    .order3Topics = tui::kEqOrder3Topics,
    .helpX = tui::kTopicX, .helpY = tui::kTopicY,
};
// clang-format on

}  // namespace selvaran::layout
