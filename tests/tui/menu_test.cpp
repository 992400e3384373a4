/*
 * Runs menus against scripted keys and reads the result back from the cells of the screen. A test
 * builds a menu with CreateMenu, queues keys and screen checks on the rig, and then calls RunMenu,
 * which takes the keys in order until one of them ends the run. The script has to be queued first,
 * because RunMenu does not return between keys. Def and kMenuItems fix the window's place and
 * colours, so the helpers can find an item's highlight or mark by its row alone. The returned
 * index and the menu's current item are checked apart from the screen.
 */
#include "tui/menu.h"

#include <array>

#include "harness.h"
#include "platform/screen.h"

namespace tui_test {
namespace {

using tui::MenuDef;
using tui::MenuItem;

// Five items down the left of a light grey on blue window at (10,5)-(30,12);
// item i sits on screen row 6 + i from column 12, its mark cell at column 11.
constexpr std::array<MenuItem, 5> kMenuItems{{
    {"Alpha", 2, 1},
    {"Beta", 2, 2},
    {"Gamma", 2, 3},
    {"Delta", 2, 4},
    {"Epsilon", 2, 5},
}};

// Bit i of enabled stands for item i, so 0x1F turns on all five. Letter i of hotKeys belongs to
// item i in the same way: "g" is at index 2 and chooses Gamma.
MenuDef Def(uint32_t enabled = 0x1F, std::string_view hotKeys = "abgde", bool mark = false,
            bool popUp = false) {
  return MenuDef{.X1 = 10,
                 .Y1 = 5,
                 .X2 = 30,
                 .Y2 = 12,
                 .textColour = 7,
                 .background = 1,
                 .framed = true,
                 .frameColour = 15,
                 .frameBackground = 1,
                 .popUp = popUp,
                 .enabled = enabled,
                 .markChoice = mark,
                 .title = "Test",
                 .hotKeys = hotKeys};
}

constexpr uint8_t kMenuNormal = platform::MakeAttr(7, 1);
// The highlight is the normal pair with its two colours exchanged, which is how Highlighted tells
// the two states apart.
constexpr uint8_t kMenuHigh = platform::MakeAttr(1, 7);

// The item whose text is shown highlighted, or -1.
int Highlighted(const Screen& s) {
  int found = -1;
  // Only the first text cell of each row is sampled, at column 12. That is enough to name the
  // item, but says nothing about how far the highlight reaches.
  for (int i = 0; i < 5; ++i)
    if (Attr(s, 12, 6 + i) == kMenuHigh) {
      if (found >= 0) return -2;  // two highlighted: a fault
      found = i;
    }
  return found;
}

SteppedBackend::Check HighlightIs(int i) {
  // The index is captured by value because the check runs later, while the menu is reading keys,
  // when the argument is long gone.
  return [i](const Screen& s) { EXPECT_EQ(Highlighted(s), i); };
}

// One walk through a menu. The last key ends the run and leaves no highlight to look at, so
// highlights is one shorter than keys.
struct MoveCase {
  const char* name;
  uint32_t enabled;
  int current;
  std::vector<Key> keys;
  std::vector<int> highlights;  // after each key but the last
  int result;                   // of the last key
};

TEST(Menu, ArrowsWrapAndSkipDisabledItems) {
  // The enabled masks read from the lowest bit. 0x1B is 11011 in binary, so item 2 is off and Down
  // from 1 lands on 3. 0x0E is 01110, so items 0 and 4 are off and Down from 3 wraps to 1. 0x1C
  // leaves 2, 3 and 4, so a current item of 1 cannot be highlighted and the run starts on 2.
  const std::vector<MoveCase> cases = {
      {"down through all and around",
       0x1F,
       0,
       {k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter},
       {1, 2, 3, 4, 0},
       0},
      {"up from the first wraps to the last", 0x1F, 0, {k::Up, k::Up, k::Enter}, {4, 3}, 3},
      {"right and left move like down and up",
       0x1F,
       2,
       {k::Right, k::Left, k::Left, k::Enter},
       {3, 2, 1},
       1},
      {"disabled item skipped both ways", 0x1B, 1, {k::Down, k::Up, k::Enter}, {3, 1}, 1},
      {"disabled ends: wrap to first and last enabled",
       0x0E,
       3,
       {k::Down, k::Up, k::Enter},
       {1, 3},
       3},
      {"current disabled: highlight starts on first enabled", 0x1C, 1, {k::Enter}, {}, 2},
      {"home and end do nothing", 0x1F, 2, {k::Home, k::End, k::Enter}, {2, 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, c.current, Def(c.enabled));
    // Each check is queued straight behind its key, so it sees the screen that this key produced
    // and not a later one.
    for (size_t i = 0; i < c.keys.size(); ++i) {
      rig.keys.Push(c.keys[i]);
      if (i < c.highlights.size()) rig.keys.Then(HighlightIs(c.highlights[i]));
    }
    const int got = tui::RunMenu(*rig.ui, m, false);
    rig.keys.Then(HighlightIs(-1));  // nothing highlighted after the menu
    rig.Finish();
    EXPECT_EQ(got, c.result);
    // A choice is also stored in the menu, so the next run would start from it.
    EXPECT_EQ(m.current, c.result);
  }
}

TEST(Menu, HotLettersChooseAtOnceInEitherCase) {
  // A letter's position is its item: d is 0, l is 2, m is 8, r is 12 and q is 13.
  constexpr std::string_view kMain = "dtlbhevsmpcirq";
  std::array<MenuItem, 14> items{};
  for (size_t i = 0; i < items.size(); ++i)
    items[i] = MenuItem{"Item", 2, static_cast<uint16_t>(1 + i)};
  struct Case {
    std::string typed;
    // Fourteen items need fourteen bits, 0x3FFF. Clearing 0x2 disables item 1, whose letter is t,
    // so typing "tl" passes over the t and returns 2.
    uint32_t enabled;
    int result;
  } cases[] = {
      {"D", 0x3FFF, 0},
      {"d", 0x3FFF, 0},
      {"q", 0x3FFF, 13},
      {"R", 0x3FFF, 12},
      // A disabled item's letter is ignored; the next key decides.
      {"tl", 0x3FFF & ~0x2u, 2},
      // Letters of no item are ignored.
      {"xzM", 0x3FFF, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Rig rig;
    MenuDef def{.X1 = 0, .Y1 = 0, .X2 = 20, .Y2 = 16, .enabled = c.enabled, .hotKeys = kMain};
    // Starts on item 5, which is no case's result, so a run that merely returned the current item
    // would fail.
    tui::Menu m = tui::CreateMenu(*rig.ui, items, 5, def);
    rig.keys.Type(c.typed);
    EXPECT_EQ(tui::RunMenu(*rig.ui, m, true), c.result);
    rig.Finish();
    EXPECT_EQ(m.current, c.result);
  }
}

TEST(Menu, WithoutHotKeysOnlyArrowsEnterEscAndF1Work) {
  Rig rig;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, Def(0x1F, ""));
  // No item has index -1, so the value shows whether the help procedure was called at all.
  int helped = -1;
  rig.ui->SetItemHelp([&](uint16_t i) { helped = i; });
  rig.keys.Type("abgde").Then(HighlightIs(0));
  rig.keys.Push(k::Down).Push(k::F1).Then(HighlightIs(1));
  // Queued after F1 and before Enter, so it proves that help was called for the highlighted item
  // while the menu was still running.
  rig.keys.Then([&](const Screen&) { EXPECT_EQ(helped, 1); });
  rig.keys.Push(k::Enter);
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, false), 1);
  rig.Finish();
}

TEST(Menu, EscGivesNoneOrTheCurrentItem) {
  for (bool escGivesNone : {true, false}) {
    SCOPED_TRACE(escGivesNone);
    Rig rig;
    tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 2, Def());
    rig.keys.Push(k::Down).Push(k::Down).Then(HighlightIs(4)).Push(k::Esc);
    // Two Downs take the highlight from 2 to 4, yet Esc returns either -1 or the stored current
    // item 2. The highlighted item is never chosen by Esc.
    EXPECT_EQ(tui::RunMenu(*rig.ui, m, escGivesNone), escGivesNone ? -1 : 2);
    rig.Finish();
    EXPECT_EQ(m.current, 2);
  }
}

