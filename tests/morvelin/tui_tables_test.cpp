// morvelin's equalizer layout for the shared equalizer windows, on the
// headless screen.
#include "morvelin/layout.h"
#include "tests/box/eq_rig.h"

namespace tui_test {
namespace {

// The second order leaves out Cr1 although the data holds 25.0 for it; the third shows all three
// values. The blanks after Dmp bring its row to the 15 characters of the Hz rows.
TEST(MorvelinEqWindows, ShowEqByOrder) {
  const core::EqualizerData eq2{2, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq3{3, 25.0, 31.5, 0.7071};
  const ShowEqCase cases[] = {
      {"morvelin 2",
       &morvelin::layout::kEqWindows,
       eq2,
       "Order = 2 ",
       {"Cr2 =   31.5 Hz", "Dmp = 0.7071   "}},
      {"morvelin 3",
       &morvelin::layout::kEqWindows,
       eq3,
       "Order = 3 ",
       {"Cr1 =   25.0 Hz", "Cr2 =   31.5 Hz", "Dmp = 0.7071   "}},
  };
  CheckShowEq(cases);
}

TEST(MorvelinEqWindows, EditsInTheWiderFormatUntilTheNextShowEq) {
  EqRig rig(morvelin::layout::kEqWindows);
  core::EqualizerData eq{1, 20.0, 20.0, 1.0};
  rig.panel->ShowEq(eq);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.0 Hz");
  // The key has to be waiting before EditEqData is called, since the editor reads it at once. The
  // value stays 20, but its second decimal takes the blank before Hz, until ShowEq draws the row
  // afresh.
  rig.keys.Push(k::Enter);  // one field: the editor runs at once
  EXPECT_FALSE(rig.panel->EditEqData(eq));
  rig.Finish();
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.00Hz");  // over the blank before Hz
  rig.panel->ShowEq(eq);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.0 Hz");
}

TEST(MorvelinEqWindows, ItemHelpOfTheThirdOrder) {
  // One Down moves from Cr1 to Cr2, whose help is expected.
  const EqHelpCase cases[] = {
      {&morvelin::layout::kEqWindows,
       3,
       {k::Down},
       "Cr2 is the corner frequency of the 2nd order",
       "section.  For Butterworth choose Cr1 = Cr2. "},
  };
  CheckEqHelp(cases);
}

}  // namespace
}  // namespace tui_test
