/*
 * Exercises the driver panel on a headless screen: the nine field rows, the two boxes of derived
 * values, editing and field help. A screen test builds its own rig and calls ShowDriverData first,
 * so the window and the derived values start from a known record. Keystrokes are queued before
 * EditDriverData, which then consumes them; a check queued among them sees the screen in the
 * middle of the edit. EditDriverData returns true when the edit is accepted and false when it is
 * left with Esc.
 */
#include "box/driver_window.h"

#include <cmath>

#include "driver_rig.h"

namespace tui_test {
namespace {

TEST(DriverWindow, ShowsTheDriverAndTheDerivedValues) {
  DriverRig rig;
  rig.panel->ShowDriverData(rig.driver, rig.air);
  const Screen s = rig.Now();
  const char* rows[] = {
      "ID: Default     ", " fS =   40.0 Hz ", "VAS =   28.3 l  ",
      "QES =  0.399    ", "QMS =  9.350    ", " RE =   6.00 Ω  ",
      " SD =  220.0 cm²", " PE =   80.0 W  ", "xmx =   4.00 mm ",
  };
  // Screen row 3 holds the frame, so field row 1 is screen row 4. Ω and ² fill one cell each
  // though they take several bytes.
  for (int r = 0; r < 9; ++r) EXPECT_EQ(rig.WindowRow(s, r + 1), rows[r]) << "row " << r + 1;
  EXPECT_EQ(Span(s, 1, 3, 18), "┌────────────────┐");
  EXPECT_EQ(Span(s, 1, 13, 18), "└────────────────┘");
  EXPECT_EQ(Attr(s, 8, 5), platform::MakeAttr(7, 1));

  EXPECT_EQ(Boxes(s, 1), "CMS =   0.42 mm/N  |Bl  =  11.96 Tm    ");
  EXPECT_EQ(Boxes(s, 2), "MMS =   37.9 g     |Sns =   88.5 dB    ");
  EXPECT_EQ(Boxes(s, 3), "RMS =   1.02 kg/s  |QTS =  0.3827      ");
  EXPECT_EQ(Attr(s, 9, 20), platform::MakeAttr(0, 3));
  // QTS combines the two Q values: 0.399 * 9.350 / (0.399 + 9.350) = 0.38267, which the box rounds
  // to 0.3827.
  EXPECT_NEAR(rig.panel->Derived().QTS, 0.38267, 0.000005);
  EXPECT_NEAR(rig.panel->Derived().Bl, 11.961, 0.0005);
}

TEST(DriverWindow, BoxesFollowTheProgramsRow) {
  for (const int boxRow : {20, 21}) {
    DriverRig rig(boxRow);
    rig.panel->ShowDriverData(core::MorvelinDefaultDriver(), core::MorvelinDefaultAir());
    const Screen s = rig.Now();
    EXPECT_EQ(Span(s, 2, boxRow, 5), "CMS =");
    EXPECT_EQ(Span(s, 21, boxRow + 2, 5), "QTS =");
    EXPECT_EQ(Span(s, 2, boxRow + 3, 5), "     ");  // nothing below the boxes
    // Skips the first box's 19 characters and the separator, leaving the second box alone.
    EXPECT_EQ(Boxes(s, 3, boxRow).substr(20), "QTS =  0.4295      ");
  }
}

TEST(DriverWindow, EscLeavesTheRecordAndTheDerivedValues) {
  DriverRig rig;
  rig.panel->ShowDriverData(rig.driver, rig.air);
  const Screen before = rig.Now();
  // Held by value, so the comparison after the edit is against the old numbers.
  const core::DriverDerived derived = rig.panel->Derived();
  // Edit fS to 52.0 and RE to 8.00, then leave the window with Esc.
  rig.keys.Push(k::Down).Push(k::Right).Type("52").Push(k::Enter);
  // Runs while the window is still open: the typed value is on screen although the record must
  // stay untouched after Esc.
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.WindowRow(s, 2), " fS =   52.0 Hz "); });
  // Enter has already moved on from fS to VAS, so three Downs are enough to reach RE.
  rig.keys.Push(k::Down).Push(k::Down).Push(k::Down).Push(k::Right).Type("8");
  rig.keys.Push(k::Enter).Push(k::Esc);
  const core::DriverData original = rig.driver;
  EXPECT_FALSE(rig.panel->EditDriverData(rig.driver, rig.air));
  rig.Finish();
  EXPECT_EQ(rig.driver.ID, original.ID);
  EXPECT_EQ(rig.driver.fS, original.fS);
  EXPECT_EQ(rig.driver.RE, original.RE);
  // Compares the whole screen, so the fields and the boxes must both be back to their old text.
  EXPECT_EQ(rig.Now(), before);
  EXPECT_EQ(rig.panel->Derived().Bl, derived.Bl);
  EXPECT_EQ(rig.panel->Derived().PressurePerVolt, derived.PressurePerVolt);
}

