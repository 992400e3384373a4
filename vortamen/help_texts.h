// The item-help topics of vortamen's menus and data windows, and its seven
// information pages. (The driver and equalizer windows carry their topics
// in their shared modules.)
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/ui.h"

namespace vortamen {

// Every topic window's frame starts here.
inline constexpr int kHelpX = tui::kTopicX;
inline constexpr int kHelpY = tui::kTopicY;

// The main-menu items' topics (the Driver item's is the driver window's,
// box::kDriverWindowTopic) (all of them in
// menu order: Program::kMainMenu.Topics(), vortamen/program.h).
extern const tui::Topic kTypeItemTopic, kLossesItemTopic, kBoxItemTopic, kHpEqItemTopic,
    kEqDataItemTopic, kVentPrItemTopic, kShowItemTopic, kMoveItemTopic, kPlotsItemTopic,
    kPrintItemTopic, kInfoItemTopic, kAirItemTopic, kQuitItemTopic;

// The topic tables, indexed by menu item or field.
std::span<const tui::Topic> TypeTopics();
std::span<const tui::Topic> LossesTopics(bool closedBox);
// By box kind: 0 PR, 1 vented, 2 closed (the BoxType numbers).
std::span<const tui::Topic> BoxTopics(int boxType);
// The equalizer data window's fields for orders 1 and 2, in this program's
// wording ("Cnr"); order 3 uses the shared topics.
extern const std::array<tui::Topic, 1> kEqOrder1Topics;
extern const std::array<tui::Topic, 2> kEqOrder2Topics;

std::span<const tui::InfoPage> InfoPages();

}  // namespace vortamen
