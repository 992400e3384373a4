// The DATA ENTRY screen of vortamen: every window and menu with its corners,
// colours, frame and items, as constant tables, and the screen that
// box::BoxProgram builds from them (Screen()).
#pragma once
#include <array>
#include <string_view>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/plot_select.h"
#include "box/screen.h"
#include "platform/windows.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"
#include "vortamen/help_texts.h"

namespace vortamen::layout {

using platform::kDoubleFrame, platform::WindowTemplate;
using tui::GreyOnBlue, tui::MiscArea, tui::PopUp;
using tui::kGrey, tui::kRed, tui::kYellow;

inline constexpr std::string_view kSessionFile = "vortamen.ses";

// The title box's rows: the title, then the credit and version block.
inline constexpr std::array<tui::TitleLine, 8> kTitleLines{{
    {3, "                         VORTAMEN"},
    {4, "        A Computer Model for Closed-Box, Vented-Box"},
    {5, "            and Passive-Radiator Woofer Systems"},
    {8, "                   Version 1.2, 1991"},
    {9, ""},
    {10, "      Small-signal and large-signal design of woofers"},
    {11, "      in closed, vented and passive-radiator boxes."},
    {12, "                  Press any key to start."},
}};

inline constexpr std::array<tui::MenuItem, 3> kTypeItems{{
    {"Pr", 2, 1},
    {"Vented", 2, 2},
    {"Closed", 2, 3},
}};
inline constexpr tui::MenuDef kTypeMenu = tui::MarkedMenu(19, 3, 28, 7, "pvc");

// The active equalizer's order and data windows under the main-menu items
// "Hp eq" (4) and "Eqdata" (5).
// clang-format off
inline constexpr box::EqWindowsLayout kEqWindows{
    .orderX1 = 69, .orderY1 = 2, .orderX2 = 78, .orderY2 = 2,
    .dataX1 = 61, .dataY1 = 4, .dataX2 = 78, .dataY2 = 8,
    .orderItem = 4, .dataItem = 5,
    .order1Label = "Cnr = ", .order2Label = "Cnr = ",
    .cornerDecimals = 2, .cornerWidth = 6, .dmpDecimals = 4, .dmpWidth = 6,
    .order1Topics = kEqOrder1Topics, .order2Topics = kEqOrder2Topics,
    .order3Topics = box::kEqOrder3Topics,
    .helpX = tui::kTopicX, .helpY = tui::kTopicY,
};
// clang-format on

inline constexpr std::array<tui::MenuItem, 4> kPlotCountItems{{
    {"One", 1, 1},
    {"Two", 1, 2},
    {"tHree", 1, 3},
    {"All", 1, 4},
}};
inline constexpr std::array<tui::MenuItem, 6> kPlotPairItems{{
    {"a,b", 1, 1},
    {"a,c", 1, 2},
    {"a,d", 1, 3},
    {"b,c", 1, 4},
    {"b,d", 1, 5},
    {"c,d", 1, 6},
}};
// The losses window loses its third row for a closed box; the box window
// has three rows for a PR box, two for a vented and one for a closed box.
inline constexpr WindowTemplate kLossesWindow = GreyOnBlue(29, 3, 43, 7);
inline constexpr WindowTemplate kBoxWindow = GreyOnBlue(44, 3, 60, 7);
inline constexpr WindowTemplate kVentOrPRWindow = GreyOnBlue(19, 10, 30, 13);

inline constexpr std::array<std::string_view, 3> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐",
    "     ┌─────BOX──────┐",
    "     ┌────SYSTEM────┐",
};
inline constexpr std::string_view kMiscSystemNote = "Box & Equalizer";
inline constexpr int kMiscSystemNoteColumn = 63, kMiscSystemNoteRow = 3;
inline constexpr WindowTemplate kBoxArea = MiscArea(41, 20, 58, 22);
inline constexpr WindowTemplate kSystemArea = MiscArea(62, 20, 78, 20);

inline constexpr std::string_view kVentWarning = "Vent length <= 0! Increase vent diameter.";

// The screen as box::BoxProgram builds it.
inline const box::BoxScreen& Screen() {
  static const box::BoxScreen screen{
      .name = "vortamen",
      .summary = "Designs closed, vented and passive-radiator woofer boxes.",
      .sessionFile = kSessionFile,
      .statusName = "VORTAMEN v. 1.2, 1991",
      .titleLines = kTitleLines,
      // Its items stand above (or beside) the windows they open.
      .mainMenu = box::DataEntryMenu(15, kGrey, ""),
      .plotSelect = box::PlotSelectAt(45, 10, 6, "otha", kPlotCountItems, kPlotPairItems),
      .showMenu = PopUp(32, 10, 36, 15, "abcd"),
      .moveMenu = PopUp(38, 10, 42, 15, "abcd", "TO"),
      .eqWindows = kEqWindows,
      .airWindow = GreyOnBlue(64, 10, 78, 13),
      .miscWindow = tui::MiscWindow(0, 18, 79, 23),
      .miscHeadings = kMiscHeadings,
      .driverBoxesRow = 20,
      .driverTopics = box::kDriverTopics,
      // Wide enough for its 14-character text.
      .calculating = tui::Area(42, 10, 55, 10, kYellow, kRed, true),
      // One column wider than its field needs at width 4, so the field holds
      // any rating the driver window accepts (9999.9 W).
      .watts = {.window = tui::Framed(52, 9, 73, 11, kGrey, kRed, kDoubleFrame)},
      .pickPlace = {4, 1, 79, graph::PickReturn::OverGraph, graph::PickPause::KeyAfterGraph},
      .infoPages = InfoPages(),
  };
  return screen;
}

}  // namespace vortamen::layout
