/*
 * Turns option texts into checked values, and option rows into the words that describe them.
 * CheckValue is the gate: it tests by the row's kind unless the row brings its own test, reading
 * numbers through ReadNumber and ranges through ReadRange, which itself builds on ReadNumber. It
 * returns the text to keep, not the number, so whoever needs the number has to read the text
 * again. Accepts and ValueName put the same kinds into words, so a new kind needs a case in all
 * three switches.
 */
#include "platform/option_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// The digits after the decimal point of a plain decimal number; -1 for a
// number with an exponent.
int DecimalPlaces(std::string_view text) {
  if (text.find_first_of("eEpPxX") != std::string_view::npos) return -1;
  const size_t point = text.find('.');
  // "0.25" has size 4 and its point at 1, so 4 - 1 - 1 = 2 places; "5." gives 0.
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// A limit as --help and the error lines say it: "100000", not "1e+05"; one
// too long for that in its shortest form ("1e+300").
std::string Limit(double v) {
  char buf[64];
  const auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // The fixed form of 1e300 needs 301 digits, so to_chars fails on the 64 bytes and the shortest
  // form is written over the same buffer.
  if (fixed.ec == std::errc()) return std::string(buf, fixed.ptr);
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::vector<std::string_view> Words(std::string_view choices) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // With <= rather than <, an empty text still gives one empty word, and a trailing bar an empty
  // last one. The words are views into `choices`.
  while (start <= choices.size()) {
    const size_t bar = choices.find('|', start);
    const size_t end = bar == std::string_view::npos ? choices.size() : bar;
    words.push_back(choices.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  double v = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars itself refuses a leading '+'.
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // The number must use up the whole text, so "12a" is refused, as is a value out of a double's
  // range. "inf" and "nan" do pass, which is why callers test isfinite.
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return v;
}

std::optional<Range> ReadRange(std::string_view text) {
  Range r;
  const size_t first = text.find(':');
  if (first == std::string_view::npos) {
    const auto v = ReadNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    // The step stays 0 and `decimals` -1, so At(0) gives the value itself.
    r.from = r.to = *v;
    r.count = 1;
    return r;
  }
  const size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto from = ReadNumber(text.substr(0, first));
  const auto to = ReadNumber(text.substr(first + 1, second - first - 1));
  // STEP is everything after the second colon: in "1:2:3:4" it is "3:4", which ReadNumber refuses.
  const auto step = ReadNumber(text.substr(second + 1));
  if (!from || !to || !step) return std::nullopt;
  if (!std::isfinite(*from) || !std::isfinite(*to) || !std::isfinite(*step)) return std::nullopt;
  if (*from > *to || !(*step > 0.0)) return std::nullopt;
  r.from = *from;
  r.to = *to;
  r.step = *step;
  // 0:0.3:0.1 divides to 2.9999999999999996; without the small addition, floor would give 2 and
  // lose the value 0.3. With it there are 3 steps and 4 values.
  const double steps = std::floor((*to - *from) / *step + 1e-9);
  // Tested before the cast, which is undefined for a double too large for size_t. Written as a
  // negation, it also refuses a NaN; an infinite quotient fails as well.
  if (!(steps < static_cast<double>(kMaxRangeValues))) return std::nullopt;
  r.count = static_cast<size_t>(steps) + 1;
  const int places =
      std::max(DecimalPlaces(text.substr(0, first)), DecimalPlaces(text.substr(second + 1)));
  // Units of the last place, while every value's count of them is exact.
  if (places >= 0 && places <= 9 &&
      std::max(std::fabs(*from), std::fabs(*to)) * std::pow(10.0, places) < 0x1p52) {
    // For 10:11:0.1 there is one place: unit 10, FROM 100 units and STEP 1 unit, so At(3) is 103 /
    // 10 = 10.3. Rounding clears the error of the product, as in 0.07 * 100 = 7.000000000000001.
    r.decimals = places;
    r.unit = std::pow(10.0, places);
    r.fromUnits = std::round(r.from * r.unit);
    r.stepUnits = std::round(r.step * r.unit);
  }
  return r;
}

double Range::At(size_t i) const {
  // Each value is worked out from `i` afresh, so errors don't add up from one to the next. The
  // caller keeps `i` below `count`; nothing checks it here.
  double v = from + static_cast<double>(i) * step;
  if (decimals >= 0) v = (fromUnits + static_cast<double>(i) * stepUnits) / unit;
  // The last value stops at TO rather than a rounding beyond it.
  return v > to ? to : v;
}

std::optional<std::string> CheckValue(const ArgSpec& def, std::string_view text) {
  if (def.accepts != nullptr) {
    // The row's own test replaces the limits and choices below, but a flag refuses a value even
    // so.
    if (def.kind == ArgKind::Flag || !def.accepts(text)) return std::nullopt;
    return std::string(text);
  }
  switch (def.kind) {
    case ArgKind::Between: {
      const auto v = ReadNumber(text);
      if (!v || !std::isfinite(*v) || !(*v > def.min && *v < def.max)) return std::nullopt;
      return std::string(text);
    }
    case ArgKind::FromBelow: {
      const auto v = ReadNumber(text);
      if (!v || !std::isfinite(*v) || !(*v >= def.min && *v < def.max)) return std::nullopt;
      return std::string(text);
    }
    case ArgKind::Number:
    case ArgKind::Integer: {
      const auto v = ReadNumber(text);
      if (!v || !std::isfinite(*v) || *v < def.min || *v > def.max) return std::nullopt;
      if (def.kind == ArgKind::Integer && std::floor(*v) != *v) return std::nullopt;
      return std::string(text);
    }
    case ArgKind::Range: {
      const auto r = ReadRange(text);
      // The last value reached is held against the maximum, not TO: 1:10:4 gives 1, 5 and 9, so it
      // passes a maximum of 9.
      if (!r || r->from < def.min || r->At(r->count - 1) > def.max) return std::nullopt;
      return std::string(text);
    }
    case ArgKind::Choice: {
      const auto words = Words(def.choices);
      if (std::find(words.begin(), words.end(), text) == words.end()) return std::nullopt;
      return std::string(text);
    }
    case ArgKind::Letters: {
      if (text.empty()) return std::nullopt;
      std::string out;
      for (char c : text) {
        // Only the typed letter is raised, so `choices` has to list its letters in upper case.
        const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (def.choices.find(up) == std::string_view::npos) return std::nullopt;
        // Compared after raising, so "aA" counts as a repeat and is refused. The order typed is
        // kept: "ba" becomes "BA".
        if (out.find(up) != std::string::npos) return std::nullopt;
        out += up;
      }
      return out;
    }
    case ArgKind::Text:
    case ArgKind::Word:
      if (text.empty()) return std::nullopt;
      return std::string(text);
    case ArgKind::Key:
      // Which keys there are is the subcommand's to say: it knows them
      // only once it has read its systems.
      return std::string(text);
    case ArgKind::Flag:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string Accepts(const ArgSpec& def) {
  switch (def.kind) {
    case ArgKind::Number:
      return "a number from " + Limit(def.min) + " to " + Limit(def.max);
    case ArgKind::Integer:
      return "a whole number from " + Limit(def.min) + " to " + Limit(def.max);
    case ArgKind::Between:
      return "a number above " + Limit(def.min) + " and below " + Limit(def.max);
    case ArgKind::FromBelow:
      return "a number from " + Limit(def.min) + " up to below " + Limit(def.max);
    case ArgKind::Range:
      return "FROM:TO:STEP or one value from " + Limit(def.min) + " to " + Limit(def.max) +
             " (at most " + std::to_string(kMaxRangeValues) + " values)";
    case ArgKind::Choice:
      return std::string(def.choices);
    case ArgKind::Letters: {
      // Needs a non-empty `choices`, as front() and back() of an empty view are undefined, and one
      // listed in order, or the "from ... to" would mislead.
      std::string s = "letters from ";
      s += def.choices.front();
      s += " to ";
      s += def.choices.back();
      s += ", each once";
      return s;
    }
    case ArgKind::Text:
      return "a file name";
    case ArgKind::Word:
      return std::string(def.choices);
    case ArgKind::Key:
      return "one letter";
    case ArgKind::Flag:
      return "no value";
  }
  return {};
}

std::string ValueName(const ArgSpec& s) {
  if (!s.valueName.empty()) return std::string(s.valueName);
  switch (s.kind) {
    case ArgKind::Number:
    case ArgKind::Integer:
    case ArgKind::Between:
    case ArgKind::FromBelow:
      return "NUMBER";
    case ArgKind::Range:
      return "FROM:TO:STEP";
    case ArgKind::Choice:
      return "WORD";
    case ArgKind::Letters:
      return "LETTERS";
    case ArgKind::Key:
      return "KEY";
    case ArgKind::Word:
      return "WORD";
    case ArgKind::Text:
    case ArgKind::Flag:
      break;
  }
  return "FILE";
}

}  // namespace platform
