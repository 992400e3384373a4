// The DATA ENTRY screen of morvelin: every window and menu with its corners,
// colours, frame and items, as constant tables.
#pragma once
#include <array>
#include <string_view>

#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot_select.h"
#include "box/watts.h"
#include "morvelin/help_texts.h"
#include "platform/windows.h"
#include "tui/data_window.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace morvelin::layout {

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

// The title box (tui::kTitleBox): rows 3 and 4, then the credit and version
// block on rows 9, 12 and 14.
inline constexpr std::array<tui::TitleLine, 5> kTitleLines{{
    {3, "                          MORVELIN"},
    {4, "   A Computer Model for Transmission-Line Woofer Systems"},
    {9, "                   Version 1.0, 1990"},
    {12, "       Fibre-filled, tapered lines with equalizers."},
    {14, "                  Press any key to start."},
}};

inline constexpr std::string_view kStatusName = "MORVELIN MODEL v. 1.0, 1990";

// The main menu: a permanent menu over the upper screen whose items
// (morvelin/program.h) stand above (or beside) the windows they open.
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

// The active equalizer's order and data windows under the main-menu items
// "aOrd" (3) and "Aeq" (4); corners are shown with one decimal.
// clang-format off
inline constexpr box::EqWindowsLayout kEqWindows{
    .orderX1 = 68, .orderY1 = 2, .orderX2 = 77, .orderY2 = 2,
    .dataX1 = 62, .dataY1 = 4, .dataX2 = 78, .dataY2 = 8,
    .orderItem = 3, .dataItem = 4,
    .order1Label = box::kCr1Label, .order2Label = box::kCr2Label,
    .cornerDecimals = 1, .cornerWidth = 5, .dmpDecimals = 4, .dmpWidth = 5,
    .order1Topics = box::kEqOrder1Topics, .order2Topics = box::kEqOrder2Topics,
    .order3Topics = box::kEqOrder3Topics,
    .helpX = tui::kTopicX, .helpY = tui::kTopicY,
};
// clang-format on

// The permanent passive equalizer type menu, in the order of PassiveType.
inline constexpr std::array<tui::MenuItem, 4> kPassiveTypeItems{{
    {"None", 2, 1},
    {"Lops", 2, 2},
    {"Hips", 2, 3},
    {"Both", 2, 4},
}};
inline constexpr tui::MenuDef kPassiveTypeMenu = tui::MarkedMenu(19, 12, 25, 17, "nlhb");

// The four systems (Show and the single plot menu).
inline constexpr tui::MenuDef kShowMenu = PopUp(45, 12, 50, 17, "abcd");

inline constexpr box::PlotSelectDef kPlotSelect{
    .countDef = PopUp(53, 12, 60, 17, "othl"),
    .countItems = box::kPlotCountItems,
    .singleDef = PopUp(54, 12, 59, 17, "abcd"),
    .singleItems = box::kSystemItems,
    .pairsDef = PopUp(53, 12, 60, 19, ""),
    .pairsItems = box::kPlotPairItems,
    .triplesDef = PopUp(53, 12, 60, 17, ""),
    .triplesItems = box::kPlotTripleItems,
};

// In the order of box::MiscItem.
inline constexpr tui::MenuDef kMiscMenu = PopUp(67, 12, 74, 16, "pit");

// The line and fibre windows with their fixed labels, one per row.
inline constexpr WindowTemplate kLineWindow = GreyOnBlue(19, 3, 39, 10);
inline constexpr std::array<std::string_view, 6> kLineLabels{
    "Lngth =       m",  "P Den =      kg/m^3", "Flare = ",
    "Vol   =        l", "cL    =       m/s",   "S0    =        cm²",
};
inline constexpr WindowTemplate kFiberWindow = GreyOnBlue(40, 3, 61, 9);
inline constexpr std::array<std::string_view, 5> kFiberLabels{
    "Diam =          mm", "rhof =        kg/m^3", "Drag A   = ", "Drag exp = ", "Porosity = ",
};

// The passive component window, hidden at start; ShowPassiveEq gives it one
// row (Lops, Hips) or two (Both). No source resistance in this program.
inline constexpr WindowTemplate kPassiveWindow = GreyOnBlue(26, 12, 41, 15, true, true);
inline const box::PassiveEqLayout kPassiveEqLayout{.componentWindow = kPassiveWindow,
                                                   .editItem = 6,
                                                   .typeTopics = PassiveTypeTopics(),
                                                   .withRs = false};

// Shown only while Tmp&pr runs.
inline constexpr WindowTemplate kAirWindow = GreyOnBlue(48, 17, 62, 20, true, true);

// The window layer cuts the lower frame line to row 24.
inline constexpr uint8_t kMiscText = kBlack, kMiscBack = kCyan;
inline constexpr WindowTemplate kMiscWindow =
    tui::Framed(0, 19, 79, 25, kMiscText, kMiscBack, kDoubleFrame);
inline constexpr std::string_view kMiscTitle = "MISCELLANEOUS PARAMETERS";
inline constexpr std::array<std::string_view, 1> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐"};
inline constexpr int kDriverBoxesRow = 21;
inline constexpr WindowTemplate kDensityArea = MiscArea(45, 20, 75, 21);
inline constexpr std::string_view kDensityLine1 = "Effective in-line air density.";
inline constexpr std::string_view kDensityLine2 = "     rhoL = 2.00 kg/m^3";
inline constexpr uint16_t kDensityColumn = 13, kDensityRow = 2;
inline constexpr WindowTemplate kLambdaArea = MiscArea(45, 22, 75, 23);
inline constexpr std::string_view kLambdaLabel = "lambda = ";

// The drive-power prompt, one column wider than its field needs at width 4,
// so the field holds any rating the driver window accepts (9999.9 W).
inline constexpr box::WattsDef kWatts{.window = tui::Area(53, 12, 72, 12, kYellow, kRed),
                                      .label = "Watts Input = ",
                                      .labelColumn = 1,
                                      .labelRow = 1,
                                      .fieldColumn = 14,
                                      .fieldRow = 1,
                                      .decimals = 1,
                                      .width = 5};

inline constexpr WindowTemplate kCalculating = tui::Area(53, 12, 67, 12, kYellow, kLightRed, true);
inline constexpr std::string_view kCalculatingText = "Calculating...";

}  // namespace morvelin::layout
