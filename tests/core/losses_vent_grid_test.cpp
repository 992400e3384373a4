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
  // Each inner point is the one before times 40^(1/64), as the plots have
  // always computed them: the grid's points are the stored model bits.
  const double step = std::pow(40.0, 1.0 / 64.0);
  for (size_t k = 1; k + 1 < f.size(); ++k) EXPECT_EQ(f[k], f[k - 1] * step) << k;
}

TEST(Grid, LogGridStartsAndEndsExactlyAndHitsWholeDecades) {
  struct Case {
    const char* name;
    double from, to;
    size_t count;
    std::vector<std::pair<size_t, double>> exact;  // points that are exactly these
  };
  const Case cases[] = {
      {"three decades in 66 steps", 20, 20000, 67, {{22, 200}, {44, 2000}}},
      {"three decades in 64 steps: no inner decade", 20, 20000, 65, {}},
      {"two decades in two steps", 10, 1000, 3, {{1, 100}}},
      {"a decade in 1000 steps", 0.3, 3, 1001, {}},
      {"no whole decades", 12.3, 45678.9, 1000, {}},
      {"the graph grid of the crossovers", 10, 20000, 65, {}},
      {"two points", 1, 100000, 2, {}},
      {"a narrow range", 1000, 1000.001, 500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> f = core::LogGrid(c.from, c.to, c.count);
    ASSERT_EQ(f.size(), c.count);
    EXPECT_EQ(f.front(), c.from);
    EXPECT_EQ(f.back(), c.to);
    for (const auto& [k, value] : c.exact) EXPECT_EQ(f[k], value) << k;
    const double ratio = std::pow(c.to / c.from, 1.0 / static_cast<double>(c.count - 1));
    for (size_t k = 1; k < f.size(); ++k) {
      // Evenly spaced on the logarithmic scale, rising.
      EXPECT_GT(f[k], f[k - 1]) << k;
      EXPECT_NEAR(f[k] / f[k - 1], ratio, 1e-12 * ratio) << k;
    }
  }
  EXPECT_EQ(core::LogGrid(10, 400, 1), std::vector<double>{10});
  EXPECT_TRUE(core::LogGrid(10, 400, 0).empty());
}

}  // namespace
