// The shortest text that reads back to the same double, written as
// std::to_chars(first, last, v) writes it (the fewer characters of plain
// and exponent notation, plain on a tie: "0.1", "123.456", "1e+05"), at
// less than half its cost for the numbers a table is made of.
#pragma once

namespace batch {

// The room WriteShortest needs: a number is at most 24 characters, and the
// characters after it up to this size may be overwritten.
inline constexpr int kNumberTextSize = 48;

// Writes the text of `v` at `out` and returns the end of it; `out` has
// kNumberTextSize characters of room.
char* WriteShortest(double v, char* out);

}  // namespace batch
