// The item-help topics of vortamen's menus and data windows, and its seven
// information pages. (The driver and equalizer windows carry their topics
// in their shared modules.)
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tui/info_pages.h"
#include "tui/ui.h"

namespace vortamen {

// One topic: one to four lines; the window is as wide as `width` (the first
// line is padded with blanks to it).
struct HelpTopic {
  int width = 0;
  std::array<std::string_view, 4> lines{};
  int count = 0;
};

// Every topic window's frame starts here.
inline constexpr int kHelpX = 13;
inline constexpr int kHelpY = 15;

// The topic tables, indexed by menu item or field.
std::span<const HelpTopic> MainMenuTopics();
std::span<const HelpTopic> TypeTopics();
std::span<const HelpTopic> LossesTopics(bool closedBox);
// By box kind: 0 PR, 1 vented, 2 closed (the BoxType numbers).
std::span<const HelpTopic> BoxTopics(int boxType);

// Shows topic `index` of `topics` at (13,15); an index outside the table
// shows nothing.
void ShowTopic(tui::Ui& ui, std::span<const HelpTopic> topics, uint16_t index);
// An item-help procedure for a table.
tui::HelpProc TopicProc(tui::Ui& ui, std::span<const HelpTopic> topics);

// The first line padded to the topic's width (UTF-8, counted in characters).
std::string PaddedFirstLine(const HelpTopic& topic);

std::span<const tui::InfoPage> InfoPages();

}  // namespace vortamen
