/*
 * Turns a text-mode screen into UTF-8 text with a hex attribute map and compares that dump with a
 * stored golden file. The span reader converts single cells, and the line, text and dump functions
 * build on it, so a change in how a cell is converted reaches the dumps too. The comparison takes
 * the dump once and then, depending on the environment, either writes it out or reads the stored
 * one and lists the differences.
 */
#include "tests/support/screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace testing_support {
namespace {

// A final '\n' adds no empty line: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string GoldenPath(const std::string& name) {
  return std::string(SUITE_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
}

}  // namespace

std::string ScreenSpan(const platform::Screen& s, int col, int row, int len) {
  std::string out;
  // A span that runs past the right edge is cut there: on 80 columns, col 78 with len 5 gives
  // cells 78 and 79.
  for (int x = col; x < col + len && x < platform::kScreenCols; ++x)
    out += platform::Cp437ToUtf8(s.At(x, row).ch);
  return out;
}

std::string ScreenLine(const platform::Screen& s, int row) {
  return ScreenSpan(s, 0, row, platform::kScreenCols);
}

std::string ScreenText(const platform::Screen& s) {
  std::string out;
  for (int y = 0; y < platform::kScreenRows; ++y) out += ScreenLine(s, y) + "\n";
  return out;
}

std::string ScreenAttrs(const platform::Screen& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int y = 0; y < platform::kScreenRows; ++y) {
    for (int x = 0; x < platform::kScreenCols; ++x) {
      uint8_t a = s.At(x, y).attr;
      // High nibble first, so 0x1F becomes "1F": background 1, foreground 15.
      out.push_back(hex[a >> 4]);
      out.push_back(hex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

std::string ScreenDump(const platform::Screen& s) {
  std::string cursor =
      s.cursorVisible ? "cursor " + std::to_string(s.cursorCol) + "," + std::to_string(s.cursorRow)
                      : "cursor off";
  return ScreenText(s) + "---- attributes (background, foreground); " + cursor + "\n" +
         ScreenAttrs(s);
}

std::string CompareWithGolden(const platform::Screen& s, const std::string& name) {
  const std::string actual = ScreenDump(s);
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("UPDATE_GOLDEN");
  // Just the exact value "1" rewrites the file. Nothing is compared then, and the result is empty
  // unless the stream reports a failure.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    return out ? "" : "could not write " + path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing golden file " + path + " (run with UPDATE_GOLDEN=1 to create it)";
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string expected = buf.str();
  if (expected == actual) return "";
  auto e = Lines(expected), a = Lines(actual);
  std::ostringstream diff;
  // Written before the loop, so the result is not empty even when the texts differ only in a final
  // newline, which the splitting drops.
  diff << "screen differs from " << path << ":\n";
  for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string el = i < e.size() ? e[i] : "<none>";
    const std::string al = i < a.size() ? a[i] : "<none>";
    if (el != al)
      diff << "line " << i + 1 << "\n  expected |" << el << "|\n  actual   |" << al << "|\n";
  }
  return diff.str();
}

}  // namespace testing_support