TEST(DriverWindow, EditingREChangesBlButNotTheMechanicalValuesOrSns) {
  DriverRig rig;
  rig.panel->ShowDriverData(rig.driver, rig.air);
  const core::DriverDerived before = rig.panel->Derived();
  // End lands on xmax, the ninth row; three Ups pass PE and SD.
  rig.keys.Push(k::End).Push(k::Up).Push(k::Up).Push(k::Up);  // RE
  // The first Enter ends the field's editor, the second accepts the window.
  rig.keys.Push(k::Right).Type("8").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditDriverData(rig.driver, rig.air));
  rig.Finish();
  EXPECT_EQ(rig.driver.RE, 8.0);
  const Screen s = rig.Now();
  EXPECT_EQ(rig.WindowRow(s, 6), " RE =   8.00 Ω  ");
  // Bl grows with the square root of RE: 11.961 * sqrt(8 / 6) = 13.81.
  EXPECT_EQ(Boxes(s, 1), "CMS =   0.42 mm/N  |Bl  =  13.81 Tm    ");
  EXPECT_EQ(Boxes(s, 2), "MMS =   37.9 g     |Sns =   88.5 dB    ");
  EXPECT_EQ(Boxes(s, 3), "RMS =   1.02 kg/s  |QTS =  0.3827      ");
  const core::DriverDerived& after = rig.panel->Derived();
  EXPECT_EQ(after.CMS, before.CMS);
  EXPECT_EQ(after.MMS, before.MMS);
  EXPECT_EQ(after.RMS, before.RMS);
  EXPECT_NE(after.ExcursionPerVolt, before.ExcursionPerVolt);
  // Sensitivity gets a tolerance for rounding, whereas the mechanical values above must match
  // exactly.
  EXPECT_NEAR(after.Sns, before.Sns, 1e-9);
}

// With fS at zero only the values that need it go blank: CMS follows from VAS, SD and the air, and
// QTS from the two Q values.
TEST(DriverWindow, ValuesThatCannotBeComputedShowBlankAndReturn) {
  DriverRig rig;
  rig.panel->ShowDriverData(rig.driver, rig.air);
  // fS: "0" at the first digit is a blank (no leading zero), Space blanks the
  // next one, so the field holds ".0": fS = 0.
  rig.keys.Push(k::Down).Push(k::Right).Type("0 ").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditDriverData(rig.driver, rig.air));
  EXPECT_EQ(rig.driver.fS, 0.0);
  Screen s = rig.Now();
  EXPECT_EQ(Boxes(s, 1), "CMS =   0.42 mm/N  |Bl  =        Tm    ");
  EXPECT_EQ(Boxes(s, 2), "MMS =        g     |Sns =        dB    ");
  EXPECT_EQ(Boxes(s, 3), "RMS =        kg/s  |QTS =  0.3827      ");
  EXPECT_TRUE(std::isnan(rig.panel->Derived().ExcursionPerVolt));

  // Back to 40 Hz: every value returns.
  rig.keys.Push(k::Down).Push(k::Right).Push(k::Home).Type("  40").Push(k::Enter);
  rig.keys.Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditDriverData(rig.driver, rig.air));
  rig.Finish();
  EXPECT_EQ(rig.driver.fS, 40.0);
  s = rig.Now();
  EXPECT_EQ(Boxes(s, 1), "CMS =   0.42 mm/N  |Bl  =  11.96 Tm    ");
  EXPECT_EQ(Boxes(s, 2), "MMS =   37.9 g     |Sns =   88.5 dB    ");
}

