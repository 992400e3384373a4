// What the reliability tests need around a real program: the fault shim's
// environment, the terminal's modes as stty prints them, and the session
// file of each program.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace reliability_test {

struct ProgramFile {
  std::string_view program;
  std::string_view sessionFile;  // empty: the program keeps none
  size_t sessionBytes = 0;
};

inline constexpr ProgramFile kPrograms[] = {
    {"vortamen", "vortamen.ses", 4 * 178},
    {"selvaran", "selvaran.ses", 4 * 373},
    {"morvelin", "morvelin.ses", 4 * 259},
    {"pellanor", "", 0},
};

inline void PrintTo(const ProgramFile& p, std::ostream* os) {
  *os << p.program;
}

// The environment entries that load the fault shim with `faults` (NAME=value
// entries); sanitizer builds are told the shim comes first.
std::vector<std::string> ShimEnvironment(const std::vector<std::string>& faults);

// `stty -g` of the terminal open as `fd`; empty when stty fails.
std::string SttyOf(int fd);
// `stty -g` of a new pseudo-terminal, as every test's terminal starts.
std::string SttyOfNewTerminal();

}  // namespace reliability_test
