// Topic tables: the first line padded to the topic's width in characters,
// an index outside the table showing nothing, and the menu and data-window
// runs that install a table as item help and put the default back.
#include <gtest/gtest.h>

#include "harness.h"
#include "tui/data_window.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/templates.h"

namespace tui_test {
namespace {

constexpr std::array<tui::Topic, 2> kTopics{{
    {12, {"πr² first"}, 1},
    {5, {"A longer line", "and more"}, 2},
}};

TEST(Topics, FirstLinePaddedToTheWidthInCharacters) {
  EXPECT_EQ(tui::PaddedFirstLine(kTopics[0]), "πr² first   ");   // 9 characters, 11 bytes
  EXPECT_EQ(tui::PaddedFirstLine(kTopics[1]), "A longer line");  // never cut
}

TEST(Topics, ShownAtTheirCornerAndNothingOutsideTheTable) {
  Rig rig;
  rig.keys.Then([](const Screen& s) {
    EXPECT_EQ(Span(s, 5, 3, 12), "πr² first   ");
    EXPECT_EQ(Span(s, 3, 2, 1), "┌");
    EXPECT_EQ(Span(s, 18, 2, 1), "┐");  // 12 wide: x + 12 + 3
  });
  rig.keys.Push(k::Space);
  tui::ShowTopic(*rig.ui, kTopics, 0, 3, 2);
  tui::ShowTopic(*rig.ui, kTopics, 2, 3, 2);  // reads no key
  rig.Finish();
}

TEST(Topics, MenuAndDataWindowRunsPutTheDefaultHelpBack) {
  Rig rig;
  constexpr std::array<tui::MenuItem, 2> kItems{{{"One", 1, 1}, {"Two", 1, 2}}};
  tui::Menu menu = tui::CreateMenu(*rig.ui, kItems, 0, tui::PopUp(30, 5, 40, 8, "ot"));
  const tui::WindowId w = rig.ui->OpenWindow(tui::GreyOnBlue(30, 12, 50, 15));
  std::array<tui::FieldDef, 2> fields{tui::FieldDef::Real(2, 1, 1, 5),
                                      tui::FieldDef::Real(2, 2, 1, 5)};
  auto defaultHelp = [](const Screen& s) {
    EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item.");
  };
  rig.keys.Push(k::Down).Push(k::F1).Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 15, 16, 13), "A longer line"); });
  rig.keys.Push(k::Space).Push(k::Enter);
  EXPECT_EQ(tui::RunMenuWithTopics(*rig.ui, menu, kTopics, true), 1);
  rig.keys.Then(defaultHelp).Push(k::Space);
  rig.ui->CallItemHelp(0);

  rig.keys.Push(k::F1).Then([](const Screen& s) { EXPECT_EQ(Span(s, 15, 16, 9), "πr² first"); });
  rig.keys.Push(k::Space).Push(k::Esc);
  EXPECT_FALSE(tui::RunDataWindowWithTopics(*rig.ui, w, fields, false, false, kTopics));
  rig.keys.Then(defaultHelp).Push(k::Space);
  rig.ui->CallItemHelp(0);
  // Display only: no key is read and the help stays as it is.
  EXPECT_FALSE(tui::RunDataWindowWithTopics(*rig.ui, w, fields, true, false, kTopics));
  rig.Finish();
}

}  // namespace
}  // namespace tui_test
