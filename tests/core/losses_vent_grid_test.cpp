// The plain-number box helpers as the band-pass and transmission-line
// programs call them: QBS with and without the vent term, the loss storage
// rule, the vent length and the grid's ends.
#include <gtest/gtest.h>

#include <cmath>

#include "core/grid.h"
#include "core/losses.h"
#include "core/vent.h"

namespace {

TEST(Losses, QBSLeavesOutTheVentTermOnlyWhenAsked) {
  EXPECT_NEAR(core::ComputeQBS(28.0, 14.0, 28.0, true), 7.0, 1e-12);
  EXPECT_NEAR(core::ComputeQBS(28.0, 14.0, 28.0, false), 28.0 / 3.0, 1e-12);
  const double lossless = core::ComputeQBS(core::kLossless, core::kLossless, core::kLossless, true);
  EXPECT_TRUE(core::QBSIsInfinite(lossless));
  EXPECT_FALSE(core::QBSIsInfinite(core::ComputeQBS(core::kLossless, core::kLossless, 28.0, true)));
  EXPECT_EQ(core::StoreLossQ(0.0), 0.1);
  EXPECT_EQ(core::StoreLossQ(123456.0), core::kLossless);
  EXPECT_TRUE(core::LossIsInfinite(core::StoreLossQ(1e9)));
  EXPECT_TRUE(std::isnan(core::StoreLossQ(std::nan(""))));
}

TEST(Vent, LengthOfTheWorkedExampleAndTheWarningEdge) {
  EXPECT_NEAR(core::VentLength(40.0, 7.62 / 2, 20.01, 343.91), 37.0999, 5e-4);
  EXPECT_TRUE(core::VentTooShort(0.01));
  EXPECT_FALSE(core::VentTooShort(0.0100001));
}

TEST(Grid, SixtyFivePointsFromTenToExactlyFourHundred) {
  const core::GridArray& f = core::FrequencyGrid();
  ASSERT_EQ(f.size(), 65u);
  EXPECT_EQ(f.front(), 10.0);
  EXPECT_EQ(f.back(), 400.0);
  EXPECT_NEAR(f[32], 10.0 * std::sqrt(40.0), 1e-9);
}

}  // namespace