// The mark "»" stands in the cell left of an item, in yellow.
int MarkedItem(const Screen& s) {
  // Looks at the character only. The colour of the mark is checked separately, in
  // MarkMovesOnlyWithAChoice.
  int found = -1;
  for (int i = 0; i < 5; ++i)
    if (Span(s, 11, 6 + i, 1) == "»") found = found < 0 ? i : -2;
  return found;
}

TEST(Menu, MarkMovesOnlyWithAChoice) {
  Rig rig;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 1, Def(0x1F, "abgde", true));
  Screen s = rig.Now();
  EXPECT_EQ(MarkedItem(s), 1);
  EXPECT_EQ(Attr(s, 11, 7), platform::MakeAttr(14, 1));
  EXPECT_EQ(Attr(s, 12, 7), kMenuNormal);  // the text keeps its colour

  // While the menu runs, no mark; Esc puts it back where it was.
  rig.keys.Then([](const Screen& sc) { EXPECT_EQ(MarkedItem(sc), -1); });
  rig.keys.Push(k::Down).Push(k::Down).Push(k::Esc);
  // The highlight had moved from 1 to 3 when Esc came, so a mark back at 1 shows that it follows
  // the current item and not the highlight.
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, true), -1);
  EXPECT_EQ(MarkedItem(rig.Now()), 1);

  // Enter moves it to the highlighted item.
  rig.keys.Push(k::Down).Push(k::Down).Push(k::Enter);
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, true), 3);
  EXPECT_EQ(MarkedItem(rig.Now()), 3);

  // A hot letter marks its own item, not the highlighted one.
  rig.keys.Push(k::Up).Type("B");
  // Up from 3 highlights 2, and B belongs to item 1, so the three candidates for the mark are all
  // different.
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, true), 1);
  EXPECT_EQ(MarkedItem(rig.Now()), 1);
  rig.Finish();
}

