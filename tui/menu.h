// The menu engine: a framed window of up to 20 items at fixed positions, one
// highlighted item moved by the arrows, chosen by Enter or by its hot letter,
// item help on F1, and an optional mark "»" in front of the last choice.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "tui/ui.h"

namespace tui {

inline constexpr int kMaxMenuItems = 20;

// One item of a menu's constant table.
struct MenuItem {
  std::string_view text;  // UTF-8; at most 20 characters on screen
  uint16_t column = 1;    // first character, 1-based inside the window
  uint16_t row = 1;       // 1-based inside the window
};

// The constant description of a menu.
struct MenuDef {
  uint16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // frame corners, 0-based screen cells
  uint8_t textColour = 7;
  uint8_t background = 0;
  bool framed = true;
  std::string_view frameChars = platform::kSingleFrame;
  uint8_t frameColour = 7;
  uint8_t frameBackground = 0;
  bool popUp = false;             // created hidden, shown only while it runs
  uint32_t enabled = 0xFFFFFF;    // bit i set: item i enabled (24 bits)
  bool markChoice = false;        // "»" in front of the current choice
  std::string_view title = {};    // centred in the top frame line; empty for none
  std::string_view hotKeys = {};  // hot letter of item i at position i, lower case
};

// A menu at run time, owned by its program for the whole run.
struct Menu {
  struct Item {
    std::string text;  // code page 437
    uint16_t column = 1, row = 1;
  };
  WindowId window = platform::kNoWindow;
  bool popUp = false;
  int current = 0;  // the last choice; the mark stands here
  int count = 0;
  std::vector<Item> items;
  uint32_t enabled = 0;
  bool markChoice = false;
  std::string title;    // UTF-8
  std::string hotKeys;  // as given (lower case)

  bool Enabled(int i) const { return i >= 0 && i < 24 && ((enabled >> i) & 1u) != 0; }
};

// Copies the items (at most 20), opens the window and draws the items with
// `initialCurrent` as the current one.
Menu CreateMenu(Ui& ui, std::span<const MenuItem> items, int initialCurrent, const MenuDef& def);
// Writes every item (a disabled one as blanks) and marks `item`. This and the
// operations below write into the menu window and leave the output window as
// it was.
void DrawMenu(Ui& ui, Menu& menu, int item);
// Makes `item` current and, with markChoice, moves the mark to it.
void MarkCurrent(Ui& ui, Menu& menu, int item);
// Removes the mark from the screen (a choice the menu cannot show); the
// current item stays, and the next MarkCurrent or run of the menu puts the
// mark back.
void ClearMark(Ui& ui, Menu& menu);
void EnableItem(Ui& ui, Menu& menu, int i);
void DisableItem(Ui& ui, Menu& menu, int i);
void SetMenuTitle(Ui& ui, Menu& menu, std::string_view title, platform::TitlePlace placement);
// Runs the menu to a choice: the item index, or on Esc -1 when escGivesNone
// and the current item otherwise.
int RunMenu(Ui& ui, Menu& menu, bool escGivesNone);

}  // namespace tui
