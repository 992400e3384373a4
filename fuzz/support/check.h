// What a fuzz target does when a property fails: one line on stderr, then
// abort, which libFuzzer reports as a crash and saves the input for.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

}  // namespace fuzzing
