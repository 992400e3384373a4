// UTF-8: the one encoder of code points and the one decoder of a character,
// for the code page 437 tables, the terminal output and the text rendering.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 form of `cp` (at most U+10FFFF) to `out`.
inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

struct Utf8Char {
  char32_t cp = 0;
  size_t size = 0;  // bytes it takes
};

// The character that starts at byte `at` of `text`: nothing when no
// well-formed sequence starts there (a continuation byte, a lead byte of
// 0xF8 or more, a sequence cut short or broken by a byte that does not
// continue it).
inline std::optional<Utf8Char> DecodeUtf8(std::string_view text, size_t at) {
  if (at >= text.size()) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(text[at]);
  if (b0 < 0x80) return Utf8Char{b0, 1};
  if (b0 < 0xC0 || b0 >= 0xF8) return std::nullopt;
  const size_t size = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  if (at + size > text.size()) return std::nullopt;
  char32_t cp = b0 & (size == 2 ? 0x1F : size == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < size; ++k) {
    const auto b = static_cast<uint8_t>(text[at + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  return Utf8Char{cp, size};
}

}  // namespace platform
