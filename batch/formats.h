// The text formats of the export: a table of curves as CSV, one curve as an
// FRD or ZMA file (the "frequency value phase" lines crossover and
// measurement tools read). Numbers are written so they read back to the
// same double, with '.' as the decimal point whatever the locale, straight
// into one buffer (no stream, no string per number).
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/number_text.h"

namespace batch {

// Text built by appending into one block of memory that grows by doubling;
// Reserve() ahead of a known amount keeps the appends free of checks'
// reallocations.
class TextBuffer {
 public:
  TextBuffer() = default;
  explicit TextBuffer(size_t capacity) { Reserve(capacity); }

  // Room for `more` further characters.
  void Reserve(size_t more);
  void Append(std::string_view text);
  void Append(char c) {
    if (size_ == capacity_) Reserve(1);
    data_[size_++] = c;
  }
  // The shortest text that reads back to `v` (WriteShortest's).
  void Number(double v);

  // Writing in place after Reserve(): the first free character, and the
  // end of what was written there (at most the reserved room).
  char* Free() { return data_.get() + size_; }
  void Wrote(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

  std::string_view View() const { return {data_.get(), size_}; }
  // Empties the text and keeps the memory.
  void Clear() { size_ = 0; }
  size_t Size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

struct Column {
  std::string name;  // "A SPL (dB)": the system, the quantity and its unit
  std::vector<double> values;
};

// A whole table: the header row, then one row per frequency.
std::string WriteCsv(const std::vector<double>& frequencies, const std::vector<Column>& columns);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// The header row of a table: "frequency (Hz)" and the columns' names.
std::string CsvHeader(std::span<const std::string> names);

// Rows of a table, one per frequency: the frequency, then each column's
// value (an empty field where it is not finite or missing).
void AppendCsvRows(TextBuffer& out, std::span<const double> frequencies,
                   std::span<const std::span<const double>> columns);

// An FRD or ZMA file: `comments` as '*' lines, then one line per frequency
// (ascending) of frequency, value and phase. Points whose value or phase is
// not finite are left out and counted in `leftOut`.
std::string WriteFrequencyFile(const std::vector<std::string>& comments,
                               const std::vector<double>& frequencies,
                               const std::vector<double>& values, const std::vector<double>& phases,
                               size_t& leftOut);

}  // namespace batch
