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

}  // namespace
}  // namespace vortamen_test
