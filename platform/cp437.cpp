/*
 * Converts between code page 437 bytes and Unicode. Going to Unicode is a plain index into
 * kGlyphs; going back uses a hash map built from that same table plus a few aliases, so the two
 * directions cannot drift apart. The string functions work one character at a time on top of these
 * lookups.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

#include "platform/utf8.h"

namespace platform {
namespace {

// The glyph of every byte of the IBM PC character set.
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};

// Unicode forms that source texts may use for a glyph besides the table's own.
struct Alias {
  char32_t cp;
  uint8_t byte;
};
constexpr Alias kAliases[] = {
    {U'\u2126', 0xEA},  // OHM SIGN as Greek capital omega
    {U'\u03BC', 0xE6},  // Greek small mu as the micro sign
    {U'\u03B2', 0xE1},  // Greek small beta as sharp s
    {U'\u2211', 0xE4},  // N-ARY SUMMATION as capital sigma
    {U'\u2208', 0xEE},  // ELEMENT OF as epsilon
    {U'\u2205', 0xED},  // EMPTY SET as phi
};

class ReverseTable {
 public:
  ReverseTable() {
    // Running downwards lets the lowest byte win if two share a glyph. Byte 0 is left out because
    // its glyph is a space too, and a space has to come back as 0x20.
    for (int b = 255; b >= 1; --b) map_[kGlyphs[b]] = static_cast<uint8_t>(b);
    map_[U' '] = 0x20;
    // emplace leaves an existing entry alone, so an alias can never displace a glyph of the table
    // itself.
    for (const Alias& a : kAliases) map_.emplace(a.cp, a.byte);
  }
  std::optional<uint8_t> Find(char32_t cp) const {
    auto it = map_.find(cp);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::unordered_map<char32_t, uint8_t> map_;
};

const ReverseTable& Reverse() {
  // Built on the first lookup that needs it and shared from then on; C++ makes this initialisation
  // happen once even with several threads.
  static const ReverseTable table;  // immutable after construction
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  return kGlyphs[byte];
}

std::optional<uint8_t> UnicodeToCp437(char32_t cp) {
  // Printable ASCII has the same codes in both sets and skips the map. 0x7F is excluded because
  // byte 127 shows ⌂; U+007F, like a line feed, has no entry and yields nullopt.
  if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
  return Reverse().Find(cp);
}

std::string Cp437ToUtf8(uint8_t byte) {
  std::string s;
  AppendUtf8(s, kGlyphs[byte]);
  return s;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string s;
  s.reserve(bytes.size());
  // The cast matters where char is signed: byte 0x80 would otherwise become index -128.
  for (char c : bytes) AppendUtf8(s, kGlyphs[static_cast<uint8_t>(c)]);
  return s;
}

// Writes one byte for each character, so a position in the result is also a column on the screen;
// GraphicsScreen::WriteText relies on this. A line feed has no glyph and becomes '?'.
std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // A malformed byte is taken as Latin-1.
    const std::optional<Utf8Char> c = DecodeUtf8(utf8, i);
    // Only the one malformed byte is consumed, and decoding resumes at the next. A lone 0xE9 is
    // read as é and comes out as 0x82.
    const char32_t cp = c ? c->cp : static_cast<uint8_t>(utf8[i]);
    i += c ? c->size : 1;
    // U+0000 has no entry in the map and would turn into '?', so it is passed through as byte 0.
    if (cp == 0) {
      out.push_back('\0');
      continue;
    }
    auto byte = UnicodeToCp437(cp);
    out.push_back(static_cast<char>(byte ? *byte : '?'));
  }
  return out;
}

}  // namespace platform
