// The DATA ENTRY screen of morvelin: every window and menu with its corners,
// colours, frame and items, as constant tables, the texts of its graphs, and
// the screen that box::BoxProgram builds from them (Screen()).
#pragma once
#include <array>
#include <string_view>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot.h"
#include "box/plot_select.h"
#include "box/screen.h"
#include "morvelin/help_texts.h"
#include "platform/windows.h"
#include "tui/data_window.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace morvelin::layout {

using platform::WindowTemplate;
using tui::GreyOnBlue, tui::MiscArea, tui::PopUp;
using tui::kLightRed, tui::kRed, tui::kWhite, tui::kYellow;

inline constexpr std::string_view kSessionFile = "morvelin.ses";

// The title box (tui::kTitleBox): rows 3 and 4, then the credit and version
// block on rows 9, 12 and 14.
inline constexpr std::array<tui::TitleLine, 5> kTitleLines{{
    {3, "                          MORVELIN"},
    {4, "   A Computer Model for Transmission-Line Woofer Systems"},
    {9, "                   Version 1.0, 1990"},
    {12, "       Fibre-filled, tapered lines with equalizers."},
    {14, "                  Press any key to start."},
}};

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

// The legend carries the bare letter of each system, so a one-system graph's
// letter stands at the legend field's first column; the other texts are the
// box programs'.
inline constexpr box::PlotLabels kLinePlotLabels{
    {"A", "B", "C", "D"},    box::kBoxPlotLabels.titlePrefixes, box::kBoxPlotLabels.box,
    box::kBoxPlotLabels.eq,  box::kBoxPlotLabels.both,          box::kBoxPlotLabels.re,
    box::kBoxPlotLabels.sns, box::kBoxPlotLabels.xmax,
};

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

// The window layer cuts the lower frame line to row 24.
inline constexpr std::array<std::string_view, 1> kMiscHeadings{
    " ┌─────────────DRIVER─────────────┐"};
inline constexpr WindowTemplate kDensityArea = MiscArea(45, 20, 75, 21);
inline constexpr std::string_view kDensityLine1 = "Effective in-line air density.";
inline constexpr std::string_view kDensityLine2 = "     rhoL = 2.00 kg/m^3";
inline constexpr uint16_t kDensityColumn = 13, kDensityRow = 2;
inline constexpr WindowTemplate kLambdaArea = MiscArea(45, 22, 75, 23);
inline constexpr std::string_view kLambdaLabel = "lambda = ";

// The screen as box::BoxProgram builds it.
inline const box::BoxScreen& Screen() {
  static const box::BoxScreen screen{
      .name = "morvelin",
      .summary = "Designs fibre-filled transmission-line woofers.",
      .sessionFile = kSessionFile,
      .statusName = "MORVELIN MODEL v. 1.0, 1990",
      .titleLines = kTitleLines,
      .titleSkipsWithD = true,
      // Its items stand above (or beside) the windows they open.
      .mainMenu = box::DataEntryMenu(18, kWhite, "DATA ENTRY"),
      .plotSelect = box::PlotSelectAt(53, 12, 7, "othl"),
      // The four systems.
      .showMenu = PopUp(45, 12, 50, 17, "abcd"),
      // In the order of box::MiscItem.
      .miscMenu = PopUp(67, 12, 74, 16, "pit"),
      .miscTopics = MiscTopics(),
      .eqWindows = kEqWindows,
      .passiveItems = kPassiveTypeItems,
      .passiveMenu = kPassiveTypeMenu,
      .passive = &kPassiveEqLayout,
      // Shown only while Tmp&pr runs.
      .airWindow = GreyOnBlue(48, 17, 62, 20, true, true),
      // The window layer cuts the lower frame line to row 24.
      .miscWindow = tui::MiscWindow(0, 19, 79, 25),
      .miscTitle = "MISCELLANEOUS PARAMETERS",
      .miscHeadings = kMiscHeadings,
      // The 26 characters of "Miscellaneous A parameters" fill 26 of the 27
      // the title may take; it is centred as it stands, without a blank.
      .miscTitleWidth = 0,
      .driverBoxesRow = 21,
      .driverTopics = box::kDriverTopics,
      .calculating = tui::Area(53, 12, 67, 12, kYellow, kLightRed, true),
      // It blinks yellow on red while each system's curves are computed.
      .calculatingBlinks = true,
      // One column wider than its field needs at width 4, so the field holds
      // any rating the driver window accepts (9999.9 W).
      .watts = {.window = tui::Area(53, 12, 72, 12, kYellow, kRed)},
      // The PICK box from text row 4, in colour 7 at column 1; its saved
      // image ends at pixel column 79.
      .pickPlace = {4, 1, 79, graph::PickReturn::OverGraph, graph::PickPause::None},
      .plotLabels = &kLinePlotLabels,
      .infoPages = InfoPages(),
      .infoTitle = kInfoTitle,
      .builtInAir = &core::MorvelinDefaultAir,
  };
  return screen;
}

}  // namespace morvelin::layout
