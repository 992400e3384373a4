// The item-help topics of morvelin's menus and data windows, and its eight
// information pages. (The driver and equalizer windows carry their topics in
// their shared modules.)
#pragma once
#include <span>
#include <string_view>

#include "tui/help.h"
#include "tui/info_pages.h"

namespace morvelin {

// The topic tables, indexed by menu item or field; every topic window's frame
// starts at (tui::kTopicX, tui::kTopicY).
// The main-menu items' topics (the Driver item's is the driver window's,
// box::kDriverWindowTopic) (all of them in
// menu order: Program::kMainMenu.Topics(), morvelin/program.h).
extern const tui::Topic kLineItemTopic, kFiberItemTopic, kEqOrderItemTopic, kEqDataItemTopic,
    kPassiveTypeItemTopic, kPassiveEqItemTopic, kShowItemTopic, kPlotItemTopic, kMiscItemTopic,
    kQuitItemTopic;
std::span<const tui::Topic> MiscTopics();         // Pr scr, Info, Tmp&pr
std::span<const tui::Topic> PassiveTypeTopics();  // None, Lops, Hips, Both
std::span<const tui::Topic> LineTopics();         // the six line fields
std::span<const tui::Topic> FiberTopics();        // the five fibre fields

// The information pages and the viewer's title in the lower frame line.
std::span<const tui::InfoPage> InfoPages();
inline constexpr std::string_view kInfoTitle =
    "press Esc to quit Info - any other key pages forward.";

}  // namespace morvelin
