// The code page 437 conversions: any bytes read as UTF-8 give one code page
// byte per character (never more bytes than went in); every code page byte
// has one printable glyph, and the glyphs read back give the same bytes
// (byte 0, shown as a blank, reads back as the blank).
#include "platform/cp437.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string page = platform::Utf8ToCp437(bytes);
  fuzzing::Require(page.size() <= size, "more code page bytes than input bytes");

  const std::string glyphs = platform::Cp437ToUtf8(bytes);
  for (size_t i = 0; i < glyphs.size();) {
    const auto c = static_cast<uint8_t>(glyphs[i]);
    fuzzing::Require(c >= 0x20 && c != 0x7F, "a code page byte shows as a control character");
    const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (len == 2) {
      const auto second = static_cast<uint8_t>(glyphs[i + 1]);
      // C2 80..C2 9F are the C1 control characters.
      fuzzing::Require(!(c == 0xC2 && second < 0xA0), "a code page byte shows as C1 control");
    }
    i += len;
  }
  std::string expected(bytes);
  for (char& c : expected)
    if (c == '\0') c = ' ';
  fuzzing::Require(platform::Utf8ToCp437(glyphs) == expected,
                   "the glyphs of code page bytes read back as other bytes");
  return 0;
}
