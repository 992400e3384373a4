/*
 * Draws menus in their own windows and lets the user choose an item with the arrow keys, Enter or
 * a hot letter. CreateMenu builds the Menu and opens its window; the other functions work on that
 * state, above all the enabled bits and the current item, and redraw what they change. RunMenu
 * moves a highlight of its own and writes menu.current when a choice is made, then leaves the mark
 * to MarkCurrent. Disabled items keep their index and place but are drawn as blanks and skipped by
 * the keys.
 */
#include "tui/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/cp437.h"

namespace tui {
namespace {

// Items are numbered from 0, so with a count of 5 the valid ones are 0 to 4.
bool ValidItem(const Menu& menu, int i) {
  return i >= 0 && i < menu.count;
}

// Writes the item's text (or, when disabled, as many blanks) at its place in
// the current window.
void WriteItem(Ui& ui, const Menu& menu, int i, bool blank) {
  const Menu::Item& item = menu.items[static_cast<size_t>(i)];
  auto& win = ui.Win();
  win.GotoXY(item.column, item.row);
  if (blank)
    win.WriteCp437(std::string(item.text.size(), ' '));
  else
    win.WriteCp437(item.text);
}

// The mark's cell is the one left of the item's text; an item at column 1
// has none.
bool GotoMark(Ui& ui, const Menu& menu, int i) {
  if (!ValidItem(menu, i)) return false;
  const Menu::Item& item = menu.items[static_cast<size_t>(i)];
  if (item.column < 2) return false;
  ui.Win().GotoXY(item.column - 1, item.row);
  return true;
}

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

Menu CreateMenu(Ui& ui, std::span<const MenuItem> items, int initialCurrent, const MenuDef& def) {
  Menu menu;
  // Items beyond kMaxMenuItems are dropped without notice.
  const size_t count = std::min(items.size(), static_cast<size_t>(kMaxMenuItems));
  for (size_t i = 0; i < count; ++i)
    menu.items.push_back({platform::Utf8ToCp437(items[i].text), items[i].column, items[i].row});
  menu.count = static_cast<int>(count);
  menu.popUp = def.popUp;
  // One bit per item, 24 in use; higher bits are cleared, in line with the range check in
  // EnableItem and DisableItem.
  menu.enabled = def.enabled & 0xFFFFFFu;
  menu.markChoice = def.markChoice;
  menu.title = std::string(def.title);
  menu.hotKeys = std::string(def.hotKeys);
  // The start item is forced into range but may be a disabled one; RunMenu then begins at the
  // first enabled item.
  menu.current = menu.count > 0 ? std::clamp(initialCurrent, 0, menu.count - 1) : 0;

  const platform::WindowTemplate t{
      .x1 = def.X1,
      .y1 = def.Y1,
      .x2 = def.X2,
      .y2 = def.Y2,
      .fg = def.textColour,
      .bg = def.background,
      .cursor = false,
      .wrap = false,
      .hidden = def.popUp,
      .framed = def.framed,
      .frameChars = def.frameChars,
      .frameFg = def.frameColour,
      .frameBg = def.frameBackground,
  };
  menu.window = ui.OpenWindow(t);
  if (!menu.title.empty())
    ui.Win().SetTitle(menu.window, menu.title, platform::TitlePlace::UpperCentre);
  DrawMenu(ui, menu, menu.current);
  return menu;
}

// Both write into the menu window and then give the output window back, so a
// program may enable, disable or mark items between writes elsewhere.
void DrawMenu(Ui& ui, Menu& menu, int item) {
  // Draws the items before the mark, for the output window is the menu's at that point.
  // MarkCurrent also makes item the current one.
  OutputGuard out(ui, menu.window);
  for (int i = 0; i < menu.count; ++i) WriteItem(ui, menu, i, !menu.Enabled(i));
  MarkCurrent(ui, menu, item);
}

void MarkCurrent(Ui& ui, Menu& menu, int item) {
  if (!ValidItem(menu, item)) return;
  auto& win = ui.Win();
  OutputGuard out(ui, menu.window);
  if (menu.markChoice) {
    // The old mark is found through menu.current, so it has to be erased before that is changed
    // below.
    if (GotoMark(ui, menu, menu.current)) win.WriteChar(' ');
    // The colour is saved because the mark has its own; without restoring it, later item texts
    // would be written in the mark's colour.
    const uint8_t textColour = win.Fg();
    uint8_t markColour = 14;
    ui.SetTextColour(markColour);
    if (GotoMark(ui, menu, item)) win.Write("»");
    win.SetFg(textColour);
  }
  // Set even for a menu without marks, since RunMenu starts from it.
  menu.current = item;
}

void ClearMark(Ui& ui, Menu& menu) {
  if (!menu.markChoice) return;
  OutputGuard out(ui, menu.window);
  // Erases just the sign; menu.current stays, so a later DrawMenu or MarkCurrent can bring the
  // mark back.
  if (GotoMark(ui, menu, menu.current)) ui.Win().WriteChar(' ');
}

void EnableItem(Ui& ui, Menu& menu, int i) {
  // The check keeps the shift within the 24 item bits. An index in that range but past the last
  // item sets its bit and draws nothing for it.
  if (i < 0 || i >= 24) return;
  menu.enabled |= 1u << i;
  DrawMenu(ui, menu, menu.current);
}

void DisableItem(Ui& ui, Menu& menu, int i) {
  if (i < 0 || i >= 24) return;
  // For item 5 this clears the bit 0x20 and keeps the others; the redraw then writes blanks over
  // the item's text.
  menu.enabled &= ~(1u << i);
  DrawMenu(ui, menu, menu.current);
}

void SetMenuTitle(Ui& ui, Menu& menu, std::string_view title, platform::TitlePlace placement) {
  menu.title = std::string(title.substr(0, 80));
  ui.Win().SetTitle(menu.window, menu.title, placement);
}

int RunMenu(Ui& ui, Menu& menu, bool escGivesNone) {
  auto& win = ui.Win();
  // An empty menu returns at once, without reading a key or raising its window.
  if (menu.count == 0) return escGivesNone ? -1 : menu.current;

  // Hot letters of the enabled items, in both cases.
  std::bitset<256> letters;
  // Letters pair with items by position. A shorter string leaves the later items without a letter,
  // and a NUL does the same for a single item.
  const int hotCount = std::min(menu.count, static_cast<int>(menu.hotKeys.size()));
  for (int i = 0; i < hotCount; ++i) {
    if (!menu.Enabled(i)) continue;
    const char c = menu.hotKeys[static_cast<size_t>(i)];
    if (c == '\0') continue;
    letters.set(static_cast<unsigned char>(c));
    letters.set(static_cast<unsigned char>(Upper(c)));
  }

  OutputGuard out(ui);
  const WindowId saved = out.Saved();
  if (menu.popUp) win.Raise(menu.window);
  win.SetCurrent(menu.window);
  // The mark is taken off for the whole run. It cannot wait for MarkCurrent at the end, because
  // Enter or a hot letter has by then put the new item in menu.current and the old place would no
  // longer be known.
  if (menu.markChoice && GotoMark(ui, menu, menu.current)) win.WriteChar(' ');

  int first = -1, last = -1;
  for (int i = 0; i < menu.count; ++i) {
    if (!menu.Enabled(i)) continue;
    if (first < 0) first = i;
    last = i;
  }
  // A menu with every item disabled still reads keys, but cannot move.
  if (first < 0) first = last = menu.current;

  int highlighted = menu.Enabled(menu.current) ? menu.current : first;
  int result = 0;
  for (;;) {
    ui.HighlightOn(menu.window);
    WriteItem(ui, menu, highlighted, false);
    platform::Key key;
    // Keys without a meaning here are swallowed, so the highlight is not redrawn for them.
    for (;;) {
      key = ui.ReadKeyRaw();
      if (key.Ordinary()) {
        if (key.ch == 13 || key.ch == 27 || letters.test(key.ch)) break;
      } else if (key.scan == platform::scan::F1 || key.scan == platform::scan::Up ||
                 key.scan == platform::scan::Left || key.scan == platform::scan::Right ||
                 key.scan == platform::scan::Down) {
        break;
      }
    }
    ui.HighlightOff(menu.window);
    // Written again in normal colours before the key is acted on, as the highlight may be about to
    // move.
    WriteItem(ui, menu, highlighted, false);

    if (!key.Ordinary()) {
      if (key.scan == platform::scan::Right || key.scan == platform::scan::Down) {
        // The loop stops at the latest on last, which is enabled. With items 0, 2 and 5 enabled,
        // Down goes from 2 past 3 and 4 to 5, and from 5 back to 0.
        if (highlighted < last) {
          do ++highlighted;
          while (!menu.Enabled(highlighted));
        } else {
          highlighted = first;
        }
      } else if (key.scan == platform::scan::Left || key.scan == platform::scan::Up) {
        if (highlighted > first) {
          do --highlighted;
          while (!menu.Enabled(highlighted));
        } else {
          highlighted = last;
        }
      } else {  // F1
        ui.CallItemHelp(static_cast<uint16_t>(highlighted));
        // A help procedure may select other windows, and the highlight is written to the current
        // one.
        win.SetCurrent(menu.window);
      }
      continue;
    }
    if (key.ch == 13) {
      menu.current = highlighted;
      result = highlighted;
      break;
    }
    if (key.ch == 27) {
      // Esc leaves menu.current alone, so the mark returns to the item that had it, wherever the
      // highlight was.
      result = escGivesNone ? -1 : menu.current;
      highlighted = menu.current;
      break;
    }
    // A hot letter: the first enabled item whose letter it is, in either case.
    const char typed = Upper(static_cast<char>(key.ch));
    int chosen = -1;
    for (int i = 0; i < hotCount && chosen < 0; ++i)
      if (menu.Enabled(i) && Upper(menu.hotKeys[static_cast<size_t>(i)]) == typed) chosen = i;
    if (chosen < 0) continue;  // cannot happen: only enabled items' letters are read
    menu.current = chosen;
    highlighted = chosen;
    result = chosen;
    break;
  }

  MarkCurrent(ui, menu, highlighted);
  if (menu.popUp) {
    // Hidden before saved is raised, so the window used earlier ends up on top. The OutputGuard
    // then gives the output back on return.
    win.Hide(menu.window);
    // A pop-up that was itself the output window (just created) stays hidden.
    if (saved != menu.window) win.Raise(saved);
  }
  return result;
}

}  // namespace tui
