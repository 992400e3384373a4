// The DATA ENTRY screen of vortamen: every window and menu with its corners,
// colours, frame and items, as constant tables.
#pragma once
#include <array>
#include <string_view>

#include "box/eq_windows.h"
#include "box/plot_select.h"
#include "box/watts.h"
#include "platform/windows.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"
#include "vortamen/help_texts.h"

namespace vortamen::layout {

using platform::kDoubleFrame;
using platform::kSingleFrame;
using platform::WindowTemplate;

using tui::GreyOnBlue;
using tui::kBlack, tui::kBlue, tui::kCyan, tui::kRed, tui::kGrey, tui::kLightRed, tui::kYellow;
using tui::MiscArea;
using tui::PopUp;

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

inline constexpr std::string_view kStatusName = "VORTAMEN v. 1.2, 1991";

// The main menu: a permanent menu over the upper screen whose items
// (vortamen/program.cpp) stand above (or beside) the windows they open.
inline constexpr tui::MenuDef kMainMenu{.X1 = 0,
                                        .Y1 = 1,
                                        .X2 = 79,
                                        .Y2 = 15,
                                        .textColour = kLightRed,
                                        .background = kBlue,
                                        .framed = true,
                                        .frameChars = kDoubleFrame,
                                        .frameColour = kGrey,
                                        .frameBackground = kBlue,
                                        .popUp = false,
                                        .markChoice = false,
                                        .title = ""};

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

// Pop-up menus of the four systems (Show, Move and the single plot menu).
inline constexpr tui::MenuDef kShowMenu = PopUp(32, 10, 36, 15, "abcd");
inline constexpr tui::MenuDef kMoveMenu = PopUp(38, 10, 42, 15, "abcd", "TO");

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
inline constexpr box::PlotSelectDef kPlotSelect{
    .countDef = PopUp(45, 10, 51, 15, "otha"),
    .countItems = kPlotCountItems,
    .singleDef = PopUp(46, 10, 50, 15, "abcd"),
    .singleItems = box::kSystemItems,
    .pairsDef = PopUp(45, 10, 51, 17, ""),
    .pairsItems = kPlotPairItems,
    .triplesDef = PopUp(45, 10, 51, 15, ""),
    .triplesItems = box::kPlotTripleItems,
};

// The losses window loses its third row for a closed box; the box window
// has three rows for a PR box, two for a vented and one for a closed box.
inline constexpr WindowTemplate kLossesWindow = GreyOnBlue(29, 3, 43, 7);
inline constexpr WindowTemplate kBoxWindow = GreyOnBlue(44, 3, 60, 7);
inline constexpr WindowTemplate kVentOrPRWindow = GreyOnBlue(19, 10, 30, 13);
inline constexpr WindowTemplate kAirWindow = GreyOnBlue(64, 10, 78, 13);

inline constexpr uint8_t kMiscText = kBlack, kMiscBack = kCyan;
inline constexpr WindowTemplate kMiscWindow =
    tui::Framed(0, 18, 79, 23, kMiscText, kMiscBack, kDoubleFrame);
inline constexpr std::array<std::string_view, 3> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐",
    "     ┌─────BOX──────┐",
    "     ┌────SYSTEM────┐",
};
inline constexpr std::string_view kMiscSystemNote = "Box & Equalizer";
inline constexpr int kMiscSystemNoteColumn = 63, kMiscSystemNoteRow = 3;
inline constexpr int kDriverBoxesRow = 20;
inline constexpr WindowTemplate kBoxArea = MiscArea(41, 20, 58, 22);
inline constexpr WindowTemplate kSystemArea = MiscArea(62, 20, 78, 20);

// Wide enough for its 14-character text.
inline constexpr WindowTemplate kCalculating = tui::Area(42, 10, 55, 10, kYellow, kRed, true);
inline constexpr std::string_view kCalculatingText = "Calculating...";

// The drive-power prompt, one column wider than its field needs at width 4,
// so the field holds any rating the driver window accepts (9999.9 W).
inline constexpr box::WattsDef kWatts{
    .window = tui::Framed(52, 9, 73, 11, kGrey, kRed, kDoubleFrame),
    .label = "Watts Input = ",
    .labelColumn = 1,
    .labelRow = 1,
    .fieldColumn = 14,
    .fieldRow = 1,
    .decimals = 1,
    .width = 5};

inline constexpr std::string_view kVentWarning = "Vent length <= 0! Increase vent diameter.";

}  // namespace vortamen::layout
