// The subcommands' option parser: a repeated option keeps each value in
// order, an option given twice otherwise keeps its last, and the words that
// are not options are taken up to the number the subcommand names.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "batch/args.h"

namespace {

// clang-format off
constexpr std::array<batch::ArgSpec, 3> kOptions{{
    {"set", batch::ArgKind::Text, 0, 0, "", "a value", "S.NAME=VALUE", true},
    {"output", batch::ArgKind::Text, 0, 0, "", "a file"},
    {"points", batch::ArgKind::Integer, 2, 100, "", "a count", "N"},
}};
// clang-format on

TEST(BatchArgs, RepeatedOptionsAndWords) {
  struct Case {
    const char* name;
    std::vector<std::string_view> argv;
    size_t words;
    std::string error;  // empty: parsed
    std::vector<std::string> sets = {};
    std::vector<std::string> taken = {};
    std::string output = "";
  };
  const Case cases[] = {
      {"each value of a repeated option in order",
       {"--set=A.VB=50", "--set", "B.fS=30", "--set=A.VB=60"},
       0,
       "",
       {"A.VB=50", "B.fS=30", "A.VB=60"}},
      {"another option twice keeps its last", {"--output=a", "--output", "b"}, 0, "", {}, {}, "b"},
      {"a word taken", {"in.ses", "--output=x"}, 1, "", {}, {"in.ses"}, "x"},
      {"a word after the options", {"--output=x", "in.ses"}, 1, "", {}, {"in.ses"}, "x"},
      {"a word after --", {"--output=x", "--", "--odd"}, 1, "", {}, {"--odd"}, "x"},
      {"a word too many", {"a", "b"}, 1, "unexpected argument 'b'"},
      {"no word where none is taken", {"a"}, 0, "unexpected argument 'a'"},
      {"a repeated option checked each time",
       {"--points=5", "--set="},
       0,
       "--set accepts a file name, not ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const batch::ParseResult r = batch::ParseArgs(c.argv, kOptions, c.words);
    EXPECT_EQ(r.error, c.error);
    if (!c.error.empty()) {
      EXPECT_FALSE(r.args);
      continue;
    }
    ASSERT_TRUE(r.args);
    EXPECT_EQ(r.args->All("set"), c.sets);
    EXPECT_EQ(r.args->Words(), c.taken);
    EXPECT_EQ(r.args->Text("output"), c.output);
    EXPECT_TRUE(r.args->All("output").empty());  // not a repeated option
  }
}

}  // namespace
