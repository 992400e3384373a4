// The text formats of the export: a table of curves as CSV, one curve as an
// FRD or ZMA file (the "frequency value phase" lines crossover and
// measurement tools read). Numbers are written so they read back to the
// same double, with '.' as the decimal point whatever the locale.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct Column {
  std::string name;  // "A SPL (dB)": the system, the quantity and its unit
  std::vector<double> values;
};

// One row per frequency: a header row naming every column, then the values;
// a value that is not finite is an empty field.
std::string WriteCsv(const std::vector<double>& frequencies, const std::vector<Column>& columns);

// An FRD or ZMA file: `comments` as '*' lines, then one line per frequency
// (ascending) of frequency, value and phase. Points whose value or phase is
// not finite are left out and counted in `leftOut`.
std::string WriteFrequencyFile(const std::vector<std::string>& comments,
                               const std::vector<double>& frequencies,
                               const std::vector<double>& values, const std::vector<double>& phases,
                               size_t& leftOut);

}  // namespace batch
