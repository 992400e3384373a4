// The misC (Misc) pop-up menu of the band-pass and transmission-line
// programs: the screen print, the information pages and the air conditions,
// whose window is shown only while it runs.
#pragma once
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "box/print.h"
#include "core/air.h"
#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

// The items in menu order.
enum MiscItem : int { kMiscPrint = 0, kMiscInfo = 1, kMiscAir = 2 };
inline constexpr std::array<tui::MenuItem, 3> kMiscItems{{
    {"Pr scr", 1, 1},
    {"Info", 1, 2},
    {"Tmp&pr", 1, 3},
}};

struct MiscMenu {
  tui::Menu& menu;
  std::span<const tui::Topic> topics;  // one per item
  box::ScreenPrinter& printer;
  tui::InfoPages infoPages;
  std::string_view infoTitle = tui::kInfoPagesTitle;
  tui::WindowId airWindow = platform::kNoWindow;  // hidden except while it runs
  core::AirConditions& air;
  // After accepted air conditions: the program recomputes and shows the
  // displayed system's derived driver values.
  std::function<void()> airChanged;
};

// Runs the menu (Esc chooses nothing) and the chosen item. Returns whether
// system data may have changed: false after the screen print and the
// information pages.
bool RunMiscMenu(tui::Ui& ui, const MiscMenu& misc);

}  // namespace box
