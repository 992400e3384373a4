// Responses of the networks as built, by circuit analysis.
#include "pellanor/response.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellanor {
namespace {

CrossoverSetup MakeSetup(uint8_t ways, int n, uint8_t polarity, uint8_t bp = kTrnsR) {
  CrossoverSetup s = ways == kThreeWay ? kThreeWayDefaults : kTwoWayDefaults;
  s.Order = static_cast<uint8_t>(n - 1);
  s.Polarity = polarity;
  s.BpType = bp;
  return s;
}

ResponseSet Responses(const CrossoverSetup& s, double lower) {
  return ComputeResponses(s, DesignNetwork(s), lower);
}

TEST(Responses, TableGridPoints) {
  const std::vector<double> f = FrequencyGrid(20, kResponsePoints);
  ASSERT_EQ(f.size(), 65u);
  EXPECT_NEAR(f[0], 20.0, 5e-5);
  EXPECT_NEAR(f[1], 22.2795, 5e-5);
  EXPECT_NEAR(f[2], 24.8188, 5e-5);
  EXPECT_NEAR(f[32], 632.4555, 5e-5);
  EXPECT_NEAR(f[64], 20000.0, 5e-5);
  const std::vector<double> g = FrequencyGrid(10, kResponsePoints);
  EXPECT_EQ(g[0], 10.0);
  EXPECT_NEAR(g[64], 20000.0, 1e-6);
}

TEST(Responses, DefaultTwoWaySumsFlatIntoEightOhms) {
  const CrossoverSetup s = kTwoWayDefaults;
  for (double lower : {10.0, 20.0}) {
    const ResponseSet r = Responses(s, lower);
    ASSERT_EQ(r.value.size(), 65u);
    for (const auto& q : r.value) {
      EXPECT_NEAR(q[kCombinedMag], 0.0, 1e-9);
      EXPECT_NEAR(q[kCombinedPhase], 0.0, 1e-9);
      EXPECT_NEAR(q[kCombinedPower], 0.0, 1e-9);
      EXPECT_NEAR(q[kInputImpedance], 8.0, 1e-9);
      EXPECT_EQ(q[kBandMag], 0.0);
      EXPECT_EQ(q[kBandPhase], 0.0);
    }
  }
  const ResponseSet r = Responses(s, 20);
  EXPECT_NEAR(r.value[0][kLowMag], -0.0004, 5e-5);
  EXPECT_NEAR(r.value[0][kLowPhase], -0.5729, 5e-5);
  EXPECT_NEAR(r.value[0][kHighMag], -40.0004, 5e-5);
  EXPECT_NEAR(r.value[0][kHighPhase], 89.4271, 5e-5);
  EXPECT_NEAR(r.value[64][kLowMag], -20.0432, 5e-5);
}

TEST(Responses, ThirdOrderTwoWayPolarities) {
  const ResponseSet rev = Responses(MakeSetup(kTwoWay, 3, kReverse), 20);
  const ResponseSet obs = Responses(MakeSetup(kTwoWay, 3, kObserve), 20);
  for (const auto& q : rev.value) {
    EXPECT_NEAR(q[kCombinedMag], 0.0, 1e-9);
    EXPECT_NEAR(q[kInputImpedance], 8.0, 1e-9);
  }
  EXPECT_NEAR(rev.value[0][kCombinedPhase], -1.146, 5e-4);
  EXPECT_NEAR(obs.value[0][kCombinedPhase], -1.146, 5e-4);
  // Reversing the tweeter shows in the fourth decimal already at 20 Hz.
  EXPECT_GT(std::fabs(rev.value[0][kCombinedPhase] - obs.value[0][kCombinedPhase]), 5e-5);
  // ... and flips the high-pass phase by half a turn.
  const double d = std::fabs(rev.value[10][kHighPhase] - obs.value[10][kHighPhase]);
  EXPECT_NEAR(d, 180.0, 1e-9);
}

TEST(Responses, ThreeWaySecondOrderTrnsR) {
  const ResponseSet r = Responses(MakeSetup(kThreeWay, 2, kReverse), 20);
  for (const auto& q : r.value) EXPECT_NEAR(q[kCombinedMag], 0.0, 1e-9);
  const auto& mid = r.value[32];
  EXPECT_NEAR(std::fabs(mid[kCombinedPhase]), 180.0, 1e-6);
  EXPECT_NEAR(mid[kCombinedPower], -1.295, 5e-4);
  EXPECT_NEAR(mid[kInputImpedance], 9.213, 5e-4);
  // The midrange carries the band: its level at f0 matches the required
  // response (g = -1.035 at k = 10) rather than the network's excess.
  EXPECT_GT(mid[kBandMag], r.value[0][kBandMag] + 20);
}

// Every three-way All-pass design whose band-pass section trims its excess
// gain with Ra sums flat; the untrimmed ones are off by their gain figure.
TEST(Responses, ThreeWayAllPassSumsFlatWhenTrimmed) {
  struct Row {
    int n;
    uint8_t polarity, bp;
    bool flat;
  };
  const Row rows[] = {
      {1, kObserve, kTrnsR, true},  {1, kObserve, kCscDR, true}, {2, kReverse, kCscDR, true},
      {4, kObserve, kTrnsR, true},  {4, kObserve, kCscDR, true}, {2, kReverse, kTrns, false},
      {1, kReverse, kTrnsR, false},
  };
  for (const Row& row : rows) {
    const ResponseSet r = Responses(MakeSetup(kThreeWay, row.n, row.polarity, row.bp), 10);
    double worst = 0;
    for (const auto& q : r.value) worst = std::fmax(worst, std::fabs(q[kCombinedMag]));
    if (row.flat) {
      EXPECT_LT(worst, 1e-6) << row.n << " " << int(row.bp);
    } else {
      EXPECT_GT(worst, 0.1) << row.n << " " << int(row.bp);
    }
  }
}

}  // namespace
}  // namespace pellanor
