// The lines of a notice: broken at a blank, else at a character's start,
// and always ending, also on bytes that are not UTF-8.
#include "box/notice_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NoticeLines, BreaksAtBlanksAndCharacters) {
  // Continuation bytes with no character to continue.
  const auto run = [](size_t n) { return std::string(n, '\x80'); };
  const std::string e = "\xc3\xa9";  // é, two bytes
  struct Case {
    const char* name;
    std::string text;
    size_t most;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short enough", "a bc", 4, {"a bc"}},
      {"at the last blank that fits", "ab cd ef gh", 6, {"ab cd", "ef gh"}},
      {"a word longer than a line", "abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
      {"a blank first is not a break", " abcdef", 3, {" ab", "cde", "f"}},
      {"two-byte characters counted as one", e + e + e + e + " " + e, 4, {e + e, e + e + " " + e}},
      // Bytes that are not UTF-8: a run of continuation bytes after the
      // line's first byte leaves no character's start to break at.
      {"not UTF-8, then a line's end", "a" + run(8) + "bcde", 4, {"a" + run(3), run(5) + "bcde"}},
      {"not UTF-8, over several lines",
       "a" + run(8) + "bcdef",
       4,
       {"a" + run(3), run(4), run(1) + "bcd", "ef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box::NoticeLines(c.text, c.most), c.lines);
  }
}

}  // namespace