TEST(Menu, ClearedMarkStaysOffUntilTheNextMark) {
  Rig rig;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 2, Def(0x1F, "abgde", true));
  // Opened after the menu, so this window is the current one. The menu calls below draw in the
  // menu's window and must hand the output back.
  const tui::WindowId other = rig.ui->OpenWindow({.x1 = 40, .y1 = 0, .x2 = 60, .y2 = 5});
  tui::ClearMark(*rig.ui, m);
  EXPECT_EQ(MarkedItem(rig.Now()), -1);
  EXPECT_EQ(m.current, 2);
  EXPECT_EQ(rig.ui->Win().Current(), other);
  tui::DisableItem(*rig.ui, m, 4);  // a redraw marks the current item again
  EXPECT_EQ(MarkedItem(rig.Now()), 2);
  tui::ClearMark(*rig.ui, m);
  tui::MarkCurrent(*rig.ui, m, 0);
  EXPECT_EQ(MarkedItem(rig.Now()), 0);
  // Row 8 is item 2's, the last one marked before the mark was cleared. It must stay blank when
  // item 0 gets the mark.
  EXPECT_EQ(Span(rig.Now(), 11, 8, 1), " ");
}

TEST(Menu, DisabledItemsAreBlankAndComeBackWhenEnabled) {
  Rig rig;
  constexpr std::array<MenuItem, 2> items{{{"QAS ∞", 2, 1}, {"VB m²", 2, 2}}};
  MenuDef def = Def(0x3);
  tui::Menu m = tui::CreateMenu(*rig.ui, items, 0, def);
  // Span counts screen cells, not bytes: "VB m²" fills five cells, and the sixth is the blank
  // after it.
  EXPECT_EQ(Span(rig.Now(), 12, 7, 6), "VB m² ");
  tui::DisableItem(*rig.ui, m, 1);
  EXPECT_EQ(Span(rig.Now(), 12, 7, 6), "      ");
  EXPECT_EQ(Span(rig.Now(), 12, 6, 5), "QAS ∞");
  const tui::WindowId other = rig.ui->OpenWindow({.x1 = 40, .y1 = 0, .x2 = 60, .y2 = 5});
  tui::EnableItem(*rig.ui, m, 1);
  EXPECT_EQ(Span(rig.Now(), 12, 7, 5), "VB m²");
  EXPECT_EQ(rig.ui->Win().Current(), other);
}

