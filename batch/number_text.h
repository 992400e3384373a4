// The shortest text that reads back to the same double, as std::to_chars
// writes it: the fewer characters of plain and exponent notation, plain on a
// tie ("0.1", "123.456", "1e+05", "1e-05", "-0", "inf", "nan").
#pragma once
#include <charconv>

namespace batch {

// The longest such text: "-2.2250738585072014e-308".
inline constexpr int kNumberTextSize = 24;

// Writes the text of `v` at `out`, which has kNumberTextSize characters of
// room, and returns the end of it.
inline char* WriteShortest(double v, char* out) {
  return std::to_chars(out, out + kNumberTextSize, v).ptr;
}

}  // namespace batch
