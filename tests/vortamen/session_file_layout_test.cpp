// The session file of a first run, byte for byte: four records A to D, each
// the default system written out here field by field at its offsets, when
// the program starts and again when it quits.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "tests/support/record_layout.h"
#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

using testing_support::RecordLayout;

// The 178-byte system record holding the built-in default system.
RecordLayout DefaultSlot(double fB = 40.0) {
  return RecordLayout(178)
      .Text("ID", 0, 15, "Default")
      .Real("RE", 15, 6.0)
      .Real("fS", 23, 40.0)
      .Real("VAS", 31, 28.3)
      .Real("QES", 39, 0.399)
      .Real("QMS", 47, 9.35)
      .Real("SD", 55, 220.0)
      .Real("PE", 63, 80.0)
      .Real("xmax", 71, 4.0)
      .Byte("BoxType", 79, 0)  // passive radiator
      .Real("QAS", 80, 28.0)
      .Real("QLS", 88, 14.0)
      .Real("QPS", 96, 28.0)
      .Real("VB", 104, 20.01)
      .Real("fB", 112, fB)
      .Real("fP", 120, 25.74)
      .Real("VP", 128, 28.3)
      .Real("PRArea", 136, 220.0)
      .Real("VentDiameter", 144, 7.62)
      .Word("EqOrder", 152, 0)
      .Real("Cr1", 154, 20.0)
      .Real("Cr2", 162, 20.0)
      .Real("Dmp", 170, 1.0);
}

TEST(SessionFileLayout, FirstRunWritesFourDefaultRecordsAtStartAndAtQuit) {
  TempDir dir;
  Session run(dir.Path());
  std::vector<uint8_t> atStart;
  run.Keys().beforeKey = [&](size_t keysRead) {
    if (keysRead == 1) atStart = ReadBytes(run.SessionPath());  // after the title box
  };
  run.Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_TRUE(DefaultSlot().MatchesRepeated(atStart, 4));

  const std::vector<uint8_t> atQuit = ReadBytes(run.SessionPath());
  ASSERT_EQ(atQuit.size(), 712u);
  const std::span<const uint8_t> records(atQuit);
  // System A was on display: its tuning follows the rule of a PR box,
  // fB = k·fP with k = √(1 + VP/VB).
  EXPECT_TRUE(DefaultSlot(std::sqrt(1.0 + 28.3 / 20.01) * 25.74).Matches(records.first(178)));
  EXPECT_TRUE(DefaultSlot().MatchesRepeated(records.subspan(178), 3));
}

}  // namespace
}  // namespace vortamen_test
