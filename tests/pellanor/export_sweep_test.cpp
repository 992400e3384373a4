// Every kind of design the options can describe, at ordinary and extreme
// crossover points and loads: the export either writes a design whose every
// value and response is a number, or refuses it with one of its reasons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/pellanor/export_harness.h"

namespace pellanor_test {
namespace {

// The reasons a described design may be refused for.
bool KnownRefusal(const std::string& err) {
  // Matches at position 0 only, so the text after each prefix may vary, while a message that
  // merely contains one of them further on is not accepted.
  for (const char* reason :
       {"pellanor export: --fl and --fh: This alignment cannot be built",
        "pellanor export: --reverse is not accepted with --order=4",
        "pellanor export: --order accepts 2 or 4 with --type=compromise",
        "pellanor export: --type accepts allpass|butterworth in a three-way design"})
    if (err.rfind(reason, 0) == 0) return true;
  return false;
}

// j must hold both keys, because operator[] on a const json does not add a missing one. JSON has
// no NaN or infinity, so a result that is not finite cannot arrive as a number and fails
// is_number.
void ExpectAllNumbers(const nlohmann::json& j) {
  size_t values = 0;
  for (const auto& [section, entries] : j["values"].items())
    for (const auto& [name, v] : entries.items()) {
      EXPECT_TRUE(v["value"].is_number()) << section << " " << name;
      ++values;
    }
  // Without a lower bound an empty values object would pass, since the loops would have nothing to
  // check.
  EXPECT_GE(values, 2u);
  for (const auto& [name, curve] : j["responses"].items()) {
    // A failed ASSERT leaves this function only; the sweep goes on with the next design.
    ASSERT_EQ(curve["values"].size(), 65u);
    for (const nlohmann::json& v : curve["values"]) EXPECT_TRUE(v.is_number()) << name;
  }
}

TEST(ExportSweep, EveryDesignIsNumbersOrRefusedForAReason) {
  const std::vector<std::vector<std::string>> twoWayPoints = {
      {"--fc=20.0001"}, {"--fc=2000"}, {"--fc=19999.999"}};
  const std::vector<std::vector<std::string>> threeWayPoints = {{"--fl=200", "--fh=2000"},
                                                                {"--fl=1000", "--fh=1100"},
                                                                {"--fl=5000", "--fh=5000.5"},
                                                                {"--fl=20.001", "--fh=19999.99"},
                                                                {"--fl=700", "--fh=2100"}};
  // An empty load keeps the default resistors; the other two put a ratio of 9999 between --rlow
  // and --rhigh, once in each direction.
  const std::vector<std::vector<std::string>> loads = {
      {}, {"--rlow=0.01", "--rhigh=99.99"}, {"--rlow=99.99", "--rhigh=0.01"}};
  int written = 0, refused = 0;
  for (const char* ways : {"2", "3"}) {
    const bool three = std::string(ways) == "3";
    for (const char* type : {"allpass", "butterworth", "compromise"})
      for (const char* order : {"1", "2", "3", "4"})
        for (bool reverse : {false, true})
          for (const char* topology : {"trnsR", "Trns", "cscDR", "Cscd"}) {
            // --topology is passed only with three ways, so a two-way design runs for one name;
            // the other three would repeat the same arguments.
            if (!three && std::string(topology) != "trnsR") continue;
            for (const auto& points : three ? threeWayPoints : twoWayPoints)
              for (const auto& load : loads) {
                std::vector<std::string> args{std::string("--ways=") + ways,
                                              std::string("--type=") + type,
                                              std::string("--order=") + order};
                if (reverse) args.push_back("--reverse");
                if (three) args.push_back(std::string("--topology=") + topology);
                if (three && !load.empty()) args.push_back("--rmid=0.5");
                args.insert(args.end(), points.begin(), points.end());
                args.insert(args.end(), load.begin(), load.end());
                SCOPED_TRACE(Joined(args));
                const SubcommandRun r = Export(args);
                if (r.status == 0) {
                  ++written;
                  ExpectAllNumbers(nlohmann::json::parse(r.out));
                } else {
                  ++refused;
                  EXPECT_EQ(r.status, 2);
                  EXPECT_TRUE(KnownRefusal(r.err)) << r.err;
                }
              }
          }
  }
  // Two ways give 3 x 4 x 2 x 3 x 3 = 216 runs and three ways 3 x 4 x 2 x 4 x 5 x 3 = 1440, each
  // counted once. The bounds keep the sweep from passing when nearly all or nearly none are
  // refused.
  EXPECT_GT(written, 300);
  EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace pellanor_test
