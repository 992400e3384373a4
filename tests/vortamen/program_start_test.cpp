// The DATA ENTRY screen at start and the orderly end.
#include <gtest/gtest.h>

#include "tests/vortamen/harness.h"

namespace vortamen_test {
namespace {

TEST(ProgramStart, FirstScreenMatchesGolden) {
  TempDir dir;
  Session run(dir.Path());
  EXPECT_FALSE(run.Go());
  EXPECT_SCREEN_GOLDEN(run.Screen(), "vortamen_start");
}

TEST(ProgramStart, MonochromeDisplayShowsOnlyGreyAndBlack) {
  TempDir dir;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::VGAMono;
  Session run(dir.Path(), config);
  EXPECT_FALSE(run.Go());
  const platform::Screen s = run.Screen();
  for (const platform::Cell& c : s.cells) {
    // Light grey on black, or black on light grey where a menu item is highlighted.
    EXPECT_TRUE(c.attr == platform::MakeAttr(7, 0) || c.attr == platform::MakeAttr(0, 7))
        << std::hex << static_cast<int>(c.attr);
  }
  EXPECT_EQ(run.Span(0, 0, 21), "VORTAMEN v. 1.2, 1991");
}

}  // namespace
}  // namespace vortamen_test
