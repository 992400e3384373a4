// A box program's main menu as one table: a row per item with its label and
// its place in the menu window, its hot key, its item-help topic, when it is
// enabled and what it does. The menu, its hot keys, its topics and the main
// loop's dispatch all come from the table.
//
//   inline constexpr box::MenuTable<Program, SystemSlot, 14> kMainMenu{{{
//       // label     col row key topic          enabled        run
//       {"Driver",   7,  1,  'd', &kDriverTopic, nullptr,       &Program::EditDriver},
//       {"Eqdata",  67,  2,  'e', &kEqDataTopic, &HasEqualizer, &Program::EditEqData},
//       ...
//   }}};
//
// The table's constructor runs at compile time and refuses a table of
// another size than the menu's (a row left out stays empty: no label), a
// hot key that is not a lower-case letter or whose capital the label does
// not show, and a hot key given twice. (Whether a row names its topic and
// its handler cannot be checked there in every build: the sanitizer build
// does not compare pointers at compile time. The topics are read when the
// menu is built, the handlers when their items run, which every program's
// tests do.)
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tui/help.h"
#include "tui/menu.h"

namespace box {

template <class Program, class Slot>
struct MenuEntry {
  std::string_view label;
  uint16_t column = 1, row = 1;  // 1-based inside the menu window
  char key = 0;                  // the hot key, lower case
  const tui::Topic* topic = nullptr;
  bool (*enabled)(const Slot&) = nullptr;  // nothing: always enabled
  // Carries the item out; true when the pass recomputes the displayed system.
  bool (Program::*run)() = nullptr;
};

namespace detail {

// Called only for a wrong table: a call in the constant evaluation of the
// table's constructor does not compile, and the compiler's message names
// the fault.
inline void menu_table_has_an_empty_row_or_not_the_menus_size() {}
inline void menu_table_hot_key_is_not_the_capital_of_its_label() {}
inline void menu_table_gives_a_hot_key_twice() {}

}  // namespace detail

template <class Program, class Slot, size_t N>
class MenuTable {
 public:
  using Entry = MenuEntry<Program, Slot>;
  static constexpr size_t kSize = N;

  consteval MenuTable(const std::array<Entry, N>& rows) : rows_(rows) {
    static_assert(N <= tui::kMaxMenuItems, "a menu holds at most 20 items");
    for (size_t i = 0; i < N; ++i) {
      const Entry& e = rows_[i];
      if (e.label.empty()) detail::menu_table_has_an_empty_row_or_not_the_menus_size();
      const char capital = static_cast<char>(e.key - 'a' + 'A');
      if (e.key < 'a' || e.key > 'z' || e.label.find(capital) == std::string_view::npos)
        detail::menu_table_hot_key_is_not_the_capital_of_its_label();
      for (size_t j = 0; j < i; ++j)
        if (rows_[j].key == e.key) detail::menu_table_gives_a_hot_key_twice();
      items_[i] = tui::MenuItem{e.label, e.column, e.row};
      keys_[i] = e.key;
    }
    keys_[N] = '\0';
  }

  constexpr std::span<const Entry> Rows() const { return rows_; }
  constexpr const Entry& operator[](size_t i) const { return rows_[i]; }
  // The items and hot keys as tui::CreateMenu and the menu definition take them.
  constexpr std::span<const tui::MenuItem> Items() const { return items_; }
  constexpr std::string_view HotKeys() const { return {keys_.data(), N}; }

  // The item whose handler is `run`; -1 when none is.
  int IndexOf(bool (Program::*run)()) const {
    for (size_t i = 0; i < N; ++i)
      if (rows_[i].run == run) return static_cast<int>(i);
    return -1;
  }
  // The item of hot key `key`; -1 when none is.
  constexpr int IndexOfKey(char key) const {
    for (size_t i = 0; i < N; ++i)
      if (rows_[i].key == key) return static_cast<int>(i);
    return -1;
  }

  // The topics in item order, for the menu's item help (copied once, at
  // the first call: the rows point to them; a program has one table of its
  // type, its main menu).
  std::span<const tui::Topic> Topics() const {
    static const std::array<tui::Topic, N> topics = [this] {
      std::array<tui::Topic, N> t{};
      for (size_t i = 0; i < N; ++i) t[i] = *rows_[i].topic;
      return t;
    }();
    return topics;
  }

 private:
  std::array<Entry, N> rows_;
  std::array<tui::MenuItem, N> items_{};
  std::array<char, N + 1> keys_{};
};

}  // namespace box
