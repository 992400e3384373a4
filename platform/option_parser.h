// The one option parser, for the programs' own command line and for every
// subcommand's, over a table of the one form (platform/option_table.h). The
// two command lines differ in a few rules of spelling, which OptionSyntax
// names; everything else (the lookup, the checks, the error lines) is the
// same. Every error is one line naming the option and what it accepts,
// without the program's name; the caller prints it and exits with status 2.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/option_table.h"

namespace platform {

// The options given, validated. Letters are kept in upper case.
class Args {
 public:
  bool Has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  std::string Text(std::string_view name, std::string_view fallback = "") const;
  double Number(std::string_view name, double fallback) const;
  // Every value of a repeated option, in the order given.
  std::vector<std::string> All(std::string_view name) const;
  // The words given that are not options, in order.
  const std::vector<std::string>& Words() const { return words_; }
  std::map<std::string, std::string, std::less<>>& Values() { return values_; }
  std::map<std::string, std::vector<std::string>, std::less<>>& Lists() { return lists_; }
  std::vector<std::string>& MutableWords() { return words_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, std::vector<std::string>, std::less<>> lists_;
  std::vector<std::string> words_;
};

struct ParseResult {
  std::optional<Args> args;  // empty on an error or when an option ended the parsing
  bool help = false;         // --help was given
  std::string_view ended;    // the option that ended the parsing ("help", "version"), or empty
  std::string error;         // the one line, without the program name
};

// How a command line spells its options. Both take "--name=VALUE", "--name"
// for a flag, "--" to end the options, and refuse an unknown option and a
// value for a flag.
struct OptionSyntax {
  // "--name VALUE" too: the next word is the value, unless it begins with
  // "--" (taken for a forgotten value rather than a file named so;
  // "--name=--x" still gives one).
  bool valueInNextWord = false;
  // "--name=" is the option without its value, not with an empty one.
  bool emptyIsMissing = false;
  // A word of one dash ("-x", "-h=1") is an option, named by its short name
  // up to any '='; otherwise it is a word.
  bool dashOptions = false;
  // "--help" and "-h", exactly so and before "--", ask for the help without
  // the table listing them.
  bool helpWords = false;
  // The line refusing a word that is not an option, before it is counted;
  // empty to take it (nullptr: every word is taken).
  std::function<std::string(std::string_view word)> wordProblem = nullptr;
};

// Parses `argv` (the words after the program's or subcommand's name) by
// `table`, spelled as `syntax` says. An option given twice keeps the last
// value (a repeated one keeps each). Up to `words` words that are not
// options (before or after "--") are kept (Args::Words); any other is
// refused. An option that `ends` stops the parsing there.
ParseResult ParseArgs(std::span<const std::string_view> argv, std::span<const ArgSpec> table,
                      size_t words, const OptionSyntax& syntax);

// The same, spelled as the subcommands spell options: a value in the next
// word too, and "--help" or "-h" for the help.
ParseResult ParseArgs(std::span<const std::string_view> argv, std::span<const ArgSpec> table,
                      size_t words = 0);

}  // namespace platform
