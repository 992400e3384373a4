// The one writer of whole numbers into escape sequences.
#pragma once
#include <string>

namespace platform::terminal {

// Writes the decimal digits of `v` (a negative value as 0) at `w` and
// returns the end of what it wrote: at most 10 characters.
inline char* WriteDecimal(char* w, int v) {
  char digits[10];
  int n = 0;
  unsigned u = v < 0 ? 0u : static_cast<unsigned>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) *w++ = digits[--n];
  return w;
}

inline void AppendDecimal(std::string& out, int v) {
  char buf[10];
  out.append(buf, WriteDecimal(buf, v));
}

}  // namespace platform::terminal
