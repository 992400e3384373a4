/*
 * Draws keys, bytes and bad numbers for fuzz runs from the caller's generator, so the same seed
 * and order of calls repeat them, and compares text with screen cells.
 */
#include "tests/support/key_fuzz.h"

#include <limits>

namespace testing_support {

bool ScreenShows(const platform::Screen& s, int col, int row, std::string_view text) {
  int cells = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte character takes one cell.
  for (char c : text) cells += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return ScreenSpan(s, col, row, cells) == text;
}

platform::Key RandomKey(Random& rng, std::string_view typed) {
  namespace keys = platform::keys;
  // One draw serves both choices: the remainder by 20 picks the kind of key, the bits above the
  // low eight its variant.
  const uint32_t r = rng.Next();
  switch (r % 20) {
    case 0:
    case 1:
      return keys::Enter;
    case 2:
    case 3:
      return keys::Esc;
    case 4:
      return keys::Right;
    case 5:
      return keys::Left;
    case 6:
      return (r >> 8) % 2 ? keys::Up : keys::Down;
    case 7:
      return (r >> 8) % 2 ? keys::Home : keys::End;
    case 8:
      return keys::F1;
    default:
      // Eleven of the twenty remainders end here; `typed` must not be empty, or the modulo divides
      // by zero.
      return keys::Char(typed[(r >> 8) % typed.size()]);
  }
}

std::vector<uint8_t> RandomBytes(Random& rng, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng.Next());
  return bytes;
}

double BadReal(Random& rng) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[] = {nan,
                        -nan,
                        inf,
                        -inf,
                        0.0,
                        -0.0,
                        -1.0,
                        -1e300,
                        1e300,
                        1e-310,
                        std::numeric_limits<double>::max(),
                        1e9,
                        -40.0};
  return bad[rng.Below(std::size(bad))];
}

}  // namespace testing_support
