/*
 * Scans a row of characters for "nan" or "inf" standing as a word of its own, in either letter
 * case.
 */
#include "tests/support/unconverted_number.h"

namespace testing_support {

bool ShowsUnconvertedNumber(const uint8_t* row, int cols) {
  auto letter = [](uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
  for (int col = 0; col + 3 <= cols; ++col) {
    const int a = row[col] | 0x20, b = row[col + 1] | 0x20, c = row[col + 2] | 0x20;
    if (!(a == 'n' && b == 'a' && c == 'n') && !(a == 'i' && b == 'n' && c == 'f')) continue;
    const bool joinedBefore = col > 0 && letter(row[col - 1]);
    const uint8_t next = col + 3 < cols ? row[col + 3] : uint8_t{' '};
    // "-nan" and an "inf" at the end of the row count; "info" and "inf-baffle" do not.
    if (!joinedBefore && !letter(next) && next != '-') return true;
  }
  return false;
}

}  // namespace testing_support
