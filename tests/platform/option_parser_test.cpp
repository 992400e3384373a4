// The option parser of the programs and the subcommands: a repeated option
// keeps each value in order, an option given twice otherwise keeps its last,
// the words that are not options are taken up to the number the caller
// names, and the two spellings differ where their syntax says.
#include "platform/option_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// clang-format off
constexpr std::array<platform::ArgSpec, 3> kParserOptions{{
    {"set", platform::ArgKind::Text, 0, 0, "", "a value", "S.NAME=VALUE", true},
    {"output", platform::ArgKind::Text, 0, 0, "", "a file"},
    {"points", platform::ArgKind::Integer, 2, 100, "", "a count", "N"},
}};
// clang-format on

TEST(OptionParser, RepeatedOptionsAndWords) {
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
    const platform::ParseResult r = platform::ParseArgs(c.argv, kParserOptions, c.words);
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

// The same words under the subcommands' spelling and the programs': the
// value in the next word, an empty value, a word of one dash, and -h and
// --help, which the programs' table lists and the subcommands' need not.
TEST(OptionParser, TheTwoSpellings) {
  const std::array<platform::ArgSpec, 4> programTable{
      {kParserOptions[1],
       kParserOptions[2],
       platform::kHelpOption,
       {"version", platform::ArgKind::Flag, 0, 0, "", "the version", "", false, nullptr, "", "",
        true}}};
  const platform::OptionSyntax program{.emptyIsMissing = true, .dashOptions = true};
  struct Case {
    const char* name;
    std::vector<std::string_view> argv;
    std::string subcommand, program;  // the error, "help", "version" or the --output given
  };
  const Case cases[] = {
      {"value in the next word", {"--output", "a"}, "a", "--output needs a value: a file name"},
      {"empty value",
       {"--output="},
       "--output accepts a file name, not ''",
       "--output needs a value: a file name"},
      {"a word of one dash", {"-x"}, "unexpected argument '-x'", "unknown option '-x'"},
      {"-h", {"-h"}, "help", "help"},
      {"-h with a value", {"-h=1"}, "unexpected argument '-h=1'", "--help takes no value"},
      {"--help with a value", {"--help=1"}, "unknown option '--help=1'", "--help takes no value"},
      {"--help after an option", {"--output=a", "--help", "--bogus"}, "help", "help"},
      {"a mistake before --help",
       {"--points=1", "--help"},
       "--points accepts a whole number from 2 to 100, not '1'",
       "--points accepts a whole number from 2 to 100, not '1'"},
      {"--version", {"--version"}, "unknown option '--version'", "version"},
      {"--help after --",
       {"--", "--help"},
       "unexpected argument '--help'",
       "unexpected argument '--help'"},
  };
  const auto outcome = [](const platform::ParseResult& r) {
    if (!r.error.empty()) return r.error;
    if (!r.ended.empty()) return std::string(r.ended);
    return r.args->Text("output");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::ParseResult sub = platform::ParseArgs(c.argv, kParserOptions);
    EXPECT_EQ(outcome(sub), c.subcommand);
    EXPECT_EQ(sub.help, c.subcommand == "help");
    const platform::ParseResult prog = platform::ParseArgs(c.argv, programTable, 0, program);
    EXPECT_EQ(outcome(prog), c.program);
    EXPECT_EQ(prog.help, c.program == "help");
  }
}

// A refused value of an option that names what it refuses, and a value an
// option's own test refuses.
bool EvenDigit(std::string_view v) {
  return !v.empty() && (v.back() - '0') % 2 == 0;
}
TEST(OptionParser, ValuesRefused) {
  const std::array<platform::ArgSpec, 2> table{{
      {"adapter", platform::ArgKind::Word, 0, 0, "cga|ega", "", "KIND", false,
       [](std::string_view v) { return v == "cga" || v == "ega"; }, "adapter"},
      {"count", platform::ArgKind::Word, 0, 0, "an even digit", "", "N", false, EvenDigit},
  }};
  struct Case {
    std::string_view word;
    std::string error;
  };
  const Case cases[] = {
      {"--adapter=xga", "unknown adapter 'xga', expected cga|ega"}, {"--adapter=ega", ""},
      {"--count=3", "--count accepts an even digit, not '3'"},      {"--count=4", ""},
      {"--count", "--count needs a value: an even digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::vector<std::string_view> argv{c.word};
    EXPECT_EQ(platform::ParseArgs(argv, table).error, c.error);
  }
}

}  // namespace
