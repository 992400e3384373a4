// The session file as the program uses it: created at the first run with the
// defaults laid out byte by byte, the displayed system's derived values
// stored at the end while the others keep theirs, a change surviving a
// restart, the file deleted during the run, short and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/air.h"
#include "core/driver.h"
#include "morvelin/fields.h"
#include "tests/morvelin/default_record.h"
#include "tests/morvelin/harness.h"

namespace morvelin_test {
namespace {

using morvelin::kDefaultSystem;

// Gives a view, not a copy, of one 259-byte record: slot 3 covers bytes 777 to 1035. The vector
// must outlive the view and hold at least slot + 1 whole records.
std::span<const uint8_t> SlotBytes(const std::vector<uint8_t>& file, size_t slot) {
  return std::span(file).subspan(slot * 259, 259);
}

std::vector<uint8_t> Record(const morvelin::SystemSlot& s) {
  const auto r = morvelin::EncodeSlot(s);
  return {r.begin(), r.end()};
}

TEST(ProgramSession, FirstRunCreatesTheDefaultFile) {
  TempDir dir;
  Session run(dir.Path());
  EXPECT_FALSE(run.Go());  // the file exists as soon as the program runs
  const auto bytes = ReadBytes(run.SessionPath());
  ASSERT_TRUE(DefaultLayout().Complete());
  EXPECT_TRUE(DefaultLayout().MatchesRepeated(bytes, 4));
  EXPECT_FALSE(fs::exists(dir.Path() / "morvelin.ses.bak"));
}

// Quitting saves all four records, but A alone was displayed, so the others must still match the
// default layout. A's driver values are compared with the same core function at the default air;
// rhoL, at byte 251, is 100000 / 90000 = 1.111.
TEST(ProgramSession, OnlyTheDisplayedSystemStoresItsDerivedValues) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("q");
  ASSERT_TRUE(run.Go());
  const auto bytes = ReadBytes(run.SessionPath());
  ASSERT_EQ(bytes.size(), 1036u);
  const auto a = SlotBytes(bytes, 0);
  EXPECT_NEAR(RealAt(a, 251), 1.111, 5e-4);
  EXPECT_DOUBLE_EQ(RealAt(a, 251), 100000.0 / (300.0 * 300.0 * 1.0));
  const core::DriverDerived d =
      core::ComputeDriverDerived(kDefaultSystem.driver, core::MorvelinDefaultAir());
  EXPECT_DOUBLE_EQ(RealAt(a, 79), d.CMS);
  EXPECT_DOUBLE_EQ(RealAt(a, 87), d.MMS);
  EXPECT_DOUBLE_EQ(RealAt(a, 95), d.RMS);
  EXPECT_DOUBLE_EQ(RealAt(a, 103), d.Bl);
  EXPECT_DOUBLE_EQ(RealAt(a, 111), d.Sns);
  EXPECT_NE(RealAt(a, 79), 0.00085);
  for (size_t s = 1; s < 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(DefaultLayout().Matches(SlotBytes(bytes, s)));
  }
}

// Three runs share one folder: the first writes a reference file, the second edits C, the third
// reads the edit back. Default records would not do as the reference for A, whose derived values
// are computed when it is shown at start.
TEST(ProgramSession, ChangeOfCSurvivesARestart) {
  TempDir dir;
  std::vector<uint8_t> first;
  {
    Session run(dir.Path());
    run.Type("q");
    ASSERT_TRUE(run.Go());
    first = ReadBytes(run.SessionPath());
  }
  {
    Session run(dir.Path());
    // Show C, line length " 1.20" becomes 2.20, flare 1.00 becomes 4.00.
    run.Type("sc").Type("l").Push(Right).Type("2").Push(Enter);
    // Enter on Lngth moves the highlight to P Den, so one Down reaches Flare. Of the last three
    // keys, the first takes the value, the second closes the window and Esc ends the program.
    run.Push(Down).Push(Right).Type("4").Push(Enter).Push(Enter).Push(Esc);
    ASSERT_TRUE(run.Go());
  }
  Session run(dir.Path());
  run.Type("sc");
  run.Then([&] {
    const auto& c = run.Program().Current();
    EXPECT_DOUBLE_EQ(c.LineLength, 2.2);
    EXPECT_DOUBLE_EQ(c.Flare, 4.0);
    EXPECT_EQ(run.Span(28, 4, 5), " 2.20");
    EXPECT_EQ(run.Span(28, 6, 7), "   4.00");
  });
  run.Run();
  const auto bytes = ReadBytes(run.SessionPath());
  // C is left out because it was edited.
  for (size_t s : {0u, 1u, 3u}) {
    SCOPED_TRACE(s);
    const auto was = SlotBytes(first, s);
    const auto now = SlotBytes(bytes, s);
    EXPECT_TRUE(std::equal(was.begin(), was.end(), now.begin()));
  }
}

// A session file removed while the program runs is written anew at the end,
// with the change made meanwhile, and a line says so.
TEST(ProgramSession, FileRemovedDuringTheRunIsWrittenAnew) {
  TempDir dir;
  Session run(dir.Path());
  run.Keys().beforeKey = [&](size_t keysRead) {
    if (keysRead == 2) fs::remove(run.SessionPath());
  };
  run.Type("vhq");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
  EXPECT_EQ(run.Program().ErrorMessage(), "morvelin: " + run.SessionPath().string() +
                                              " was removed while the program ran; saved anew");
  const auto bytes = ReadBytes(run.SessionPath());
  ASSERT_EQ(bytes.size(), 1036u);
  EXPECT_EQ(morvelin::DecodeSlot(SlotBytes(bytes, 0)).passive.PassiveType, core::kPassiveHips);
  EXPECT_TRUE(std::equal(SlotBytes(bytes, 1).begin(), SlotBytes(bytes, 1).end(),
                         Record(kDefaultSystem).begin()));
}

// The file holds 259 + 100 = 359 bytes, so B is incomplete and must come up as a default system,
// as must C, which has no bytes at all. The backup must equal the short original, while the file
// saved at the end has full size.
TEST(ProgramSession, ShortFileLoadsItsWholeRecordsAndIsKeptAsBackup) {
  TempDir dir;
  morvelin::SystemSlot a = kDefaultSystem;
  a.LineLength = 3.3;
  // A and part of B.
  const auto record = morvelin::EncodeSlot(a);
  std::vector<uint8_t> bytes(record.size() + 100, 0xAA);
  std::copy(record.begin(), record.end(), bytes.begin());
  WriteBytes(dir.Path() / "morvelin.ses", bytes);
  Session run(dir.Path());
  run.Type("sb");
  run.Then([&] {
    const auto& p = run.Program();
    EXPECT_DOUBLE_EQ(p.Slots()[0].LineLength, 3.3);
    EXPECT_EQ(morvelin::EncodeSlot(p.Slots()[2]), morvelin::EncodeSlot(kDefaultSystem));
    // B is on display and its derived values have been computed, so comparing its whole record
    // with the default, as is done for C, would fail.
    EXPECT_DOUBLE_EQ(p.Current().LineLength, kDefaultSystem.LineLength);
  });
  run.Type("q");
  run.Run();
  EXPECT_EQ(ReadBytes(dir.Path() / "morvelin.ses.bak"), bytes);
  EXPECT_EQ(ReadBytes(run.SessionPath()).size(), 1036u);
}

// Order 9 is shown as order 3 and type 7 as Both, which is type 3, but the record keeps what was
// read, so quitting writes 9 and 7 back. All four slots are damaged alike; A is the one shown.
TEST(ProgramSession, DamagedValuesShowAsTheNearestValidAndKeepTheirBytes) {
  TempDir dir;
  morvelin::SystemSlot a = kDefaultSystem;
  a.eq.EqOrder = 9;
  a.passive.PassiveType = 7;
  a.cL = std::numeric_limits<double>::quiet_NaN();
  a.S0 = std::numeric_limits<double>::infinity();
  a.Flare = -1.0;
  a.driver.RE = 0.0;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) {
    const auto r = Record(a);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  WriteBytes(dir.Path() / "morvelin.ses", bytes);
  Session run(dir.Path());
  run.Then([&] {
    EXPECT_EQ(run.Span(69, 3, 3), "Aeq");               // order 3
    EXPECT_EQ(run.Span(27, 14, 14), "C =  100.00 µF");  // Both
    EXPECT_EQ(run.Span(20, 16, 1), "»");                // the mark on Both
    EXPECT_EQ(run.Span(57, 21, 4), "    ");             // no rhoL
    EXPECT_EQ(run.Span(28, 8, 5), "     ");             // cL NaN shows blank
  });
  run.Type("q");
  run.Run();
  const auto after = ReadBytes(run.SessionPath());
  ASSERT_EQ(after.size(), 1036u);
  const auto sa = SlotBytes(after, 0);
  // Byte 120 is the low byte of the equalizer order and byte 146 the passive type; the reals at
  // 235 and 211 are cL and Flare.
  EXPECT_EQ(sa[120], 9);
  EXPECT_EQ(sa[146], 7);
  EXPECT_TRUE(std::isnan(RealAt(sa, 235)));
  EXPECT_EQ(RealAt(sa, 211), -1.0);
}

// A failed save still ends the program, but with status 1 and a one-line message that starts with
// the program's name and mentions the file.
TEST(ProgramSession, FailedSaveGivesAnErrorAndStatus) {
  TempDir dir;
  fs::create_directory(dir.Path() / "morvelin.ses");  // cannot be read or replaced
  Session run(dir.Path());
  run.Type(" q");  // a key for the notice at start that says so
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 1);
  EXPECT_EQ(run.Program().ErrorMessage().rfind("morvelin: ", 0), 0u);
  EXPECT_NE(run.Program().ErrorMessage().find("morvelin.ses"), std::string::npos);
  EXPECT_EQ(run.Program().ErrorMessage().find('\n'), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "morvelin.ses"));
}

}  // namespace
}  // namespace morvelin_test
