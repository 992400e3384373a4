// A box program's screen as one table: its names and texts, the title box,
// the main menu's window, the shared windows and menus with their places
// (the plot selection, Show and Move, misC, the equalizers, the air and
// miscellaneous windows, the driver boxes, the "Calculating..." window, the
// drive-power prompt, the PICK box), the topics of the shared menus and the
// information pages. BoxProgram (box/program.h) builds and runs it; each
// program writes its own in its layout.h.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot.h"
#include "box/plot_select.h"
#include "box/watts.h"
#include "core/air.h"
#include "graph/pick.h"
#include "platform/windows.h"
#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace box {

// A box program's screen: what BoxProgram builds and runs.
struct BoxScreen {
  std::string_view name = {};         // "selvaran": its messages and --help
  std::string_view summary = {};      // the line --help gives
  std::string_view sessionFile = {};  // "selvaran.ses"
  std::string_view statusName = {};   // the status line's text
  std::span<const tui::TitleLine> titleLines = {};
  bool titleSkipsWithD = false;  // a first argument beginning with "d" skips the title box
  tui::MenuDef mainMenu = {};    // the hot keys come from the menu table
  PlotSelectDef plotSelect = {};
  tui::MenuDef showMenu = {};
  std::optional<tui::MenuDef> moveMenu = {};
  std::optional<tui::MenuDef> miscMenu = {};  // nothing: no misC menu
  std::span<const tui::Topic> miscTopics = {};
  EqWindowsLayout eqWindows = {};
  std::span<const tui::MenuItem> passiveItems = {};  // empty: no passive equalizer
  tui::MenuDef passiveMenu = {};
  const PassiveEqLayout* passive = nullptr;
  platform::WindowTemplate airWindow = {};
  platform::WindowTemplate miscWindow = {};
  std::string_view miscTitle = {};  // empty: none at the start
  std::span<const std::string_view> miscHeadings = {};
  int miscTitleWidth = 0;  // see SlotTitles
  int driverBoxesRow = 0;
  std::span<const tui::Topic> driverTopics = {};
  platform::WindowTemplate calculating = {};
  std::string_view calculatingText = "Calculating...";
  bool calculatingBlinks = false;
  WattsDef watts = {};
  graph::PickBoxPlace pickPlace = {};
  const PlotLabels* plotLabels = &kBoxPlotLabels;  // the graphs' texts
  std::span<const tui::InfoPage> infoPages = {};
  std::string_view infoTitle = tui::kInfoPagesTitle;
  core::AirConditions (*builtInAir)() = &core::DefaultAir;
};

// The permanent main menu of a box program over the upper screen: light red
// on blue in a double frame down to row `y2`; its items and hot keys come
// from the program's menu table.
constexpr tui::MenuDef DataEntryMenu(uint16_t y2, uint8_t frameColour, std::string_view title) {
  return tui::MenuDef{.X1 = 0,
                      .Y1 = 1,
                      .X2 = 79,
                      .Y2 = y2,
                      .textColour = tui::kLightRed,
                      .background = tui::kBlue,
                      .framed = true,
                      .frameChars = platform::kDoubleFrame,
                      .frameColour = frameColour,
                      .frameBackground = tui::kBlue,
                      .popUp = false,
                      .markChoice = false,
                      .title = title};
}

}  // namespace box
