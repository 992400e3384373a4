// The CSV rows are the plain text of their values, field by field: numbers
// as FormatNumber writes them, an empty field for a value that is not
// finite or a column that is shorter, whichever values repeat one another
// within a row or across rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "batch/args.h"
#include "batch/formats.h"

namespace {

std::string Plain(const std::vector<double>& frequencies,
                  const std::vector<std::vector<double>>& columns) {
  std::string text;
  for (size_t k = 0; k < frequencies.size(); ++k) {
    text += batch::FormatNumber(frequencies[k]);
    for (const auto& c : columns) {
      text += ",";
      if (k < c.size() && std::isfinite(c[k])) text += batch::FormatNumber(c[k]);
    }
    text += "\n";
  }
  return text;
}

std::string Rows(const std::vector<double>& frequencies,
                 const std::vector<std::vector<double>>& columns) {
  std::vector<std::span<const double>> spans(columns.begin(), columns.end());
  batch::TextBuffer out;
  out.Append("kept before,");
  batch::AppendCsvRows(out, frequencies, spans);
  return std::string(out.View());
}

TEST(CsvRows, SameTextAsEachValueWrittenOnItsOwn) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> level(-120.0, 140.0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const size_t rows = 3000;
  std::vector<double> f(rows);
  for (size_t k = 0; k < rows; ++k) f[k] = 10.0 + static_cast<double>(k) * 0.37;
  std::vector<std::vector<double>> columns(12, std::vector<double>(rows));
  for (size_t k = 0; k < rows; ++k) {
    columns[0][k] = level(rng);
    columns[1][k] = columns[0][k];  // a copy of the column before
    columns[2][k] = k % 3 == 0 ? 0.0 : -0.0;
    columns[3][k] = std::nextafter(columns[0][k], inf);  // one bit away
    columns[4][k] = k % 5 == 0 ? nan : (k % 7 == 0 ? -inf : level(rng));
    columns[5][k] = columns[4][k];
    columns[6][k] = static_cast<double>(k % 4);    // the same few values in every row
    columns[7][k] = std::bit_cast<double>(rng());  // every magnitude
    columns[8][k] = columns[7][k];
    columns[9][k] = -columns[0][k];
    columns[10][k] = f[k];  // the row's frequency again
  }
  columns[11].resize(rows / 2);  // a shorter column
  EXPECT_EQ(Rows(f, columns), "kept before," + Plain(f, columns));
}

TEST(CsvRows, NoRowsAndNoColumns) {
  EXPECT_EQ(Rows({}, {{1.0}}), "kept before,");
  EXPECT_EQ(Rows({20.0, 1e-7}, {}), "kept before,20\n1e-07\n");
}

}  // namespace
