// selvaran's tables for the shared driver and equalizer windows: its driver
// topics and its equalizer layout on the headless screen.
#include "selvaran/help_texts.h"
#include "selvaran/layout.h"
#include "tests/box/driver_rig.h"
#include "tests/box/eq_rig.h"

namespace tui_test {
namespace {

// Selvaran's help texts and equalizer layout are put through the shared rigs, which feed queued
// keys to the windows and read the text back from screen cells. The expected strings include their
// padding, so a changed text or width shows up here.
TEST(SelvaranDriverTopics, PaddedToTheirWidths) {
  CheckTopicWidths(selvaran::kDriverTopics, {38, 26, 49, 33, 36, 37, 37, 30, 47});
  // Width counts characters, not bytes: this line is 32 characters and 5 spaces, which makes the
  // 37 listed for topic 6.
  EXPECT_EQ(selvaran::kDriverTopics[6].lines[2], "--- then SD = πr². cm² = 6.45in²     ");
}

TEST(SelvaranDriverTopics, ShownFromItsTable) {
  DriverRig rig(21, selvaran::kDriverTopics);
  rig.panel->ShowDriverData(core::SelvaranDefaultDriver(), rig.air);
  EXPECT_EQ(rig.WindowRow(rig.Now(), 1), "ID: Default     ");
  // The text fills columns 15 to 52, then comes one blank and the corner at 54.
  rig.keys.Push(k::F1).Then([](const Screen& s) {
    EXPECT_EQ(Span(s, 15, 16, 38), "Driver  make,  model  etc.   Optional,");
    EXPECT_EQ(Span(s, 54, 18, 1), "┘");  // 38 wide, two lines
  });
  rig.keys.Push(k::Space).Push(k::Enter);
  core::DriverData d = core::SelvaranDefaultDriver();
  EXPECT_FALSE(rig.panel->EditDriverData(d, rig.air));
  rig.Finish();
}

TEST(SelvaranEqWindows, ShowEqByOrder) {
  // Both sets hold the same values and differ only in order, so what is shown depends on the order
  // alone.
  const core::EqualizerData eq1{1, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq2{2, 25.0, 31.5, 0.7071};
  const ShowEqCase cases[] = {
      {"selvaran 1", &selvaran::layout::kEqWindows, eq1, "Order = 1 ", {"Cr1 =   25.00 Hz"}},
      {"selvaran 2",
       &selvaran::layout::kEqWindows,
       eq2,
       "Order = 2 ",
       {"Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
  };
  CheckShowEq(cases);
}

TEST(SelvaranEqWindows, ChangingTheOrderKeepsTheValues) {
  EqRig rig(selvaran::layout::kEqWindows);
  core::EqualizerData eq{3, 18.0, 22.5, 0.5};
  rig.panel->ShowEq(eq);
  // Going from order 3 to 1 and back must leave Cr2 and Dmp untouched, although order 1 shows only
  // Cr1.
  rig.keys.Type("1").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   18.00 Hz");
  EXPECT_EQ(Span(rig.Now(), 61, 6, 1), "└");
  rig.keys.Type("3").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 3);
  EXPECT_EQ(eq.Cr2, 22.5);
  EXPECT_EQ(eq.Dmp, 0.5);
  EXPECT_EQ(rig.DataRow(rig.Now(), 2), "Cr2 =   22.50 Hz");
  EXPECT_EQ(rig.DataRow(rig.Now(), 3), "Dmp =  0.5000   ");
}

TEST(SelvaranEqWindows, ItemHelpInTheCornerWording) {
  const EqHelpCase cases[] = {
      {&selvaran::layout::kEqWindows,
       1,
       {},
       "Cr1 is the corner frequency of the 1st order filter.",
       ""},
  };
  CheckEqHelp(cases);
}

}  // namespace
}  // namespace tui_test
