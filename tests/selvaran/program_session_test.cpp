// The session file "selvaran.ses": the default file byte by byte against the
// record's table, changes surviving a restart, the stored derived values
// brought up to date at load, type data kept across types and runs, short
// and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/driver.h"
#include "selvaran/model.h"
#include "tests/selvaran/harness.h"
#include "tests/support/record_layout.h"

namespace selvaran_test {
namespace {

using selvaran::SystemSlot;

// The default record as the record's table gives it, field by field.
testing_support::RecordLayout DefaultRecord() {
  // Name, offset and default value of each field. The fields follow one another without padding:
  // 15 bytes of text, 8 for a real, 2 for a word, 1 for a byte, so the last real at 365 ends at
  // 373. Rear chamber values are in litres and cm, front ones in m³ and m: VP 28.3 and VPF 0.0283
  // are the same volume.
  return testing_support::RecordLayout(373)
      .Text("ID", 0, 15, "Default     ")
      .Real("RE", 15, 6.0)
      .Real("fS", 23, 40.0)
      .Real("VAS", 31, 28.3)
      .Real("QES", 39, 0.399)
      .Real("QMS", 47, 9.35)
      .Real("SD", 55, 220.0)
      .Real("PE", 63, 80.0)
      .Real("xmax", 71, 4.0)
      .Real("CMS", 79, 0.00042)
      .Real("MMS", 87, 0.0379)
      .Real("RMS", 95, 1.02)
      .Real("Bl", 103, 11.96)
      .Real("Sns", 111, 88.5)
      .Byte("RearType", 119, 0)
      .Real("QAS", 120, 28.0)
      .Real("QLS", 128, 14.0)
      .Real("QPS", 136, 28.0)
      .Real("VB", 144, 20.01)
      .Real("fB", 152, 40.0)
      .Real("fP", 160, 25.74)
      .Real("VP", 168, 28.3)
      .Real("SP", 176, 220.0)
      .Real("VD", 184, 7.62)
      .Word("EqOrder", 192, 3)
      .Real("Cr1", 194, 20.0)
      .Real("Cr2", 202, 20.0)
      .Real("Dmp", 210, 1.414213562373095)
      .Byte("FrontType", 218, 1)
      .Real("VLF", 219, 0.2)
      .Real("VDF", 227, 0.075)
      .Real("VBF", 235, 0.0283)
      .Real("QAF", 243, 14.0)
      .Real("SPF", 251, 0.022)
      .Real("VPF", 259, 0.0283)
      .Real("fPF", 267, 20.0)
      .Real("QPF", 275, 14.0)
      .Byte("PassiveType", 283, 0)
      .Real("L", 284, 0.001)
      .Real("C", 292, 0.0001)
      .Real("Rs", 300, 0.0)
      .Byte("Connection", 308, 0)
      .Real("CAB", 309, 1.0)
      .Real("RAB", 317, 1.0)
      .Real("GAL", 325, 1.0)
      .Real("RAP", 333, 1.0)
      .Real("MAP", 341, 1.0)
      .Real("CAP", 349, 1.0)
      .Real("RAF", 357, 1.0)
      .Real("CAF", 365, 1.0);
}

// The file and the memory differ on purpose after the first start. The new file holds the rounded
// driver values and 1.0 for each element, while the loaded slots already hold recomputed values;
// these reach the file only when a run ends.
TEST(ProgramSession, FirstRunCreatesTheDefaultFileByteForByte) {
  ASSERT_TRUE(DefaultRecord().Complete());
  TempDir dir;
  DirectSession run(dir.Path());
  EXPECT_FALSE(run.Go());  // at the main menu: the file was created at start
  EXPECT_TRUE(DefaultRecord().MatchesRepeated(ReadBytes(dir.Path() / "selvaran.ses"), 4));
  // The derived driver values are those of the default driver at 21 °C and
  // 750 mm Hg; the elements those of the model.
  const SystemSlot& loaded = run.Program().Slots()[3];
  // The tolerances are half a unit of the last digit given, so the computed values must round to
  // the documented ones. Sns is compared with 88.53 and not with the 88.5 that the file stores.
  EXPECT_NEAR(loaded.CMS, 0.00042, 0.000005);
  EXPECT_NEAR(loaded.MMS, 0.0379, 0.00005);
  EXPECT_NEAR(loaded.Bl, 11.96, 0.005);
  EXPECT_NEAR(loaded.Sns, 88.53, 0.005);
  SystemSlot recomputed = selvaran::DefaultSystem();
  selvaran::RecomputeElements(recomputed, core::DefaultAir());
  EXPECT_EQ(loaded.CAB, recomputed.CAB);
  EXPECT_EQ(loaded.CAF, recomputed.CAF);
  // The end writes the four records with their recomputed values.
  DirectSession end(dir.Path());
  // The second session starts on the file the first one left and quits at once, so every
  // difference from the default file comes from recomputing.
  end.Type("q");
  ASSERT_TRUE(end.Go());
  const auto bytes = ReadBytes(dir.Path() / "selvaran.ses");
  ASSERT_EQ(bytes.size(), 1492u);
  EXPECT_EQ(bytes, FileOf(end.Program().Slots()));
  // Two fields of the last record, D, are read at fixed offsets: CMS at 3 * 373 + 79 = 1198 and
  // CAF at 1484, the final 8 bytes of the file.
  EXPECT_EQ(RealAt(bytes, 3 * 373 + 79), loaded.CMS);
  EXPECT_EQ(RealAt(bytes, 3 * 373 + 365), recomputed.CAF);
}

// The first session sits in a block of its own, so it is gone before the file is read and a second
// one starts. Only C was displayed when "rv" was typed, so the other three must keep type 0, both
// in the file and after loading.
TEST(ProgramSession, ChangedSystemCSurvivesARestart) {
  TempDir dir;
  {
    DirectSession run(dir.Path());
    run.Type("sc").Type("rv").Push(k::Esc);  // C: vented rear chamber
    ASSERT_TRUE(run.Go());
  }
  const auto bytes = ReadBytes(dir.Path() / "selvaran.ses");
  ASSERT_EQ(bytes.size(), 1492u);
  EXPECT_EQ(bytes[2 * 373 + selvaran::kFields.Offset("RearType")], 1);
  for (size_t s : {0u, 1u, 3u})
    EXPECT_EQ(bytes[s * 373 + selvaran::kFields.Offset("RearType")], 0) << s;
  DirectSession run(dir.Path());
  EXPECT_FALSE(run.Go());
  const auto& slots = run.Program().Slots();
  EXPECT_EQ(slots[2].RearType, 1);
  EXPECT_EQ(slots[0].RearType, 0);
  EXPECT_EQ(slots[1].RearType, 0);
  EXPECT_EQ(slots[3].RearType, 0);
}

// The stored derived values are only copies; loading must work them out again from the driver and
// box entries. The wrong values 123.0 and -7.0 would show up in any field that is read from the
// file instead.
TEST(ProgramSession, WrongStoredDerivedValuesAreRecomputedAtLoad) {
  TempDir dir;
  auto file = DefaultFile();
  for (size_t s = 0; s < 4; ++s) {
    // The bounds are field offsets: from CMS at 79 up to RearType at 119 lie five reals of 8
    // bytes, and from CAB at 309 to the record's end at 373 lie eight.
    for (size_t at = selvaran::kFields.Offset("CMS"); at < selvaran::kFields.Offset("RearType");
         at += 8)
      PutReal(file, s * 373 + at, 123.0);
    for (size_t at = selvaran::kFields.Offset("CAB"); at < 373; at += 8)
      PutReal(file, s * 373 + at, -7.0);
  }
  WriteBytes(dir.Path() / "selvaran.ses", file);
  DirectSession run(dir.Path());
  EXPECT_FALSE(run.Go());
  // The file's inputs are still the defaults, so the default system computed with the default air
  // gives the expected values, equal to the last bit.
  SystemSlot expected = selvaran::DefaultSystem();
  const core::DriverDerived d = core::ComputeDriverDerived(expected.driver, core::DefaultAir());
  selvaran::RecomputeElements(expected, core::DefaultAir());
  // All four slots are checked, since recomputing only the displayed system A would leave B, C and
  // D wrong.
  for (size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const SystemSlot& got = run.Program().Slots()[s];
    EXPECT_EQ(got.CMS, d.CMS);
    EXPECT_EQ(got.MMS, d.MMS);
    EXPECT_EQ(got.RMS, d.RMS);
    EXPECT_EQ(got.Bl, d.Bl);
    EXPECT_EQ(got.Sns, d.Sns);
    EXPECT_EQ(got.CAB, expected.CAB);
    EXPECT_EQ(got.RAB, expected.RAB);
    EXPECT_EQ(got.GAL, expected.GAL);
    EXPECT_EQ(got.RAP, expected.RAP);
    EXPECT_EQ(got.MAP, expected.MAP);
    EXPECT_EQ(got.CAP, expected.CAP);
    EXPECT_EQ(got.RAF, expected.RAF);
    EXPECT_EQ(got.CAF, expected.CAF);
  }
  // The screen shows system A's derived values.
  EXPECT_EQ(run.Span(2, 21, 12), "CMS =   0.42");
}

// Closing the chamber hides fB and VD but must not reset them. They have to last through the type
// change, the save and the load, and appear again when the type goes back to vented.
TEST(ProgramSession, ClosedAndBackToVentedKeepsTuningAndDiameterAcrossARestart) {
  TempDir dir;
  {
    DirectSession run(dir.Path());
    // Vented, fB 45.00 and VD 9.00 entered, then Closed.
    run.Type("rvb").Push(k::Down).Push(k::Right).Type("45").Push(k::Enter);
    // Enter on fB has moved on to VD, so Right starts editing there. Typing passes over the
    // decimal point, and "   900" fills the field as "   9.00".
    run.Push(k::Right).Push(k::Home).Type("   900").Push(k::Enter).Push(k::Enter);
    run.Type("rc").Type("q");
    ASSERT_TRUE(run.Go());
    EXPECT_DOUBLE_EQ(run.Program().Slots()[0].fB, 45.0);
    EXPECT_DOUBLE_EQ(run.Program().Slots()[0].VD, 9.0);
  }
  // The saved type is closed, so the values found after the restart come from fields that were not
  // in use when the file was written.
  EXPECT_EQ(ReadBytes(dir.Path() / "selvaran.ses")[selvaran::kFields.Offset("RearType")], 2);
  DirectSession run(dir.Path());
  run.Type("rv");
  EXPECT_FALSE(run.Go());
  EXPECT_DOUBLE_EQ(run.Program().Current().fB, 45.0);
  EXPECT_DOUBLE_EQ(run.Program().Current().VD, 9.0);
  EXPECT_EQ(run.Span(45, 5, 15), "fB =   45.00 Hz");
  EXPECT_EQ(run.Span(45, 6, 15), "VD =    9.00 cm");
}

TEST(ProgramSession, ShortFileKeepsItsWholeRecordsAndIsBackedUp) {
  TempDir dir;
  auto file = DefaultFile();
  file[selvaran::kFields.Offset("RearType")] = 2;        // A: closed
  file[373 + selvaran::kFields.Offset("RearType")] = 1;  // B: vented
  // 846 bytes: two whole records and the first 100 bytes of C, which end before its rear type at
  // 119. C and D therefore have to come from the defaults.
  file.resize(373 + 373 + 100);                          // C cut short, D missing
  WriteBytes(dir.Path() / "selvaran.ses", file);
  DirectSession run(dir.Path());
  run.Type("q");
  ASSERT_TRUE(run.Go());
  const auto& slots = run.Program().Slots();
  EXPECT_EQ(slots[0].RearType, 2);
  EXPECT_EQ(slots[1].RearType, 1);
  EXPECT_EQ(slots[2].RearType, 0);
  EXPECT_EQ(slots[3].RearType, 0);
  EXPECT_EQ(ReadBytes(dir.Path() / "selvaran.ses").size(), 1492u);
  // The backup must equal the short file byte for byte, including the piece of C that could not be
  // used, while the session file itself is back at its full 1492 bytes.
  EXPECT_EQ(ReadBytes(dir.Path() / "selvaran.ses.bak"), file);
}

// Type 3 is none of the menu's three choices. It is treated as no front chamber, and neither
// opening the menu nor saving may replace it; only an actual choice writes a new code.
TEST(ProgramSession, FrontTypeThreeIsShownAsNoFrontChamberAndKept) {
  TempDir dir;
  auto file = DefaultFile();
  file[selvaran::kFields.Offset("FrontType")] = 3;
  WriteBytes(dir.Path() / "selvaran.ses", file);
  {
    DirectSession run(dir.Path());
    run.Type("x");               // fboX is disabled: ignored
    run.Type("f").Push(k::Esc);  // Esc keeps the type
    run.Then([&] {
      // Item 6 is the front type menu opened with "f". The "x" before it had no effect, because
      // there is no front box window to open.
      EXPECT_EQ(run.Program().MainMenu().current, 6);
      // No front box window, no fboX, no sYstem, no mark in the front type menu.
      EXPECT_EQ(run.Span(35, 9, 4), "    ");
      EXPECT_EQ(run.Span(21, 9, 5), "Front");
      EXPECT_EQ(run.Span(7, 14, 6), "      ");
      EXPECT_EQ(run.Span(28, 10, 1), " ");
      // No row of the front type menu may carry the mark, as none of the three types is the stored
      // one.
      for (int row = 11; row <= 13; ++row) EXPECT_EQ(run.Span(20, row, 1), " ") << row;
      EXPECT_EQ(run.Span(21, 11, 5), "pVent");
      EXPECT_EQ(run.Span(62, 21, 16), std::string(16, ' '));
    });
    run.Type("q");
    run.Run();
    EXPECT_TRUE(run.Ended());
  }
  EXPECT_EQ(ReadBytes(dir.Path() / "selvaran.ses")[selvaran::kFields.Offset("FrontType")], 3);
  // Choosing a front type writes its code.
  DirectSession run(dir.Path());
  run.Type("fm").Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(ReadBytes(dir.Path() / "selvaran.ses")[selvaran::kFields.Offset("FrontType")], 2);
}

// A code beyond its range is limited only where it is used: 9 works as 2, 7 as 3 and an order of
// 200 as 3. The slot keeps the raw number, so loading and saving do not alter the file.
TEST(ProgramSession, OutOfRangeCodesAreUsedAsTheNearestAndKept) {
  TempDir dir;
  auto file = DefaultFile();
  file[selvaran::kFields.Offset("RearType")] = 9;     // shown as Closed
  file[selvaran::kFields.Offset("PassiveType")] = 7;  // shown as Both
  file[selvaran::kFields.Offset("Connection")] = 5;
  file[selvaran::kFields.Offset("EqOrder")] = 200;  // shown as 3
  WriteBytes(dir.Path() / "selvaran.ses", file);
  DirectSession run(dir.Path());
  // Opening the rear type menu and leaving it with Esc must not write the limited code back; the
  // check on byte 9 at the end would catch that.
  run.Type("r").Push(k::Esc).Then([&] {
    EXPECT_EQ(run.Span(20, 6, 1), "»");                 // Closed marked
    EXPECT_EQ(run.Span(44, 5, 1), "└");                 // one-row rear box window
    EXPECT_EQ(run.Span(54, 11, 14), "L =    1.00 mH");  // Both
    EXPECT_EQ(run.Span(69, 2, 9), "Order = 3");
  });
  run.Type("q");
  run.Run();
  ASSERT_TRUE(run.Ended());
  const auto bytes = ReadBytes(dir.Path() / "selvaran.ses");
  EXPECT_EQ(bytes[selvaran::kFields.Offset("RearType")], 9);
  EXPECT_EQ(bytes[selvaran::kFields.Offset("PassiveType")], 7);
  EXPECT_EQ(bytes[selvaran::kFields.Offset("EqOrder")], 200);
}

}  // namespace
}  // namespace selvaran_test
