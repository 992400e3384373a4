// The session file as the program uses it: created at the first run, the
// byte layout of the defaults, short and damaged files, NaN values, values
// out of range, the file deleted during the run and a failed save.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

double RealAt(const std::vector<uint8_t>& b, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[offset + static_cast<size_t>(i)];
  return std::bit_cast<double>(bits);
}

std::vector<uint8_t> Record(const vortamen::SystemSlot& s) {
  const auto r = vortamen::EncodeSlot(s);
  return {r.begin(), r.end()};
}

TEST(ProgramSession, FirstRunCreatesTheDefaultFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "vortamen.ses";
  Session run(dir.Path());
  EXPECT_FALSE(run.Go());  // the file exists as soon as the program runs
  auto bytes = ReadBytes(file);
  ASSERT_EQ(bytes.size(), 712u);
  for (size_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    const size_t o = slot * 178;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[o]), 7), "Default");
    EXPECT_EQ(bytes[o + 7], 0);
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 15), 6.0);          // RE
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 23), 40.0);         // fS
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 39), 0.399);        // QES
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 71), 4.0);          // xmax
    EXPECT_EQ(bytes[o + 79], 0);                           // PR box
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 88), 14.0);         // QLS
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 104), 20.01);       // VB
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 120), 25.74);       // fP
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 144), 7.62);        // vent diameter
    EXPECT_EQ(bytes[o + 152] | (bytes[o + 153] << 8), 0);  // EqOrder
    EXPECT_DOUBLE_EQ(RealAt(bytes, o + 170), 1.0);         // Dmp
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "vortamen.ses.bak"));
}

TEST(ProgramSession, ShortFileLoadsItsWholeRecordsAndIsKeptAsBackup) {
  TempDir dir;
  const fs::path file = dir.Path() / "vortamen.ses";
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.BoxType = 1;
  a.VB = 55.5;
  std::vector<uint8_t> bytes = Record(a);
  bytes.resize(178 + 100, 0x5A);  // one whole record and part of a second
  WriteBytes(file, bytes);
  Session run(dir.Path());
  run.Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
  const auto& slots = run.Program().Slots();
  EXPECT_EQ(slots[0].BoxType, 1);
  EXPECT_DOUBLE_EQ(slots[0].VB, 55.5);
  EXPECT_EQ(Record(slots[1]), Record(vortamen::DefaultSystem()));
  EXPECT_EQ(ReadBytes(dir.Path() / "vortamen.ses.bak"), bytes);
  EXPECT_EQ(ReadBytes(file).size(), 712u);
}

TEST(ProgramSession, NaNAndInfinitiesShowBlankAndNeverCrash) {
  TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.driver.QES = nan;
  a.driver.PE = nan;
  a.VB = inf;
  vortamen::SystemSlot b = vortamen::DefaultSystem();
  b.BoxType = 1;
  b.fB = 0.0;
  b.driver.RE = -inf;
  b.VentDiameter = nan;
  std::vector<uint8_t> bytes = Record(a);
  const auto rb = Record(b);
  bytes.insert(bytes.end(), rb.begin(), rb.end());
  for (int i = 0; i < 2; ++i) {
    const auto d = Record(vortamen::DefaultSystem());
    bytes.insert(bytes.end(), d.begin(), d.end());
  }
  WriteBytes(dir.Path() / "vortamen.ses", bytes);
  Session run(dir.Path());
  // Every graph of A alone (the Watts prompt falls back to 1 W), then of A
  // and B, then B displayed, then the end.
  run.Type("poa").Push(Enter).Type("M P A H S D Q ");
  run.Type("pt").Push(Enter).Push(Enter).Type("M S D Q ");
  run.Type("sb").Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
  EXPECT_TRUE(std::isnan(run.Program().Slots()[0].driver.QES));
  EXPECT_TRUE(std::isinf(run.Program().Slots()[0].VB));
  // NaN stays NaN in the file: nothing was edited.
  EXPECT_TRUE(std::isnan(RealAt(ReadBytes(dir.Path() / "vortamen.ses"), 39)));
}

