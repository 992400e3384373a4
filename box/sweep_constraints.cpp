/*
 * Turns the limit options and the comparisons of --where into one flat list of column, operator
 * and limit, then tests rows against it. ReadConditions builds the list once the table's columns
 * are known. Failed gives a row's unmet conditions as bits, and Keep uses those bits to drop or
 * mark the row. A condition's place in the list is also its bit and its place in Labels, so the
 * list must not be reordered between these calls.
 */
#include "box/sweep_constraints.h"

#include <array>
#include <charconv>
#include <cmath>

namespace box {

namespace {

using Op = SweepCondition::Op;

bool Meets(double v, Op op, double limit) {
  // Without this test an infinite value would pass any "greater" condition.
  if (!std::isfinite(v)) return false;
  switch (op) {
    case Op::Less:
      return v < limit;
    case Op::LessOrEqual:
      return v <= limit;
    case Op::Greater:
      return v > limit;
    case Op::GreaterOrEqual:
      return v >= limit;
  }
  return false;
}

std::optional<double> Number(std::string_view text) {
  double v = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a minus sign but no plus, so a leading plus is skipped here.
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // Text left after the number, as in "40x", is refused, and so are "inf" and "nan", which
  // from_chars itself accepts.
  if (first == last || ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The --max-* options: the column each limits (by name), or every air
// speed column.
struct MaxOption {
  std::string_view option;
  std::string_view column;  // empty: the air speeds
  std::string_view what;    // as a refusal names it
};
constexpr std::array<MaxOption, 5> kMaxOptions{{
    {"max-dip", "dip", "a dip"},
    {"max-peak", "ripple", "a peak above 0 dB"},
    {"max-air-speed", "", "a vent or line air speed"},
    {"max-excursion", "excursion", "a cone excursion"},
    {"max-volume", "volume", "a total volume"},
}};

}  // namespace

std::optional<size_t> ColumnNamed(const std::vector<SweepColumn>& columns, std::string_view name) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return i;
  return std::nullopt;
}

std::string ColumnNames(const std::vector<SweepColumn>& columns) {
  std::string names;
  for (const SweepColumn& c : columns) names += (names.empty() ? "" : "|") + c.name;
  return names;
}

uint32_t SweepConditions::Failed(const SweepRow& row) const {
  uint32_t failed = 0;
  // Shifting a 32-bit value by 32 or more is undefined, hence the bound on i.
  for (size_t i = 0; i < list.size() && i < 32; ++i) {
    const SweepCondition& c = list[i];
    // A row with a note fails every condition without its values being read. If only the second of
    // three conditions fails, the result is binary 010, which is 2.
    if (!row.note.empty() || !Meets(row.values[c.column], c.op, c.value))
      failed |= uint32_t{1} << i;
  }
  return failed;
}

bool SweepConditions::Keep(SweepRow& row) const {
  // With no conditions even a row with a note is kept.
  if (list.empty()) return true;
  const uint32_t failed = Failed(row);
  if (failed == 0) return true;
  if (!keepAll) return false;
  row.failed = failed;
  return true;
}

std::vector<std::string> SweepConditions::Labels() const {
  std::vector<std::string> labels;
  for (const SweepCondition& c : list) labels.push_back(c.label);
  return labels;
}

// Check the error before using the conditions: on a refusal the list may still hold those read
// before it.
ConditionsOrError ReadConditions(const batch::Args& args, const std::vector<SweepColumn>& columns) {
  ConditionsOrError r;
  SweepConditions& out = r.conditions;
  out.keepAll = args.Has("keep-all");
  for (const MaxOption& m : kMaxOptions) {
    if (!args.Has(m.option)) continue;
    const double limit = args.Number(m.option, 0.0);
    const std::string label = std::string(m.option) + "=" + args.Text(m.option);
    bool any = false;
    for (size_t i = 0; i < columns.size(); ++i) {
      const bool limited = m.column.empty() ? columns[i].airSpeed : columns[i].name == m.column;
      if (!limited) continue;
      // An option can add several conditions: with two air speed columns, max-air-speed adds two
      // under the same label, and a row must meet both.
      out.list.push_back({i, Op::LessOrEqual, limit, label});
      any = true;
    }
    if (!any) {
      r.error = "--" + std::string(m.option) + " limits " + std::string(m.what) +
                ", which these designs do not have";
      return r;
    }
  }
  if (args.Has("where")) {
    const std::string text = args.Text("where");
    size_t start = 0;
    while (start <= text.size()) {
      const size_t comma = text.find(',', start);
      const std::string_view part = std::string_view(text).substr(
          start, comma == std::string::npos ? std::string::npos : comma - start);
      // Going one past the end stops the loop, while a trailing comma leaves start equal to the
      // size, so "f3<40," yields a last empty part, which is refused.
      start = comma == std::string::npos ? text.size() + 1 : comma + 1;
      const size_t at = part.find_first_of("<>");
      if (at == std::string_view::npos || at == 0) {
        r.error = "--where accepts KEY<VALUE, KEY>VALUE, KEY<=VALUE or KEY>=VALUE, not '" +
                  std::string(part) + "'";
        return r;
      }
      const std::string_view name = part.substr(0, at);
      const bool orEqual = at + 1 < part.size() && part[at + 1] == '=';
      // In "f3<=40" the operator is at 2 and the value starts at 4; "f3<" leaves an empty value,
      // which Number refuses.
      const std::string_view value = part.substr(at + (orEqual ? 2 : 1));
      const auto column = ColumnNamed(columns, name);
      if (!column) {
        r.error = "--where names a column of " + ColumnNames(columns) + ", not '" +
                  std::string(name) + "'";
        return r;
      }
      const auto limit = Number(value);
      if (!limit) {
        r.error = "--where compares " + std::string(name) + " with a number, not '" +
                  std::string(value) + "'";
        return r;
      }
      const Op op = part[at] == '<' ? (orEqual ? Op::LessOrEqual : Op::Less)
                                    : (orEqual ? Op::GreaterOrEqual : Op::Greater);
      out.list.push_back({*column, op, *limit, std::string(part)});
    }
  }
  // The failed mask has 32 bits, one per condition.
  if (out.list.size() > 32) {
    r.error = "--where and the --max options give more than 32 conditions";
    return r;
  }
  if (out.keepAll && out.list.empty())
    r.error = "--keep-all needs a condition (--where, --max-dip, ...)";
  return r;
}

}  // namespace box
