// A double as the shortest text that reads back to it, exactly as
// std::to_chars(first, last, value) writes it (digits closest to the value,
// fixed or scientific notation, whichever is shorter, fixed on a tie), only
// faster for the magnitudes curves have.
#pragma once
#include <cstddef>

namespace batch {

// The bytes from `at` WriteShortest may write: the text (at most 24
// characters) and past it whatever its fixed-size copies of digits leave,
// which the next text written there replaces.
inline constexpr size_t kShortestRoom = 48;

// Writes `v` at `at` and returns the end of its text.
char* WriteShortest(char* at, double v);

}  // namespace batch