TEST(ProgramSession, BadNumbersShowBlankFieldsAndBadValue) {
  TempDir dir;
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.driver.QES = std::numeric_limits<double>::quiet_NaN();
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) {
    const auto r = Record(a);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  WriteBytes(dir.Path() / "vortamen.ses", bytes);
  Session run(dir.Path());
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(2, 7, 13), "QES =        ");
  EXPECT_EQ(run.Span(41, 22, 13), "f3B Bad value");
  EXPECT_EQ(run.Span(62, 20, 13), "f3S Bad value");
}

TEST(ProgramSession, OutOfRangeValuesShowAsNearestValidAndStayStored) {
  TempDir dir;
  vortamen::SystemSlot a = vortamen::DefaultSystem();
  a.BoxType = 200;
  a.eq.EqOrder = 9;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) {
    const auto r = Record(a);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  WriteBytes(dir.Path() / "vortamen.ses", bytes);
  Session run(dir.Path());
  run.Type("t").Push(Esc).Type("q");
  ASSERT_TRUE(run.Go());
  const auto saved = ReadBytes(dir.Path() / "vortamen.ses");
  EXPECT_EQ(saved[79], 200);
  EXPECT_EQ(saved[152], 9);
  Session shown(dir.Path());
  EXPECT_FALSE(shown.Go());
  EXPECT_EQ(shown.Span(20, 6, 7), "»Closed");
  EXPECT_EQ(shown.Span(69, 2, 9), "Order = 3");
  EXPECT_EQ(shown.Span(62, 7, 6), "Dmp = ");  // the order-3 data window
}

// A session file removed while the program runs is written anew at the end,
// with the change made meanwhile, and a line says so once the screen is
// restored; the run ends well.
TEST(ProgramSession, FileRemovedDuringTheRunIsWrittenAnew) {
  TempDir dir;
  const fs::path file = dir.Path() / "vortamen.ses";
  Session run(dir.Path());
  run.Type("tvq");
  // Before the third key (the Type menu's "v") the file goes.
  run.Keys().beforeKey = [&](size_t keysRead) {
    if (keysRead == 2) fs::remove(file);
  };
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 0);
  EXPECT_EQ(run.Program().ErrorMessage(),
            "vortamen: " + file.string() + " was removed while the program ran; saved anew");
  ASSERT_EQ(ReadBytes(file).size(), 712u);
  Session next(dir.Path());
  EXPECT_FALSE(next.Go());
  EXPECT_EQ(next.Program().Slots()[0].BoxType, 1);  // vented, as chosen
  EXPECT_EQ(next.Program().Slots()[1].BoxType, 0);
}

// A session file removed with its folder cannot be written anew: the run
// ends with the one line that says it could not be saved, and status 1.
TEST(ProgramSession, FileThatCannotBeWrittenAnewIsAFailedSave) {
  TempDir dir;
  const fs::path folder = dir.Path() / "work";
  fs::create_directory(folder);
  const fs::path file = folder / "vortamen.ses";
  Session run(folder);
  run.Type("tvq");
  run.Keys().beforeKey = [&](size_t keysRead) {
    if (keysRead == 2) fs::remove_all(folder);
  };
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 1);
  EXPECT_EQ(run.Program().ErrorMessage(),
            "vortamen: cannot write " + file.string() + ": " + std::strerror(ENOENT));
  EXPECT_FALSE(fs::exists(folder));
}

TEST(ProgramSession, FailedSaveGivesAnErrorAndStatus) {
  TempDir dir;
  fs::create_directory(dir.Path() / "vortamen.ses");  // cannot be read or replaced
  Session run(dir.Path());
  run.Type(" q");  // a key for the notice at start that says so
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.Status(), 1);
  EXPECT_NE(run.Program().ErrorMessage().find("vortamen.ses"), std::string::npos);
  EXPECT_EQ(run.Program().ErrorMessage().find('\n'), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "vortamen.ses"));
}

}  // namespace
}  // namespace vortamen_test