TEST(DriverWindow, NoAirDensityBlanksTheAirDependentValues) {
  DriverRig rig;
  rig.air.P = 0.0;
  // Brings the derived air values in line with the changed P before the panel uses them.
  core::UpdateAir(rig.air);
  rig.panel->ShowDriverData(rig.driver, rig.air);
  const Screen s = rig.Now();
  EXPECT_EQ(Boxes(s, 1), "CMS =        mm/N  |Bl  =        Tm    ");
  // QTS survives because it is built from QES and QMS alone.
  EXPECT_EQ(Boxes(s, 3), "RMS =        kg/s  |QTS =  0.3827      ");
}

TEST(DriverWindow, IdEditingAndShorterIdsClearTheOldText) {
  DriverRig rig;
  core::SetDriverId(rig.driver, "Longer name1");
  rig.panel->ShowDriverData(rig.driver, rig.air);
  EXPECT_EQ(rig.WindowRow(rig.Now(), 1), "ID: Longer name1");
  // A file can hold 15 characters; the window shows what fits.
  core::SetDriverId(rig.driver, "ABCDEFGHIJKLMNO");
  rig.panel->ShowDriverData(rig.driver, rig.air);
  // The row has 16 columns and "ID: " takes four, so twelve characters show.
  EXPECT_EQ(rig.WindowRow(rig.Now(), 1), "ID: ABCDEFGHIJKL");
  // The right frame edge must survive an ID longer than its field.
  EXPECT_EQ(Span(rig.Now(), 18, 4, 1), "│");
  core::SetDriverId(rig.driver, "Woof");
  rig.panel->ShowDriverData(rig.driver, rig.air);
  // Eight blanks must overwrite the rest of the previous ID.
  EXPECT_EQ(rig.WindowRow(rig.Now(), 1), "ID: Woof        ");

  // Overtyping in the ID field; the thirteenth character wraps to the first.
  rig.keys.Push(k::Right).Type("ABCDEFGHIJKLZ").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditDriverData(rig.driver, rig.air));
  rig.Finish();
  EXPECT_EQ(core::DriverIdText(rig.driver), "ZBCDEFGHIJKL");
  EXPECT_EQ(rig.WindowRow(rig.Now(), 1), "ID: ZBCDEFGHIJKL");
}

TEST(DriverWindow, F1ShowsTheFieldsTopicAndTheDefaultHelpReturnsAfterwards) {
  DriverRig rig;
  rig.panel->ShowDriverData(rig.driver, rig.air);
  // End selects xmax, whose topic is the last of the nine.
  rig.keys.Push(k::End).Push(k::F1);
  rig.keys.Then([](const Screen& s) {
    // Two lines of 47 characters: frame (13,15)-(63,18).
    EXPECT_EQ(Span(s, 13, 15, 1), "┌");
    EXPECT_EQ(Span(s, 63, 18, 1), "┘");
    EXPECT_EQ(Span(s, 15, 16, 47), "One-way linear excursion capability.  Usually  ");
    EXPECT_EQ(Span(s, 15, 17, 47), "between 2 and 8 mm.  InchesX25.4 = millimeters.");
  });
  // Space closes the topic, then Esc leaves the window, hence the false below.
  rig.keys.Push(k::Space).Push(k::Esc);
  EXPECT_FALSE(rig.panel->EditDriverData(rig.driver, rig.air));
  // Outside the window F1 gives the default topic again.
  rig.keys.Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  rig.keys.Push(k::Space);
  // Number 8 is also the index of the xmax topic, so getting the default text shows that the
  // window's topics are no longer in use.
  rig.ui->CallItemHelp(8);
  rig.Finish();
}

TEST(DriverWindow, TopicTablesArePaddedToTheirWidths) {
  CheckTopicWidths(box::kDriverTopics, {50, 26, 49, 37, 36, 37, 41, 30, 47});
  // π and ² count as one character each in code page 437, so this line is padded to 41 characters,
  // not 41 bytes.
  EXPECT_EQ(box::kDriverTopics[6].lines[2], "-- then SD = πr².                        ");
}

}  // namespace
}  // namespace tui_test
