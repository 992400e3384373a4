// Screens as readable text for tests: 25 lines of UTF-8 characters, then an
// attribute map (two hex digits per cell: background, foreground), so a
// golden screen is a file a reviewer can read and a failure shows the lines
// that differ.
#pragma once
#include <string>

#include "platform/screen.h"

namespace testing_support {

// The 25 text lines of the screen, each ended by '\n'.
std::string ScreenText(const platform::Screen& s);
// One line of the screen (0-based row) as UTF-8, trailing blanks kept.
std::string ScreenLine(const platform::Screen& s, int row);
// Text of `len` cells from (col, row), 0-based screen coordinates.
std::string ScreenSpan(const platform::Screen& s, int col, int row, int len);
// The attribute map: 25 lines of 80 two-digit hex attributes.
std::string ScreenAttrs(const platform::Screen& s);
// Text, a separator line, then the attribute map.
std::string ScreenDump(const platform::Screen& s);

// Compares the dump of `s` with tests/golden/<name>.txt. With UPDATE_GOLDEN=1
// in the environment the file is (re)written instead. On a difference the
// returned text lists the differing lines; empty means equal.
std::string CompareWithGolden(const platform::Screen& s, const std::string& name);

}  // namespace testing_support

// Fails the test with the differing lines when the screen and its golden file differ.
#define EXPECT_SCREEN_GOLDEN(screen, name)                                         \
  do {                                                                             \
    std::string golden_diff_ = ::testing_support::CompareWithGolden(screen, name); \
    EXPECT_TRUE(golden_diff_.empty()) << golden_diff_;                             \
  } while (0)
