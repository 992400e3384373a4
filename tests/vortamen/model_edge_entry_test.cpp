// Degenerate values typed into the box window: the misc window reports what
// it cannot compute, and typing a sound value brings every number back,
// because the derived tuning is always recomputed from the entered one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/vortamen/harness.h"
#include "vortamen/misc_calc.h"

namespace vortamen_test {
namespace {

using platform::keys::Home;

std::string CutOffLine(double f3) {
  char text[32];
  std::snprintf(text, sizeof text, "f3B = %7.2f Hz", f3);
  return text;
}

TEST(ModelEdgeEntry, ZeroBoxVolumeAndBack) {
  struct Case {
    std::string name;
    std::string typeKeys;  // box type chosen first ("" keeps the default PR)
  };
  for (const Case& c : {Case{"PR", ""}, Case{"vented", "tv"}, Case{"closed", "tc"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      Session zero(dir.Path());
      zero.Type(c.typeKeys);
      zero.Type("b").Push(Right).Push(Home).Type("   0.00").Push(Enter).Push(Enter);
      EXPECT_FALSE(zero.Go());
      EXPECT_EQ(zero.Program().Current().VB, 0.0);
      EXPECT_EQ(zero.Span(41, 22, 13), "f3B Bad value");
      EXPECT_EQ(zero.Span(62, 20, 13), "f3S Bad value");
    }
    Session back(dir.Path());
    back.Type(c.typeKeys);
    back.Type("b").Push(Right).Push(Home).Type("   0.00").Push(Enter).Push(Enter);
    back.Type("b").Push(Right).Push(Home).Type("  30.00").Push(Enter).Push(Enter);
    EXPECT_FALSE(back.Go());
    const vortamen::SystemSlot& s = back.Program().Current();
    EXPECT_EQ(s.VB, 30.0);
    EXPECT_TRUE(std::isfinite(s.fB));
    EXPECT_TRUE(std::isfinite(s.fP));
    EXPECT_NEAR(s.fB, std::sqrt(1.0 + s.VP / s.VB) * s.fP, 1e-9 * s.fB);
    const vortamen::CutOffs cut = vortamen::ComputeCutOffs(s);
    ASSERT_TRUE(cut.valid);
    EXPECT_EQ(back.Span(41, 22, 16), CutOffLine(cut.f3B));
  }
}

}  // namespace
}  // namespace vortamen_test