TEST(Menu, TitlesGoIntoTheFrame) {
  Rig rig;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, Def());
  // "Test" centred over the 19 cells between the corners (11..29).
  EXPECT_EQ(Span(rig.Now(), 18, 5, 4), "Test");
  tui::SetMenuTitle(*rig.ui, m, "Main", platform::TitlePlace::LowerRight);
  // The title ends at column 29, right against the corner at column 30. The centred one above
  // starts at 11 + (19 - 4) / 2 = 18.
  EXPECT_EQ(Span(rig.Now(), 26, 12, 4), "Main");
  EXPECT_EQ(m.title, "Main");
}

TEST(Menu, PopUpShowsOnlyWhileItRunsAndRestoresTheOutputWindow) {
  Rig rig;
  auto& win = rig.ui->Win();
  const tui::WindowId other = rig.ui->OpenWindow({.x1 = 40, .y1 = 0, .x2 = 60, .y2 = 5});
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, Def(0x1F, "abgde", false, true));
  // Makes another window current before the run, so the check afterwards can tell that RunMenu put
  // it back.
  win.SetCurrent(other);
  EXPECT_FALSE(win.Visible(m.window));
  const Screen before = rig.Now();
  rig.keys.Then([&](const Screen& s) {
    EXPECT_EQ(Span(s, 12, 6, 5), "Alpha");
    EXPECT_EQ(win.Current(), m.window);
  });
  rig.keys.Type("g");
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, false), 2);
  rig.Finish();
  EXPECT_FALSE(win.Visible(m.window));
  EXPECT_EQ(win.Current(), other);
  EXPECT_EQ(rig.Now(), before);
}

TEST(Menu, PopUpRunRightAfterItsCreationIsHiddenAfterwards) {
  Rig rig;
  // Nothing selects another window between creation and run here, unlike the test before, so the
  // menu must hide itself without that help.
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, Def(0x1F, "abgde", false, true));
  rig.keys.Push(k::Enter);
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, false), 0);
  rig.Finish();
  EXPECT_FALSE(rig.ui->Win().Visible(m.window));
}

TEST(Menu, MonochromeShowsLightGreyOnBlackAndHighlightsBlackOnGrey) {
  Rig rig(platform::AdapterKind::VGAMono);
  MenuDef def = Def(0x1F, "abgde", true);
  // Colours are asked for on purpose: on a monochrome adapter the text, frame and mark must ignore
  // them and all come out grey on black.
  def.textColour = 14;
  def.background = 2;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, def);
  const uint8_t grey = platform::MakeAttr(7, 0);
  Screen s = rig.Now();
  EXPECT_EQ(Attr(s, 10, 5), grey);  // frame corner
  EXPECT_EQ(Attr(s, 12, 7), grey);  // an item
  EXPECT_EQ(Attr(s, 11, 6), grey);  // the mark
  rig.keys.Then([&](const Screen& sc) {
    EXPECT_EQ(Attr(sc, 12, 6), platform::MakeAttr(0, 7));
    EXPECT_EQ(Attr(sc, 12, 7), grey);
  });
  rig.keys.Push(k::Enter);
  tui::RunMenu(*rig.ui, m, false);
  rig.Finish();
  EXPECT_EQ(Attr(rig.Now(), 12, 6), grey);
}

TEST(Menu, F1WithoutTopicsShowsTheDefaultMessageAndCarriesOn) {
  Rig rig;
  tui::Menu m = tui::CreateMenu(*rig.ui, kMenuItems, 0, Def());
  // Keeps the screen as it was before F1. Comparing the whole of it after the message closes shows
  // that the highlight and everything under the message came back.
  Screen highlighted;
  rig.keys.Push(k::Down).Then([&](const Screen& s) { highlighted = s; });
  rig.keys.Push(k::F1).Then([](const Screen& s) {
    EXPECT_EQ(Span(s, 40, 9, 35), "┌" + std::string("─────────────────────────────────") + "┐");
    EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item.");
  });
  rig.keys.Push(k::Space).Then([&](const Screen& s) { EXPECT_EQ(s, highlighted); });
  rig.keys.Push(k::Enter);
  EXPECT_EQ(tui::RunMenu(*rig.ui, m, false), 1);
  rig.Finish();
}

}  // namespace
}  // namespace tui_test
