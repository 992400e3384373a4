// A double as the shortest text that reads back to it, exactly as
// std::to_chars(first, last, value) writes it (digits closest to the value,
// fixed or scientific notation, whichever is shorter, fixed on a tie), only
// faster for the magnitudes curves have.
#pragma once

namespace batch {

// Writes `v` at `at` (at most 24 characters) and returns the end.
char* WriteShortest(char* at, double v);

}  // namespace batch
