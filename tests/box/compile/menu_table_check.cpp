// A main-menu table that must compile as it stands and must not compile
// with one of its faults defined: a row left out (a table smaller than the
// menu it is declared for), a hot key given twice, a hot key whose capital
// the label does not show (tests/CMakeLists.txt, compile_check.cmake).
#include "box/menu_table.h"

namespace {

struct Slot {
  int order = 0;
};

class Program {
 public:
  bool Edit() { return true; }
  bool Quit() { return true; }
};

bool HasOrder(const Slot& s) {
  return s.order > 0;
}

constexpr tui::Topic kTopic{4, {"Help"}, 1};

// clang-format off
constexpr box::MenuTable<Program, Slot, 3> kMenu{{{
    {"Driver", 7, 1, 'd', &kTopic, nullptr, &Program::Edit},
#ifndef LEAVE_A_ROW_OUT
    {"aOrd", 20, 1, 'o', &kTopic, &HasOrder, &Program::Edit},
#endif
#if defined(KEY_TWICE)
    {"Done", 3, 5, 'd', &kTopic, nullptr, &Program::Quit},
#elif defined(KEY_NOT_IN_LABEL)
    {"Quit", 3, 5, 'x', &kTopic, nullptr, &Program::Quit},
#else
    {"Quit", 3, 5, 'q', &kTopic, nullptr, &Program::Quit},
#endif
}}};
// clang-format on

}  // namespace

static_assert(kMenu.IndexOfKey('q') == 2 && kMenu.HotKeys() == "doq");
