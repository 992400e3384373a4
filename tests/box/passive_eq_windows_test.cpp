// The passive equalizer's windows on a headless screen, in both variants:
// a permanent type menu without a source resistance and a pop-up type menu
// with one.
#include "box/passive_eq_windows.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/tui/harness.h"
#include "tui/templates.h"

namespace box_test {
namespace {

using tui_test::Span;
using tui_test::k::Char;
using tui_test::k::Enter;
using tui_test::k::Esc;
using tui_test::k::Right;

// Runs one box::PassiveEqPanel through two menu arrangements and checks both what the screen shows
// and what ends up in the core::PassiveEqData record. PassiveRig builds the menus, the component
// window and the layout first, because the panel is constructed from them. A test shows a record
// with ShowPassiveEq, queues keys, and then makes the call that reads them, EditPassiveEq or
// ChoosePassiveType. The keys have to be queued before that call, since it returns only after it
// has used them.
constexpr std::array<tui::MenuItem, 3> kMainItems{{
    {"Driver", 7, 1},
    {"psVeq", 20, 10},
    {"pEq", 32, 10},
}};
// Counted from zero, so this is "pEq". The panel enables the item while a type is set and disables
// it for None.
constexpr int kEditItem = 2;

// The order matters: the tests expect the marked index to be 0 for None, 1 for Lops, 2 for Hips
// and 3 for Both. " Rs " stands last so that taking the first four items leaves it out.
constexpr std::array<tui::MenuItem, 5> kTypeItems{{
    {"None", 2, 1},
    {"Lops", 2, 2},
    {"Hips", 2, 3},
    {"Both", 2, 4},
    {" Rs ", 2, 5},
}};

struct Variant {
  const char* name;
  bool withRs;
  uint16_t x1, y1, x2;  // the component window
};
constexpr Variant kPermanent{"permanent menu, no Rs", false, 26, 12, 41};
constexpr Variant kPopUp{"pop-up menu with Rs", true, 53, 10, 68};

struct PassiveRig : tui_test::Rig {
  explicit PassiveRig(const Variant& v) : variant(v) {
    mainMenu = tui::CreateMenu(*ui, kMainItems, 0,
                               tui::MenuDef{.X1 = 0,
                                            .Y1 = 1,
                                            .X2 = 79,
                                            .Y2 = 18,
                                            .textColour = 12,
                                            .background = 1,
                                            .hotKeys = "dve"});
    // The hot keys follow the items, one letter each. The heights fit too: rows 10 to 16 leave
    // five inside the frame, rows 12 to 17 leave four.
    tui::MenuDef typeDef =
        v.withRs ? tui::PopUp(46, 10, 52, 16, "nlhbr") : tui::PopUp(19, 12, 25, 17, "nlhb");
    // Both variants start from the PopUp template, so the permanent menu has to have this flag
    // cleared.
    typeDef.popUp = v.withRs;
    typeDef.markChoice = true;
    typeMenu = tui::CreateMenu(*ui, std::span(kTypeItems).first(v.withRs ? 5 : 4), 0, typeDef);
    // Three rows below the top is the full height: the frame and two component rows, as Both
    // needs.
    const platform::WindowTemplate window = tui::GreyOnBlue(v.x1, v.y1, v.x2, v.y1 + 3, true, true);
    componentWindow = ui->OpenWindow(window);
    layout = box::PassiveEqLayout{
        .componentWindow = window,
        .editItem = kEditItem,
        .typeTopics = {},
        .withRs = v.withRs,
        .rsWindow = tui::Framed(52, 9, 74, 11, tui::kGrey, tui::kRed, platform::kDoubleFrame)};
    panel = std::make_unique<box::PassiveEqPanel>(*ui, mainMenu, typeMenu, componentWindow, layout);
  }
  // Rows count from 1 because row 0 is the frame. Both windows are 16 columns wide, which leaves
  // the 14 cells read here.
  std::string Row(int r) const { return Span(Now(), variant.x1 + 1, variant.y1 + r, 14); }
  // Finds the frame's lower left corner below the given number of rows. For the permanent variant
  // one row puts it at 12 + 1 + 1 = 14 and two rows at 15, so this shows whether the window was
  // resized.
  std::string Corner(int rows) const { return Span(Now(), variant.x1, variant.y1 + rows + 1, 1); }

  Variant variant;
  box::PassiveEqLayout layout;
  tui::Menu mainMenu, typeMenu;
  tui::WindowId componentWindow = platform::kNoWindow;
  std::unique_ptr<box::PassiveEqPanel> panel;
};

TEST(PassiveEqWindows, ComponentRowsFollowTheType) {
  struct Case {
    uint8_t type;
    std::vector<std::string> rows;
    int mark;  // the type menu's marked item
  };
  // Only the type is set in each record, so the rows show the default values of PassiveEqData.
  const Case cases[] = {
      {core::kPassiveLops, {"L =    1.00 mH"}, 1},
      {core::kPassiveHips, {"C =  100.00 µF"}, 2},
      {core::kPassiveBoth, {"L =    1.00 mH", "C =  100.00 µF"}, 3},
      {7, {"L =    1.00 mH", "C =  100.00 µF"}, 3},  // out of range: as Both
  };
  for (const Variant* v : {&kPermanent, &kPopUp}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(v->name) + " type " + std::to_string(c.type));
      PassiveRig rig(*v);
      core::PassiveEqData eq;
      eq.PassiveType = c.type;
      rig.panel->ShowPassiveEq(eq);
      const int rows = static_cast<int>(c.rows.size());
      for (int r = 0; r < rows; ++r) EXPECT_EQ(rig.Row(r + 1), c.rows[r]);
      EXPECT_TRUE(rig.machine->Windows().Visible(rig.componentWindow));
      EXPECT_EQ(rig.Corner(rows), "└");
      EXPECT_TRUE(rig.mainMenu.Enabled(kEditItem));
      EXPECT_EQ(rig.typeMenu.current, c.mark);
    }
    SCOPED_TRACE(v->name);
    PassiveRig rig(*v);
    core::PassiveEqData eq;
    // Both is shown first so that the change to None has a visible window to hide and an enabled
    // item to disable.
    eq.PassiveType = core::kPassiveBoth;
    rig.panel->ShowPassiveEq(eq);
    eq.PassiveType = core::kPassiveNone;
    rig.panel->ShowPassiveEq(eq);
    EXPECT_FALSE(rig.machine->Windows().Visible(rig.componentWindow));
    // The cells are read as well as the visibility, so a window marked hidden but still drawn
    // would fail.
    EXPECT_NE(rig.Row(1), "L =    1.00 mH");
    EXPECT_FALSE(rig.mainMenu.Enabled(kEditItem));
    EXPECT_EQ(rig.typeMenu.current, 0);
    EXPECT_FALSE(rig.panel->EditPassiveEq(eq));  // nothing runs with None
    rig.Finish();
  }
}

