// The IBM PC character set (code page 437) and its Unicode glyphs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode glyph of a code page 437 byte. Bytes 1..31 and 127 are the PC's
// graphic glyphs (☺, ♥, ⌂ ...), byte 0 shows as a space.
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte that shows `cp`, if there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// UTF-8 text of one code page 437 byte's glyph.
std::string Cp437ToUtf8(uint8_t byte);

// Converts UTF-8 source text to code page 437 bytes; a character without a
// code page 437 form becomes '?', a malformed byte is taken as Latin-1.
std::string Utf8ToCp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8 (each byte through Cp437ToUtf8).
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace platform
