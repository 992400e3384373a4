// The order of a sweep's best rows: by a key (rows without a value of it
// last, a design that is not a box or fails a condition as one without,
// equal keys in combination order, larger-is-better keys the other way), and
// the front of two keys against a brute-force comparison of every pair.
#include "box/sweep_rank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using box::SweepKey;
using box::SweepRow;

SweepRow Row(uint64_t index, double a, double b = 0.0) {
  SweepRow r;
  r.index = index;
  r.values[0] = a;
  r.values[1] = b;
  return r;
}

TEST(SweepRanking, NoValueComesLast) {
  SweepRow a = Row(2, 30.0), b = Row(1, NAN), c = Row(0, 30.0);
  c.note = "VB is 0";
  const SweepKey f3{0, false};
  EXPECT_TRUE(box::RanksBefore(a, b, f3));
  EXPECT_FALSE(box::RanksBefore(b, a, f3));
  EXPECT_TRUE(box::RanksBefore(a, c, f3));  // not a box: as if without a key
  EXPECT_TRUE(box::RanksBefore(c, b, f3));  // both without: combination order
  SweepRow failing = Row(0, 10.0);
  failing.failed = 1;
  EXPECT_TRUE(box::RanksBefore(a, failing, f3));  // fails a condition: as if without a key
  SweepRow infinite = Row(0, INFINITY);
  EXPECT_TRUE(box::RanksBefore(a, infinite, f3));  // written as none, ranked as none
  const SweepKey maxSpl{1, true};
  a.values[1] = 100.0;
  b.values[1] = 101.0;
  EXPECT_TRUE(box::RanksBefore(b, a, maxSpl));
  b.values[1] = 100.0;
  EXPECT_TRUE(box::RanksBefore(b, a, maxSpl));  // equal: the earlier combination
}

TEST(SweepRanking, BestAreTheFirstOfTheSortedRows) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> value(0, 20);  // many equal keys
  std::vector<SweepRow> rows;
  for (uint64_t i = 0; i < 500; ++i) {
    const int v = value(random);
    rows.push_back(Row(i, v == 0 ? NAN : static_cast<double>(v)));
    if (v == 1) rows.back().note = "VB is 0";
  }
  for (bool larger : {false, true}) {
    SCOPED_TRACE(larger);
    const SweepKey key{0, larger};
    std::vector<SweepRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SweepRow& x, const SweepRow& y) {
      return box::RanksBefore(x, y, key);
    });
    for (uint64_t top : {1u, 17u, 499u, 500u, 900u}) {
      std::vector<SweepRow> best = rows;
      box::KeepBest(best, top, key);
      box::SortBest(best, key);
      ASSERT_EQ(best.size(), std::min<size_t>(top, rows.size()));
      for (size_t i = 0; i < best.size(); ++i) EXPECT_EQ(best[i].index, sorted[i].index) << i;
    }
  }
}

// A row is on the front when it has both values and no row with both is as
// good on each and better on one; the front comes in order of a, then b,
// then combination.
TEST(SweepRanking, ParetoFrontAgainstEveryPair) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> value(0, 12);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<SweepRow> rows;
    for (uint64_t i = 0; i < 200; ++i) {
      const int a = value(random), b = value(random);
      rows.push_back(Row(i, a == 0 ? NAN : static_cast<double>(a), b == 0 ? NAN : b * 1.5));
      if (a == 1 && b > 6) rows.back().note = "VB is 0";
      if (a == 2 && b > 6) rows.back().failed = 2;
    }
    for (bool largerA : {false, true}) {
      for (bool largerB : {false, true}) {
        const SweepKey ka{0, largerA}, kb{1, largerB};
        auto better = [](double x, double y, bool larger) { return larger ? x > y : x < y; };
        auto ranked = [](const SweepRow& r) {
          return r.note.empty() && r.failed == 0 && !std::isnan(r.values[0]) &&
                 !std::isnan(r.values[1]);
        };
        std::vector<SweepRow> expected;
        for (const SweepRow& r : rows) {
          if (!ranked(r)) continue;
          bool beaten = false;
          for (const SweepRow& o : rows) {
            if (!ranked(o)) continue;
            const bool asGood = !better(r.values[0], o.values[0], largerA) &&
                                !better(r.values[1], o.values[1], largerB);
            const bool betterOnOne = better(o.values[0], r.values[0], largerA) ||
                                     better(o.values[1], r.values[1], largerB);
            beaten = beaten || (asGood && betterOnOne);
          }
          if (!beaten) expected.push_back(r);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const SweepRow& x, const SweepRow& y) {
                           if (x.values[0] != y.values[0])
                             return better(x.values[0], y.values[0], largerA);
                           return better(x.values[1], y.values[1], largerB);
                         });
        const std::vector<SweepRow> front = box::ParetoFront(rows, ka, kb);
        ASSERT_EQ(front.size(), expected.size());
        for (size_t i = 0; i < front.size(); ++i) EXPECT_EQ(front[i].index, expected[i].index) << i;
      }
    }
  }
}

}  // namespace
