// The order of a sweep's rows: combination order whatever the number of
// threads (the same bytes), and with --top the best N by the key, best
// first, rows without a value of the key last and equal keys in combination
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"
#include "tests/vortamen/sweep_harness.h"

namespace vortamen_test {
namespace {

class SweepOrder : public ::testing::Test {
 protected:
  std::vector<std::string> With(std::vector<std::string> args) const {
    args.push_back(BuiltInSession(dir_.Path()));
    return args;
  }
  testing_support::TempDir dir_;
};

TEST_F(SweepOrder, ThreadsDoNotChangeTheBytes) {
  // More than one block of rows per thread, with designs that are not boxes
  // (VB 0, short vents) among them.
  const std::vector<std::vector<std::string>> sweeps{
      {"--type=vented", "--vb=0:60:0.5", "--fb=20:80:1"},
      {"--type=pr", "--vb=0:60:2", "--fp=15:30:1", "--vp=10:60:5", "--format=json"},
      {"--type=vented", "--vb=0:60:0.5", "--fb=20:80:1", "--top=50", "--by=vent-speed"},
  };
  for (const auto& s : sweeps) {
    SCOPED_TRACE(s[1]);
    std::vector<std::string> one = s;
    one.push_back("--jobs=1");
    const SweepResult a = Sweep(With(one));
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_GT(a.out.size(), 1000u);
    // Three and four jobs, and the default of one a core.
    for (const char* jobs : {"--jobs=3", "--jobs=4", ""}) {
      std::vector<std::string> more = s;
      if (*jobs != '\0') more.push_back(jobs);
      const SweepResult b = Sweep(With(more));
      EXPECT_TRUE(a.out == b.out) << "the texts differ with " << jobs;
    }
  }
}

TEST_F(SweepOrder, RowsComeInCombinationOrder) {
  const SweepResult r = Sweep(With({"--type=pr", "--vb=10:20:10", "--fp=20:30:10", "--vp=5:15:5"}));
  const auto rows = SweepCsv(r.out);
  ASSERT_EQ(rows.size(), 12u);
  size_t i = 0;
  for (double vb : {10.0, 20.0})
    for (double fp : {20.0, 30.0})
      for (double vp : {5.0, 10.0, 15.0}) {
        EXPECT_EQ(Field(rows[i], "VB (l)"), vb);
        EXPECT_EQ(Field(rows[i], "fP (Hz)"), fp);
        EXPECT_EQ(Field(rows[i], "VP (l)"), vp);
        ++i;
      }
}

// Each key: --top=N gives the first N rows of the whole sweep sorted by the
// key (a stable sort, so equal keys stay in combination order; NaN last).
TEST_F(SweepOrder, TopIsTheBestByTheKey) {
  struct Key {
    const char* by;
    const char* column;
    bool larger;  // larger is better
  };
  const Key keys[] = {
      {"f3", "usable f3 (Hz)", false},
      {"ripple", "ripple (dB)", false},
      {"volume", "VB (l)", false},
      {"vent-speed", "vent air speed (%c)", false},
      {"max-spl", "max SPL at 40 Hz (dB)", true},
  };
  const std::vector<std::string> sweep{"--type=vented", "--vb=0:80:5", "--fb=20:60:2.5",
                                       "--vent-diameter=5"};
  const SweepResult all = Sweep(With(sweep));
  auto rows = SweepCsv(all.out);
  ASSERT_EQ(rows.size(), 17u * 17u);
  for (const Key& k : keys) {
    SCOPED_TRACE(k.by);
    auto expected = rows;
    auto key = [&](const SweepCsvRow& r) {
      const double v = r.at("note").empty() ? Field(r, k.column) : NAN;
      return k.larger ? -v : v;
    };
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const SweepCsvRow& a, const SweepCsvRow& b) {
                       const double x = key(a), y = key(b);
                       if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
                       return x < y;
                     });
    for (int n : {1, 7, 300}) {
      SCOPED_TRACE(n);
      std::vector<std::string> args = sweep;
      args.push_back("--top=" + std::to_string(n));
      args.push_back(std::string("--by=") + k.by);
      const SweepResult r = Sweep(With(args));
      ASSERT_EQ(r.status, 0) << r.err;
      const auto top = SweepCsv(r.out);
      ASSERT_EQ(top.size(), std::min<size_t>(static_cast<size_t>(n), rows.size()));
      for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i], expected[i]) << "rank " << i;
    }
  }
  // Equal keys: the volume key ties the tunings of each VB, which stay in
  // combination order.
  const SweepResult r = Sweep(With({"--type=vented", "--vb=10:20:10", "--fb=20:40:10", "--top=6",
                                    "--by=volume", "--format=json"}));
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["rows"].size(), 6u);
  EXPECT_EQ(j["top"], 6);
  EXPECT_EQ(j["by"], "volume");
  const double fb[] = {20, 30, 40, 20, 30, 40};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(j["rows"][i]["fB"], fb[i]);
}

}  // namespace
}  // namespace vortamen_test
