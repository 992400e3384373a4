/*
 * Holds the fixed option specs of a sweep and rewrites the field options a user typed into one
 * spelling. SweepOptionTable's constructor places the two spec lists before and after the field
 * options it builds, and lower-cases the export names with LowerCase. Normalised lower-cases each
 * typed name the same way and looks it up in the finished field list. Words that match no field
 * pass through as typed.
 */
#include "box/sweep_options.h"

#include <array>

#include "box/library_option.h"
#include "box/systems_input.h"

namespace box {

namespace {

using batch::ArgKind;

// clang-format off
constexpr std::array<batch::ArgSpec, 6> kSourceOptions{{
    {"session", ArgKind::Text, 0, 0, "", "session file to read (default: the program's, in the current folder)"},
    kDesignOption,
    kSetOption,
    {"system", ArgKind::Letters, 0, 0, "ABCD", "the system the designs start from (default A)", "LETTER"},
    {"driver", ArgKind::Text, 0, 0, "", "a driver of the library by its ID in place of the system's (the driver options change it further)", "ID"},
    kDriversOption,
}};

// The size is written out by hand: an extra entry fails to compile, while too large a size leaves
// blank specs at the end. SweepOptionTable's constructor finds the entry "by" through its name and
// fills its empty choices with the program's column names, so the two must stay in step.
constexpr std::array<batch::ArgSpec, 19> kCommonOptions{{
    {"watts", ArgKind::Number, 0.1, 9999.9, "", "drive for the air speeds and excursions, at most PE (default PE)", "W"},
    {"spl-at", ArgKind::Number, 1, 100000, "", "frequency of the maximum SPL (default 40)", "HZ"},
    {"format", ArgKind::Choice, 0, 0, "csv|json", "output format (default csv)", "FORMAT"},
    {"top", ArgKind::Integer, 1, 1000000, "", "only the best N designs, best first", "N"},
    {"by", ArgKind::Word, 0, 0, "", "the column --top ranks by (default f3)", "KEY"},
    {"pareto", ArgKind::Word, 0, 0, "two column names, KEY,KEY", "only the designs no other beats on both columns, in order of the first", "KEY,KEY"},
    {"max-dip", ArgKind::Number, 0, 1e9, "", "only designs whose dip below 0 dB is at most DB", "DB"},
    {"max-peak", ArgKind::Number, 0, 1e9, "", "only designs whose peak above 0 dB is at most DB", "DB"},
    {"max-air-speed", ArgKind::Number, 0, 1e9, "", "only designs whose vent or line air speeds are at most PERCENT at the drive", "PERCENT"},
    {"max-excursion", ArgKind::Number, 0, 1e9, "", "only designs whose peak cone excursion is at most MM at the drive", "MM"},
    {"max-volume", ArgKind::Number, 0, 1e9, "", "only designs whose total volume is at most L litres", "L"},
    {"where", ArgKind::Word, 0, 0, "KEY<VALUE, KEY>VALUE, KEY<=VALUE or KEY>=VALUE, several separated by commas", "only designs whose columns meet every condition", "CONDITIONS"},
    {"keep-all", ArgKind::Flag, 0, 0, "", "keep the designs that fail a condition, with a note"},
    {"curves", ArgKind::Integer, 1, 1000, "", "the export's curves of the first N rows after the table (JSON), or into --curves-dir (CSV)", "N"},
    {"curves-dir", ArgKind::Text, 0, 0, "", "folder for a CSV of curves per design (row-1.csv, ...)", "DIR"},
    {"part", ArgKind::Word, 0, 0, "K/N with 1 <= K <= N", "evaluate only the K-th of N equal parts of the combinations", "K/N"},
    {"merge", ArgKind::Flag, 0, 0, "", "put the outputs of the parts together: --merge FILES... (no other option)"},
    {"jobs", ArgKind::Integer, 1, 1024, "", "threads (default: the number of cores)", "N"},
    {"exact", ArgKind::Flag, 0, 0, "", "every row from the exact model, without the faster evaluation"},
}};
// clang-format on

}  // namespace

// The span views an array of static storage, so it stays valid for the whole run.
std::span<const batch::ArgSpec> SweepSourceOptions() {
  return kSourceOptions;
}

std::span<const batch::ArgSpec> SweepCommonOptions() {
  return kCommonOptions;
}

// Only A to Z change, whatever the locale; every other byte, such as those of UTF-8 text, is kept.
std::string LowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> SweepOptionTable::Normalised(
    std::span<const std::string_view> argv) const {
  std::vector<std::string> out;
  bool ended = false;
  for (const std::string_view a : argv) {
    std::string word(a);
    // A lone -- ends the options: it and every later word are copied as they are, even one like
    // --VB.
    if (a == "--") ended = true;
    if (!ended && a.starts_with("--") && a.size() > 2) {
      // For --VB=10:20:5, eq is 4, so the name is the two characters VB and "=10:20:5" is carried
      // over untouched.
      const size_t eq = a.find('=');
      const std::string_view name = a.substr(2, eq == std::string_view::npos ? a.npos : eq - 2);
      const std::string lower = LowerCase(name);
      for (const FieldOption& f : fields_) {
        // Only the typed name is lower-cased here, so an option name a program supplies must
        // itself be lower case to match.
        if (lower == f.option || lower == f.exportName) {
          word = "--" + std::string(f.option) +
                 (eq == std::string_view::npos ? "" : std::string(a.substr(eq)));
          break;
        }
      }
    }
    // One word goes out for each word in, in order, so a value given as a separate word still
    // follows its option.
    out.push_back(std::move(word));
  }
  return out;
}

}  // namespace box
