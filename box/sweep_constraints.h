// The conditions a design must meet to be written: --max-dip, --max-peak,
// --max-air-speed, --max-excursion, --max-volume and --where's comparisons
// of any column. A design meets a condition when its value is a finite
// number that meets it; a design that is not a box meets none.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/args.h"
#include "box/sweep_row.h"

namespace box {

struct SweepCondition {
  size_t column = 0;
  enum class Op { Less, LessOrEqual, Greater, GreaterOrEqual } op = Op::LessOrEqual;
  double value = 0.0;
  std::string label;  // as a note names it: "max-dip", "f3<40"
};

struct SweepConditions {
  std::vector<SweepCondition> list;
  bool keepAll = false;

  // The conditions `row` fails, bit i for list[i].
  uint32_t Failed(const SweepRow& row) const;
  // Whether the row is written: it meets every condition, or --keep-all
  // keeps it (marked with what it fails).
  bool Keep(SweepRow& row) const;
  std::vector<std::string> Labels() const;
};

// The conditions of the options, for a table of `columns`; one line saying
// what is wrong (and nothing) when an option names no column of it.
struct ConditionsOrError {
  SweepConditions conditions;
  std::string error;
};
ConditionsOrError ReadConditions(const batch::Args& args, const std::vector<SweepColumn>& columns);

// The index of the column --by, --pareto or --where calls `name`.
std::optional<size_t> ColumnNamed(const std::vector<SweepColumn>& columns, std::string_view name);
// The names of the columns, '|' between them, as a refusal lists them.
std::string ColumnNames(const std::vector<SweepColumn>& columns);

}  // namespace box
