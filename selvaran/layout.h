// The DATA ENTRY screen of selvaran: every window and menu with its corners,
// colours, frame and items, as constant tables.
#pragma once
#include <array>
#include <string_view>

#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot_select.h"
#include "box/watts.h"
#include "platform/windows.h"
#include "selvaran/help_texts.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace selvaran::layout {

using platform::kDoubleFrame;
using platform::kSingleFrame;
using platform::WindowTemplate;

using tui::GreyOnBlue;
using tui::kBlack;
using tui::kBlue;
using tui::kCyan;
using tui::kGrey;
using tui::kLightRed;
using tui::kRed;
using tui::kWhite;
using tui::kYellow;
using tui::MiscArea;
using tui::PopUp;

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

inline constexpr std::string_view kStatusName = "BANDPASS VORTAMEN v. 1.0, 1991";

// The main menu: a permanent menu over the upper screen whose items
// (selvaran/program.h) stand above (or beside) the windows they open.
inline constexpr tui::MenuDef kMainMenu{.X1 = 0,
                                        .Y1 = 1,
                                        .X2 = 79,
                                        .Y2 = 18,
                                        .textColour = kLightRed,
                                        .background = kBlue,
                                        .framed = true,
                                        .frameChars = kDoubleFrame,
                                        .frameColour = kWhite,
                                        .frameBackground = kBlue,
                                        .popUp = false,
                                        .markChoice = false,
                                        .title = "DATA ENTRY"};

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

// The pop-up menus of the four systems (Show, Move), and the plot menus.
inline constexpr tui::MenuDef kShowMenu = PopUp(60, 16, 64, 21, "abcd");
inline constexpr tui::MenuDef kMoveMenu = PopUp(54, 16, 58, 21, "abcd", "TO");

inline constexpr box::PlotSelectDef kPlotSelect{
    .countDef = PopUp(70, 10, 77, 15, "othl"),
    .countItems = box::kPlotCountItems,
    .singleDef = PopUp(71, 10, 76, 15, "abcd"),
    .singleItems = box::kSystemItems,
    .pairsDef = PopUp(70, 10, 77, 17, ""),
    .pairsItems = box::kPlotPairItems,
    .triplesDef = PopUp(70, 10, 77, 15, ""),
    .triplesItems = box::kPlotTripleItems,
};

// One column wider than (67,16)-(73,20), whose five inner columns would cut
// "Pr scr" and "Tmp&pr" to their first five characters.
inline constexpr tui::MenuDef kMiscMenu = PopUp(67, 16, 74, 20, "pit");

// Hidden except while it runs.
inline constexpr WindowTemplate kAirWindow = GreyOnBlue(64, 15, 78, 18, true, true);

// Declared down to row 25; the screen limits it to row 24.
inline constexpr uint8_t kMiscText = kBlack, kMiscBack = kCyan;
inline constexpr WindowTemplate kMiscWindow{.x1 = 0,
                                            .y1 = 19,
                                            .x2 = 79,
                                            .y2 = 25,
                                            .fg = kMiscText,
                                            .bg = kMiscBack,
                                            .framed = true,
                                            .frameChars = kDoubleFrame,
                                            .frameFg = kMiscText,
                                            .frameBg = kMiscBack};
inline constexpr std::string_view kMiscTitle = "MISCELLANEOUS PARAMETERS";
inline constexpr std::array<std::string_view, 3> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐",
    "     ┌───REAR BOX───┐",
    "     ┌──FRONT BOX───┐",
};
inline constexpr int kDriverBoxesRow = 21;
inline constexpr WindowTemplate kRearBoxArea = MiscArea(41, 21, 58, 23);
inline constexpr WindowTemplate kFrontBoxArea = MiscArea(62, 21, 78, 23);

inline constexpr WindowTemplate kCalculating{
    .x1 = 65, .y1 = 10, .x2 = 78, .y2 = 10, .fg = kYellow, .bg = kLightRed, .hidden = true};
inline constexpr std::string_view kCalculatingText = "Calculating...";

// The drive-power prompt: light grey on red, double frame, one column wider
// than a field of width 4 needs, so the field holds any rating the driver
// window accepts (9999.9 W).
inline constexpr box::WattsDef kWatts{
    .window = tui::Framed(52, 9, 73, 11, kGrey, kRed, kDoubleFrame),
    .label = "Watts Input = ",
    .labelColumn = 1,
    .labelRow = 1,
    .fieldColumn = 14,
    .fieldRow = 1,
    .decimals = 1,
    .width = 5};

}  // namespace selvaran::layout
