// The options of a program's subcommands (export, plot): one table of the
// options a subcommand takes, each with what it accepts, and one parser with
// one set of error rules. Every error is one line naming the option and what
// it accepts; the caller prints it and exits with status 2.
#pragma once
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

enum class ArgKind {
  Number,     // a finite real number in [min, max]
  Integer,    // a whole number in [min, max]
  Choice,     // one of the '|'-separated words of `choices`
  Letters,    // one or more distinct letters from `choices`, upper or lower case
  Range,      // FROM:TO:STEP (or one value) of finite reals in [min, max]
  Text,       // any non-empty text (a file name)
  Flag,       // no value
  Between,    // a finite real number above min and below max (both excluded)
  Key,        // one character, which the subcommand checks against what it has
  FromBelow,  // a finite real number from min (included) to below max (excluded)
  Word,       // any non-empty text, which the subcommand checks; `choices` says its form
};

struct ArgSpec {
  std::string_view name;  // without the leading "--"
  ArgKind kind = ArgKind::Text;
  double min = 0.0, max = 0.0;
  std::string_view choices;
  std::string_view help;  // one line for --help
  // The value's name in --help ("KEY"); empty: FILE for a text, NUMBER for a
  // number, WORD for a choice, LETTERS for letters.
  std::string_view valueName = {};
  // Given any number of times, each value kept in order (Args::All); an
  // option that is not keeps its last value.
  bool repeated = false;
};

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
  std::optional<Args> args;  // empty on an error or --help
  bool help = false;         // --help was given
  std::string error;         // the one line, without the program name
};

// Parses the arguments after the subcommand's name: "--name=VALUE" or
// "--name VALUE" (a next word that begins with "--" is not taken as a value),
// "--name" for a flag, "-h" or "--help" for the help; "--" ends the options.
// An option given twice keeps the last value (a repeated one keeps each).
// Up to `words` words that are not options (before or after "--") are kept
// (Args::Words); any other is refused.
ParseResult ParseArgs(std::span<const std::string_view> argv, std::span<const ArgSpec> table,
                      size_t words = 0);

// The name --help gives an option's value ("FILE").
std::string ValueName(const ArgSpec& def);

// A range option's values: FROM, FROM + STEP, ... up to TO (TO itself when
// it lies on a step, to within a billionth of the step); one value when
// FROM is TO. `count` is the number of values. Written in decimals, the
// values are the decimal numbers they name (10:11:0.1 gives 10.3, not
// 10.300000000000001): each is counted in units of the last decimal place
// of FROM and STEP.
struct Range {
  double from = 0.0, to = 0.0, step = 0.0;
  size_t count = 0;
  int decimals = -1;  // the decimal places of FROM and STEP, -1 when not counted in units
  // With decimals: 10^decimals, and FROM and STEP in units of the last place.
  double unit = 1.0, fromUnits = 0.0, stepUnits = 0.0;
  double At(size_t i) const;
};
inline constexpr size_t kMaxRangeValues = 10'000'000;
// The range of a text the option accepted (or any FROM:TO:STEP text);
// empty when it is not one.
std::optional<Range> ReadRange(std::string_view text);

// What an option accepts, as the error lines and --help say it.
std::string Accepts(const ArgSpec& def);

// The usage text of a subcommand: `usage` then each option with its help.
std::string HelpText(std::string_view usage, std::string_view summary,
                     std::span<const ArgSpec> table);

// Writes a subcommand's error line (`prefix` then `line`, with any control
// character of a quoted argument shown as '?') and returns `status`.
int Fail(std::ostream& err, std::string_view prefix, const std::string& line, int status);

// A number as text that reads back to the same double, with '.' as the
// decimal point whatever the locale.
std::string FormatNumber(double v);

}  // namespace batch
