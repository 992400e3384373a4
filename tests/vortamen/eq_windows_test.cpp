#include "box/eq_windows.h"

#include "tests/box/eq_rig.h"
#include "vortamen/layout.h"

namespace tui_test {
namespace {

TEST(EqWindows, ShowEqByProgramAndOrder) {
  const core::EqualizerData eq1{1, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq2{2, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq3{3, 25.0, 31.5, 0.7071};
  const ShowEqCase cases[] = {
      {"vortamen 1", &vortamen::layout::kEqWindows, eq1, "Order = 1 ", {"Cnr =   25.00 Hz"}},
      {"vortamen 2",
       &vortamen::layout::kEqWindows,
       eq2,
       "Order = 2 ",
       {"Cnr =   31.50 Hz", "Dmp =  0.7071   "}},
      {"vortamen 3",
       &vortamen::layout::kEqWindows,
       eq3,
       "Order = 3 ",
       {"Cr1 =   25.00 Hz", "Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
      // A corner of 0 makes the filter flat, but the window stays.
      {"vortamen 1 at 0 Hz",
       &vortamen::layout::kEqWindows,
       {1, 0.0, 31.5, 0.7071},
       "Order = 1 ",
       {"Cnr =    0.00 Hz"}},
      // An order above 3 from a damaged file shows as 3.
      {"vortamen 9",
       &vortamen::layout::kEqWindows,
       {9, 25.0, 31.5, 0.7071},
       "Order = 3 ",
       {"Cr1 =   25.00 Hz", "Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
  };
  CheckShowEq(cases);
}

TEST(EqWindows, OrderZeroHidesTheDataAndDisablesItsItem) {
  EqRig rig(vortamen::layout::kEqWindows);
  rig.panel->ShowEq({3, 20.0, 20.0, 1.0});
  ASSERT_TRUE(rig.DataVisible());
  rig.panel->ShowEq({0, 20.0, 20.0, 1.0});
  const Screen s = rig.Now();
  EXPECT_EQ(rig.OrderText(s), "None      ");
  EXPECT_FALSE(rig.DataVisible());
  EXPECT_FALSE(rig.menu.Enabled(5));
  EXPECT_EQ(Span(s, 67, 3, 6), "      ");  // the item is blank
  EXPECT_EQ(Span(s, 62, 5, 16), std::string(16, ' '));
  // Its letter cannot choose it: "e" is passed over, "h" chooses Hp eq.
  rig.keys.Type("eh");
  EXPECT_EQ(tui::RunMenu(*rig.ui, rig.menu, true), 4);
  rig.Finish();
}

TEST(EqWindows, OrderLoopKeepsAnOrderAboveThreeUntilAValidOne) {
  EqRig rig(vortamen::layout::kEqWindows);
  core::EqualizerData eq{0, 20.0, 30.0, 1.0};
  rig.panel->ShowEq(eq);
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 0 "); });
  rig.keys.Type("7").Push(k::Enter);
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 7 "); });
  rig.keys.Type("8").Push(k::Enter);
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 8 "); });
  rig.keys.Type("2").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 2);
  const Screen s = rig.Now();
  EXPECT_EQ(rig.OrderText(s), "Order = 2 ");
  EXPECT_TRUE(rig.DataVisible());
  EXPECT_TRUE(rig.menu.Enabled(5));
  EXPECT_EQ(rig.DataRow(s, 1), "Cnr =   30.00 Hz");
  EXPECT_EQ(Span(s, 67, 3, 6), "Eqdata");
}

// Esc after a refused order gives back the order shown at first, which is
// always valid, so Esc always leads out of the window.
TEST(EqWindows, EscAfterARefusedOrderGivesBackTheStoredOne) {
  struct Case {
    const char* name;
    uint16_t stored;
    const char* shownAfter;
  };
  for (const Case& c : {Case{"order 2", 2, "Order = 2 "}, Case{"none", 0, "None      "},
                        Case{"9 from a damaged file, shown as 3", 9, "Order = 3 "}}) {
    SCOPED_TRACE(c.name);
    EqRig rig(vortamen::layout::kEqWindows);
    core::EqualizerData eq{c.stored, 20.0, 30.0, 1.0};
    rig.panel->ShowEq(eq);
    rig.keys.Type("5").Push(k::Enter);
    rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 5 "); });
    rig.keys.Push(k::Esc);
    rig.panel->EditEqOrder(eq);
    rig.Finish();
    EXPECT_EQ(eq.EqOrder, c.stored);  // unchanged, as the user changed nothing
    EXPECT_EQ(rig.OrderText(rig.Now()), c.shownAfter);
  }
}

TEST(EqWindows, StoredOrderAboveThreeChangesOnlyWhenTheUserChangesIt) {
  EqRig rig(vortamen::layout::kEqWindows);
  core::EqualizerData eq{9, 20.0, 20.0, 1.0};
  rig.panel->ShowEq(eq);
  // F1 in the order field gives the default topic.
  rig.keys.Push(k::F1).Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  rig.keys.Push(k::Space);
  rig.keys.Push(k::Enter);  // keeps the 3 shown
  rig.panel->EditEqOrder(eq);
  EXPECT_EQ(eq.EqOrder, 9);
  rig.keys.Type("1").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 1);
}

TEST(EqWindows, DataWindowStoresOnlyTheFieldsOfTheOrder) {
  EqRig rig(vortamen::layout::kEqWindows);
  core::EqualizerData eq{2, 20.0, 30.0, 1.0};
  rig.panel->ShowEq(eq);
  // Order 2: field 1 is Cr2, field 2 is Dmp with 4 decimals.
  rig.keys.Push(k::Down).Push(k::Right).Type("1414").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditEqData(eq));
  EXPECT_EQ(eq.Dmp, 1.414);
  EXPECT_EQ(eq.Cr1, 20.0);
  EXPECT_EQ(eq.Cr2, 30.0);
  // A corner of 0 is stored as entered.
  rig.keys.Push(k::Right).Type("0 ").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditEqData(eq));
  EXPECT_EQ(eq.Cr2, 0.0);
  // Esc restores and stores nothing.
  rig.keys.Push(k::Right).Type("55").Push(k::Enter).Push(k::Esc);
  EXPECT_FALSE(rig.panel->EditEqData(eq));
  rig.Finish();
  EXPECT_EQ(eq.Cr2, 0.0);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cnr =    0.00 Hz");
}

TEST(EqWindows, ItemHelpFollowsTheOrderAndTheProgram) {
  const EqHelpCase cases[] = {
      {&vortamen::layout::kEqWindows, 1, {}, "Cnr is the corner frequency of the filter.", ""},
      {&vortamen::layout::kEqWindows,
       2,
       {k::Down},
       "Dmp is the filter damping.   ",
       "For Butterworth Dmp = 1.4142."},
  };
  CheckEqHelp(cases);
}

}  // namespace
}  // namespace tui_test
