#include "batch/number_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace batch {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The room the digits are written in: twenty digits end at kDigitsEnd, and
// copies of a fixed twenty characters from any digit stay inside.
constexpr int kDigitsEnd = 24;
constexpr int kDigitsRoom = kDigitsEnd + 24;
constexpr int kCopy = 20;

// Writes the decimal digits of `n` to end at `end`; returns their start.
char* DigitsBefore(uint64_t n, char* end) {
  while (n >= 100) {
    const uint64_t pair = n % 100;
    n /= 100;
    end -= 2;
    std::memcpy(end, kPairs + 2 * pair, 2);
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// Copies `count` (at most kCopy) characters from `from`: a fixed-size copy
// the compiler turns into a few moves, of which only `count` characters
// count.
char* CopyDigits(const char* from, int count, char* out) {
  std::memcpy(out, from, kCopy);
  return out + count;
}

}  // namespace

char* WriteShortest(double v, char* out) {
  // Zero, infinities, NaN and the magnitudes where the plain notation holds
  // more digits than the shortest (2^53 and beyond) are left to the library.
  const double magnitude = std::fabs(v);
  if (!(magnitude > 0.0) || !(magnitude < 0x1p53))
    return std::to_chars(out, out + kNumberTextSize, v).ptr;
  // The shortest digits d and exponent e with v = d·10^e (Dragonbox, the
  // digits without zeros at their end).
  const auto decimal = fmt::detail::dragonbox::to_decimal(v);
  if (v < 0.0) *out++ = '-';
  char room[kDigitsRoom] = {};
  const char* digits = DigitsBefore(decimal.significand, room + kDigitsEnd);
  const int n = static_cast<int>(room + kDigitsEnd - digits);
  const int e = decimal.exponent;
  const int power = e + n - 1;  // of the first digit
  const int exponentDigits = std::abs(power) >= 100 ? 3 : 2;
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
  const int plain = e >= 0 ? n + e : (-e < n ? n + 1 : 2 - e);
  if (plain <= scientific) {
    if (e >= 0) {
      out = CopyDigits(digits, n, out);
      for (int i = 0; i < e; ++i) *out++ = '0';
    } else if (-e < n) {
      const int whole = n + e;
      out = CopyDigits(digits, whole, out);
      *out++ = '.';
      out = CopyDigits(digits + whole, n - whole, out);
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -e - n; ++i) *out++ = '0';
      out = CopyDigits(digits, n, out);
    }
    return out;
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    out = CopyDigits(digits + 1, n - 1, out);
  }
  *out++ = 'e';
  *out++ = power < 0 ? '-' : '+';
  const int p = std::abs(power);
  if (exponentDigits == 3) *out++ = static_cast<char>('0' + p / 100);
  std::memcpy(out, kPairs + 2 * (p % 100), 2);
  return out + 2;
}

}  // namespace batch
