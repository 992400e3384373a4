#include "box/notice_lines.h"

#include <algorithm>

namespace box {

namespace {

bool Continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t Characters(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Continues(c); }));
}

std::vector<std::string> NoticeLines(std::string text, size_t most) {
  std::vector<std::string> lines;
  std::string rest = std::move(text);
  // More characters than `most` means more bytes too: rest[most] exists.
  while (Characters(rest) > most) {
    // The last blank within the first `most` bytes, else a character's start.
    size_t cut = rest.rfind(' ', most);
    if (cut == std::string::npos || cut == 0) {
      cut = most;
      while (cut > 0 && Continues(rest[cut])) --cut;
      // No character starts within the line's bytes: they are not UTF-8,
      // and the line ends where it is full.
      if (cut == 0) cut = most;
    }
    const bool blank = rest[cut] == ' ';
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut + (blank ? 1 : 0));
  }
  lines.push_back(std::move(rest));
  return lines;
}

}  // namespace box
