// The text of a sweep: a CSV table (a header row, then one row per design)
// or one JSON object whose "rows" array holds an object per design, written
// so that it can stream: the head, the rows in any number of pieces, then
// the tail, which closes the object whether or not every row came.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vortamen/sweep_design.h"

namespace vortamen {

enum class SweepFormat { Csv, Json };

// What the JSON head says besides the columns.
struct SweepHeading {
  std::string_view type;  // "closed", "vented", "pr"
  double watts = 0.0;
  uint64_t designs = 0;
  std::string_view by;  // the --top key, or empty
  uint64_t top = 0;
};

class SweepTable {
 public:
  SweepTable(SweepFormat format, BoxKind kind);

  std::string Head(const SweepHeading& h) const;
  // Appends the row; `first` is true for the first row written.
  void AppendRow(const SweepRow& r, bool first, std::string& out) const;
  // `complete` is false when the sweep stopped before its last row.
  std::string Tail(bool complete) const;

 private:
  struct Column {
    std::string_view key;   // the JSON key
    std::string_view unit;  // the CSV header carries it in brackets
    double SweepRow::*value;
  };
  static std::vector<Column> ColumnsOf(BoxKind kind);

  SweepFormat format_;
  std::vector<Column> columns_;
};

}  // namespace vortamen
