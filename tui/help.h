// Item help and notices: a small framed message window with up to four lines
// that any key removes, the default topic procedure, and topic tables (one
// topic per menu item or data-window field) with their procedures.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tui/data_window.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace tui {

inline constexpr int kMaxHelpLines = 4;
inline constexpr int kHelpLineLength = 60;

// Up to four lines (UTF-8); the first one sets the window's width, so no
// later line is longer.
using HelpLines = std::array<std::string_view, kMaxHelpLines>;

// Shows the first n lines in a message window whose frame's top-left corner
// is at screen column x, row y; waits for any key and removes the window.
void ShowHelp(Ui& ui, const HelpLines& lines, int x, int n, int y);
// The same with every line of `lines` (at most four).
void ShowHelp(Ui& ui, std::span<const std::string_view> lines, int x, int y);

// One item-help topic: one to four lines (UTF-8). The message window is as
// wide as the first line after it is padded with blanks to `width`
// characters; no later line is longer than `width`.
struct Topic {
  int width = 0;
  std::array<std::string_view, kMaxHelpLines> lines{};
  uint8_t count = 0;
};

// Where the box programs show their topics: the frame's top-left corner.
inline constexpr int kTopicX = 13;
inline constexpr int kTopicY = 15;

// The first line padded with blanks to the topic's width (counted in
// characters, not bytes); a longer line is returned as it is.
std::string PaddedFirstLine(const Topic& topic);
// Shows topic `index` of `topics` with its frame corner at (x, y) and waits
// for a key; an index outside the table shows nothing.
void ShowTopic(Ui& ui, std::span<const Topic> topics, uint16_t index, int x = kTopicX,
               int y = kTopicY);
// An item-help procedure that shows the topics of `topics` at (x, y). The
// table must outlive the procedure (the tables are constants).
HelpProc TopicProc(Ui& ui, std::span<const Topic> topics, int x = kTopicX, int y = kTopicY);
// Runs `menu` (RunMenu with `escGivesNone`) with `topics` as its item help
// at (x, y), then puts the default item help back. Returns RunMenu's result.
int RunMenuWithTopics(Ui& ui, Menu& menu, std::span<const Topic> topics, bool escGivesNone,
                      int x = kTopicX, int y = kTopicY);

// Runs a data window (RunDataWindow) with `topics` as the item help of its
// fields at (x, y), then puts the default item help back; a display-only run
// reads no keys and leaves the item help as it is. Returns RunDataWindow's
// result.
bool RunDataWindowWithTopics(Ui& ui, WindowId window, std::span<FieldDef> fields, bool displayOnly,
                             bool signedReals, std::span<const Topic> topics, int x = kTopicX,
                             int y = kTopicY, const OtherKeys& otherKeys = {});

// The default item-help procedure: "No help available on this item.".
void NoHelpTopic(Ui& ui, uint16_t index);
// The notice for a plot asked for on a display without graphics.
void ShowNoGraphics(Ui& ui);

}  // namespace tui
