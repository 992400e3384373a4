// The one form of an option table, for the programs' own command line and
// for every subcommand's: each option with the value it takes and what that
// value may be, from which the parser (platform/option_parser.h), its error
// lines and the --help rows (platform/option_help.h) all come; and the
// numbers and ranges of numbers such values are read as.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole text as a double, '.' the decimal point whatever the locale and
// a leading '+' allowed; empty when it is not one number.
std::optional<double> ReadNumber(std::string_view text);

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
  Word,       // any non-empty text, which its user checks; `choices` says its form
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
  // The test of a value, in place of the kind's (nullptr: the kind's).
  bool (*accepts)(std::string_view value) = nullptr;
  // What the value names, when a refused one is said to be an unknown one
  // ("adapter": "unknown adapter 'xga', expected ..."); empty: "--NAME
  // accepts ..., not 'xga'".
  std::string_view refusedAs = {};
  std::string_view shortName = {};  // "-h", or empty
  bool ends = false;                // the parsing ends with it (--help, --version)
};

// -h and --help.
inline constexpr ArgSpec kHelpOption{
    "help", ArgKind::Flag, 0, 0, "", "show this help and exit", "", false, nullptr, "", "-h", true};

// What an option accepts, as the error lines and --help say it.
std::string Accepts(const ArgSpec& def);

// The name --help gives an option's value ("FILE").
std::string ValueName(const ArgSpec& def);

// The value as the option keeps it (letters in upper case), or empty when
// `text` is not one the option accepts.
std::optional<std::string> CheckValue(const ArgSpec& def, std::string_view text);

}  // namespace platform
