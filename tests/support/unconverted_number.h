// Whether a screen shows a number printed without a conversion check. Kept
// free of the test framework, so the fuzz targets use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// A number printed without a conversion check: "nan", "-nan", "inf" as a
// word of its own in a row of characters (help texts do say "information",
// "resonance" and "inf-baffle").
bool ShowsUnconvertedNumber(const uint8_t* row, int cols);

// The first row of character cells that shows such a number, or -1; `cells`
// holds `rows` rows of `cols` cells, each with its character in `.ch`.
template <typename Cell>
int UnconvertedNumberRow(const Cell* cells, int cols, int rows) {
  std::vector<uint8_t> line(static_cast<size_t>(cols));
  for (int r = 0; r < rows; ++r) {
    const Cell* from = cells + static_cast<ptrdiff_t>(r) * cols;
    for (int c = 0; c < cols; ++c) line[static_cast<size_t>(c)] = from[c].ch;
    if (ShowsUnconvertedNumber(line.data(), cols)) return r;
  }
  return -1;
}

}  // namespace testing_support
