// The text of a design sweep: a CSV table (the header block as '#' comment
// lines, the header row, one row per design, a closing comment line) or one
// JSON object (the header block's members, the units, a "rows" array with an
// object per design, then how many designs were evaluated and whether all
// were), written so that it can stream: the head, the rows in any number of
// pieces, then the tail, which closes the text whether or not every row came.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "box/sweep_row.h"

namespace box {

enum class SweepFormat { Csv, Json };

// The header block: what the sweep evaluated and with what (the program and
// its version, the driver, the drive, the air, the ranges, the selection),
// one entry per line of the CSV's comments and per member of the JSON.
// Each value is JSON text; a CSV comment shows a string without its quotes.
struct SweepHeaderEntry {
  std::string key;
  std::string json;
  bool csv = true;  // also a comment line of the CSV (false: a JSON member only)
};
using SweepHeader = std::vector<SweepHeaderEntry>;

// JSON text of a string (escaped, control characters as '?') and of a
// number (the shortest text that reads back to it; null when not finite).
std::string JsonPrintable(std::string_view text);
std::string JsonNumber(double v);

// How the text ends.
struct SweepTail {
  uint64_t evaluated = 0;  // designs evaluated
  uint64_t designs = 0;    // designs the run was to evaluate
  // JSON members written after the rows ("frequencies", "curves"), each
  // `"key":value`; empty for none. Not for CSV.
  std::string extra;
};

class SweepTable {
 public:
  // `failures` names the constraints, for the note of a design that fails
  // some (bit i of SweepRow::failed is failures[i]).
  SweepTable(SweepFormat format, std::vector<SweepColumn> columns,
             std::vector<std::string> failures = {});

  SweepFormat Format() const { return format_; }
  const std::vector<SweepColumn>& Columns() const { return columns_; }

  std::string Head(const SweepHeader& header) const;
  // Appends the row; `first` is true for the first row written.
  void AppendRow(const SweepRow& r, bool first, std::string& out) const;
  std::string Tail(const SweepTail& tail) const;

  // The note a row shows: why it is not a box, or the constraints it fails.
  std::string NoteOf(const SweepRow& r) const;

 private:
  SweepFormat format_;
  std::vector<SweepColumn> columns_;
  std::vector<std::string> failures_;
};

}  // namespace box
