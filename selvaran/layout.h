// The DATA ENTRY screen of selvaran: every window and menu with its corners,
// colours, frame and items, as constant tables, and the screen that
// box::BoxProgram builds from them (Screen()).
#pragma once
#include <array>
#include <string_view>

#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot_select.h"
#include "box/screen.h"
#include "platform/windows.h"
#include "selvaran/help_texts.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace selvaran::layout {

using platform::kDoubleFrame, platform::WindowTemplate;
using tui::GreyOnBlue, tui::MiscArea, tui::PopUp;
using tui::kGrey, tui::kLightRed, tui::kRed, tui::kWhite, tui::kYellow;

inline constexpr std::string_view kSessionFile = "selvaran.ses";

// The title box: rows 3 and 4, then the credit and version block on rows
// 9 to 14.
inline constexpr std::array<tui::TitleLine, 8> kTitleLines{{
    {3, "                         SELVARAN"},
    {4, "       A Computer Model for Band-Pass Woofer Systems"},
    {9, "                   Version 1.0, 1991"},
    {10, ""},
    {11, "      Rear chamber closed, vented or with a passive"},
    {12, "      radiator; front chamber vented or with a PR."},
    {13, ""},
    {14, "                  Press any key to start."},
}};

inline constexpr std::array<tui::MenuItem, 3> kRearItems{{
    {"Pr", 2, 1},
    {"Vented", 2, 2},
    {"Closed", 2, 3},
}};
inline constexpr tui::MenuDef kRearMenu = tui::MarkedMenu(19, 3, 28, 7, "pvc");

// Three items; the fourth hot key (None) has no item to choose.
inline constexpr std::array<tui::MenuItem, 3> kFrontItems{{
    {"pVent", 2, 1},
    {"Pr", 2, 2},
    {"Mvent", 2, 3},
}};
inline constexpr tui::MenuDef kFrontMenu = tui::MarkedMenu(19, 10, 27, 14, "vpmn");

// The active equalizer's order and data windows under the main-menu items
// "aOrd" (4) and "Aeq" (5).
// clang-format off
inline constexpr box::EqWindowsLayout kEqWindows{
    .orderX1 = 69, .orderY1 = 2, .orderX2 = 78, .orderY2 = 2,
    .dataX1 = 61, .dataY1 = 4, .dataX2 = 78, .dataY2 = 8,
    .orderItem = 4, .dataItem = 5,
    .order1Label = box::kCr1Label, .order2Label = box::kCr2Label,
    .cornerDecimals = 2, .cornerWidth = 6, .dmpDecimals = 4, .dmpWidth = 6,
    .order1Topics = box::kEqOrder1Topics, .order2Topics = box::kEqOrder2Topics,
    .order3Topics = box::kEqOrder3Topics,
    .helpX = tui::kTopicX, .helpY = tui::kTopicY,
};
// clang-format on

inline constexpr WindowTemplate kRearLossesWindow = GreyOnBlue(29, 3, 43, 7);
inline constexpr WindowTemplate kRearBoxWindow = GreyOnBlue(44, 3, 60, 8);
inline constexpr WindowTemplate kFrontBoxWindow = GreyOnBlue(28, 10, 45, 15);
// The passive equalizer: a pop-up type menu whose " Rs " item opens the
// source-resistance window, and the component window, hidden at start.
inline constexpr std::array<tui::MenuItem, 5> kPassiveItems{{
    {"None", 2, 1},
    {"Lops", 2, 2},
    {"Hips", 2, 3},
    {"Both", 2, 4},
    {" Rs ", 2, 5},
}};
inline constexpr tui::MenuDef kPassiveMenu = PopUp(46, 10, 52, 16, "nlhbr");
inline constexpr WindowTemplate kPassiveWindow = GreyOnBlue(53, 10, 68, 13, true, true);
inline constexpr WindowTemplate kSourceResistanceWindow =
    tui::Framed(52, 9, 74, 11, kGrey, kRed, kDoubleFrame);
// Its " Rs " item and its edit item ("pEq", item 9; see the menu table).
inline const box::PassiveEqLayout kPassiveEqLayout{.componentWindow = kPassiveWindow,
                                                   .editItem = 9,
                                                   .typeTopics = PassiveMenuTopics(),
                                                   .withRs = true,
                                                   .rsWindow = kSourceResistanceWindow};

inline constexpr WindowTemplate kConnectionWindow = GreyOnBlue(5, 15, 14, 17);

inline constexpr std::array<std::string_view, 3> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐",
    "     ┌───REAR BOX───┐",
    "     ┌──FRONT BOX───┐",
};

inline constexpr WindowTemplate kRearBoxArea = MiscArea(41, 21, 58, 23);
inline constexpr WindowTemplate kFrontBoxArea = MiscArea(62, 21, 78, 23);

// The screen as box::BoxProgram builds it.
inline const box::BoxScreen& Screen() {
  static const box::BoxScreen screen{
      .name = "selvaran",
      .summary = "Designs band-pass woofer boxes.",
      .sessionFile = kSessionFile,
      .statusName = "BANDPASS VORTAMEN v. 1.0, 1991",
      .titleLines = kTitleLines,
      .titleSkipsWithD = true,
      // Its items stand above (or beside) the windows they open.
      .mainMenu = box::DataEntryMenu(18, kWhite, "DATA ENTRY"),
      .plotSelect = box::PlotSelectAt(70, 10, 7, "othl"),
      .showMenu = PopUp(60, 16, 64, 21, "abcd"),
      .moveMenu = PopUp(54, 16, 58, 21, "abcd", "TO"),
      // One column wider than (67,16)-(73,20), whose five inner columns
      // would cut "Pr scr" and "Tmp&pr" to their first five characters.
      .miscMenu = PopUp(67, 16, 74, 20, "pit"),
      .miscTopics = MiscMenuTopics(),
      .eqWindows = kEqWindows,
      .passiveItems = kPassiveItems,
      .passiveMenu = kPassiveMenu,
      .passive = &kPassiveEqLayout,
      // Hidden except while it runs.
      .airWindow = GreyOnBlue(64, 15, 78, 18, true, true),
      // Declared down to row 25; the screen limits it to row 24.
      .miscWindow = tui::MiscWindow(0, 19, 79, 25),
      .miscTitle = "MISCELLANEOUS PARAMETERS",
      .miscHeadings = kMiscHeadings,
      // "Miscellaneous A parameters" in 27 characters.
      .miscTitleWidth = 27,
      .driverBoxesRow = 21,
      .driverTopics = kDriverTopics,
      .calculating = tui::Area(65, 10, 78, 10, kYellow, kLightRed, true),
      // Light grey on red, double frame, one column wider than a field of
      // width 4 needs, so the field holds any rating the driver window
      // accepts (9999.9 W).
      .watts = {.window = tui::Framed(52, 9, 73, 11, kGrey, kRed, kDoubleFrame)},
      // The PICK box's saved image reaches pixel column 111.
      .pickPlace = {4, 1, 111, graph::PickReturn::OverGraph, graph::PickPause::None},
      .infoPages = InfoPages(),
  };
  return screen;
}

}  // namespace selvaran::layout