TEST(PassiveEqWindows, EditingStoresTheShownUnitsAndKeepsTheOtherValue) {
  for (const Variant* v : {&kPermanent, &kPopUp}) {
    SCOPED_TRACE(v->name);
    PassiveRig rig(*v);
    core::PassiveEqData eq;
    eq.PassiveType = core::kPassiveBoth;
    rig.panel->ShowPassiveEq(eq);
    // L "   1.00" becomes 2.50; C " 100.00" becomes 0.00 (stored as entered).
    rig.keys.Push(Right).Type("25").Push(Enter);
    // Home goes to the start of the field, where the four typed characters replace " 100" of "
    // 100.00" and leave "   0.00".
    rig.keys.Push(Right).Push(tui_test::k::Home).Type("   0").Push(Enter).Push(Enter);
    EXPECT_TRUE(rig.panel->EditPassiveEq(eq));
    // The field is in mH and the record in henries: 2.50 / 1000 = 0.0025.
    EXPECT_DOUBLE_EQ(eq.L, 0.0025);
    EXPECT_EQ(eq.C, 0.0);
    // Lops to Hips and back: the inductance comes back.
    eq.C = 0.0001;
    rig.keys.Push(Char('h'));
    // The row is read straight after this call, without another ShowPassiveEq, so choosing a type
    // must also redraw the window.
    rig.panel->ChoosePassiveType(eq);
    EXPECT_EQ(eq.PassiveType, core::kPassiveHips);
    EXPECT_EQ(rig.Row(1), "C =  100.00 µF");
    rig.keys.Push(Char('l'));
    rig.panel->ChoosePassiveType(eq);
    EXPECT_EQ(rig.Row(1), "L =    2.50 mH");
    rig.Finish();
  }
}

TEST(PassiveEqWindows, EscKeepsTheTypeAndAnOutOfRangeByte) {
  for (const Variant* v : {&kPermanent, &kPopUp}) {
    SCOPED_TRACE(v->name);
    PassiveRig rig(*v);
    core::PassiveEqData eq;
    // 9 is outside the four types and is shown as Both. Choosing "b" is therefore no change and
    // must leave the byte alone, while "n" is a real change and replaces it.
    eq.PassiveType = 9;
    rig.panel->ShowPassiveEq(eq);
    rig.keys.Push(Esc);
    rig.panel->ChoosePassiveType(eq);
    EXPECT_EQ(eq.PassiveType, 9);
    rig.keys.Push(Char('b'));  // the type it is shown as: still kept
    rig.panel->ChoosePassiveType(eq);
    EXPECT_EQ(eq.PassiveType, 9);
    rig.keys.Push(Char('n'));
    rig.panel->ChoosePassiveType(eq);
    EXPECT_EQ(eq.PassiveType, core::kPassiveNone);
    rig.Finish();
  }
}

// Only the pop-up variant has this item. The resistance window covers columns 52 to 74 and rows 9
// to 11, and so hides the component window's top left corner at (53,10). Reading that corner again
// afterwards shows that the resistance window was removed and what lay under it was restored.
TEST(PassiveEqWindows, SourceResistanceItemKeepsTheTypeAndItsMark) {
  PassiveRig rig(kPopUp);
  core::PassiveEqData eq;
  eq.PassiveType = core::kPassiveLops;
  rig.panel->ShowPassiveEq(eq);
  // " Rs ": the window opens with "Source Rs =   0.00 Ω"; 4.7 is entered.
  rig.keys.Push(Char('r')).Then(
      [&](const platform::Screen& s) { EXPECT_EQ(Span(s, 53, 10, 20), "Source Rs =   0.00 Ω"); });
  rig.keys.Type("47").Push(Enter);
  rig.panel->ChoosePassiveType(eq);
  EXPECT_DOUBLE_EQ(eq.Rs, 4.7);
  EXPECT_EQ(eq.PassiveType, core::kPassiveLops);
  // " Rs " is item 4, but it is an action and not a type, so the mark has to return to Lops.
  EXPECT_EQ(rig.typeMenu.current, 1);
  // The window is gone; Esc in it keeps Rs.
  EXPECT_EQ(Span(rig.Now(), 53, 10, 6), "┌─────");
  rig.keys.Push(Char('r')).Type("9").Push(Esc);
  rig.panel->ChoosePassiveType(eq);
  EXPECT_DOUBLE_EQ(eq.Rs, 4.7);
  rig.Finish();
}

}  // namespace
}  // namespace box_test
