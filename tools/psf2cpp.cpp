// Build-time converter: reads PC console fonts (PSF1 or PSF2, gzip-compressed)
// and writes a C++ source file with one 256-glyph code page 437 bitmap font per
// input, so the programs carry their graphics fonts compiled in.
//
// Usage: psf2cpp OUT.cpp NAME:HEIGHT:MODE:FONT.psf.gz ...
//   MODE "direct":  the font's first 256 glyphs are in code page 437 order.
//   MODE "unicode": each code page 437 byte is looked up by its Unicode glyph
//                   in the font's Unicode table.
// A glyph the font lacks becomes a hollow box, so it is never invisible.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct PsfFont {
  int glyphCount = 0;
  int width = 8;
  int height = 0;
  int bytesPerGlyph = 0;
  std::vector<uint8_t> bitmaps;        // glyphCount * bytesPerGlyph
  std::map<char32_t, int> unicodeMap;  // code point -> glyph index
};

bool ReadGzip(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buf[65536];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[i]; advances i.
char32_t DecodeUtf8(const std::vector<uint8_t>& d, size_t& i, size_t end) {
  uint8_t b = d[i++];
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
  for (int k = 0; k < extra && i < end; ++k) cp = (cp << 6) | (d[i++] & 0x3Fu);
  return cp;
}

bool ParsePsf(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
  size_t tableAt = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.glyphCount = (d[2] & 0x01) ? 512 : 256;
    hasTable = (d[2] & 0x06) != 0;
    font.height = d[3];
    font.width = 8;
    font.bytesPerGlyph = font.height;
    tableAt = 4 + static_cast<size_t>(font.glyphCount) * font.bytesPerGlyph;
    if (d.size() < tableAt) return error = "short PSF1 file", false;
    font.bitmaps.assign(d.begin() + 4, d.begin() + static_cast<long>(tableAt));
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), length = Le32(d, 16),
             charSize = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
    if (width != 8 || height == 0 || height > 32 || charSize != height || length == 0 ||
        length > 1024)
      return error = "unsupported PSF2 geometry", false;
    font.glyphCount = static_cast<int>(length);
    font.height = static_cast<int>(height);
    font.bytesPerGlyph = static_cast<int>(charSize);
    hasTable = (flags & 1u) != 0;
    tableAt = headerSize + static_cast<size_t>(length) * charSize;
    if (d.size() < tableAt) return error = "short PSF2 file", false;
    font.bitmaps.assign(d.begin() + headerSize, d.begin() + static_cast<long>(tableAt));
  } else {
    return error = "not a PSF font", false;
  }
  if (!hasTable) return true;
  size_t i = tableAt;
  for (int glyph = 0; glyph < font.glyphCount && i < d.size(); ++glyph) {
    bool inSequence = false;  // sequences of several code points name no single glyph
    if (psf2) {
      while (i < d.size() && d[i] != 0xFF) {
        if (d[i] == 0xFE) {
          inSequence = true;
          ++i;
          continue;
        }
        char32_t cp = DecodeUtf8(d, i, d.size());
        if (!inSequence) font.unicodeMap.emplace(cp, glyph);
      }
      ++i;
    } else {
      while (i + 1 < d.size()) {
        uint16_t v = static_cast<uint16_t>(d[i] | d[i + 1] << 8);
        i += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) {
          inSequence = true;
          continue;
        }
        if (!inSequence) font.unicodeMap.emplace(v, glyph);
      }
    }
  }
  return true;
}

// A hollow box one pixel inside the cell: the glyph of a character the font lacks.
std::vector<uint8_t> SubstituteGlyph(int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(height < 4 ? 4 : height), 0x42);
  rows[1] = rows[rows.size() - 2] = 0x7E;
  rows[0] = rows[rows.size() - 1] = 0;
  rows.resize(static_cast<size_t>(height));
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: psf2cpp OUT.cpp NAME:HEIGHT:MODE:FONT.psf.gz ...\n");
    return 2;
  }
  struct Input {
    std::string name, mode, path;
    int height = 0;
    PsfFont font;
  };
  std::vector<Input> inputs;
  for (int a = 2; a < argc; ++a) {
    std::string fontArg = argv[a];
    size_t p1 = fontArg.find(':'), p2 = fontArg.find(':', p1 + 1), p3 = fontArg.find(':', p2 + 1);
    if (p1 == std::string::npos || p2 == std::string::npos || p3 == std::string::npos) {
      std::fprintf(stderr, "psf2cpp: bad argument %s\n", fontArg.c_str());
      return 2;
    }
    Input in;
    in.name = fontArg.substr(0, p1);
    in.height = std::atoi(fontArg.substr(p1 + 1, p2 - p1 - 1).c_str());
    in.mode = fontArg.substr(p2 + 1, p3 - p2 - 1);
    in.path = fontArg.substr(p3 + 1);
    std::vector<uint8_t> data;
    std::string error;
    if (!ReadGzip(in.path, data) || !ParsePsf(data, in.font, error)) {
      std::fprintf(stderr, "psf2cpp: %s: %s\n", in.path.c_str(),
                   error.empty() ? "unreadable" : error.c_str());
      return 1;
    }
    if (in.font.height != in.height || in.font.glyphCount < 256) {
      std::fprintf(stderr, "psf2cpp: %s: expected 8x%d with 256 glyphs, found 8x%d with %d\n",
                   in.path.c_str(), in.height, in.font.height, in.font.glyphCount);
      return 1;
    }
    inputs.push_back(std::move(in));
  }
  // A glyph missing from a Unicode-mapped font is taken, resampled to the
  // font's height, from a font in code page 437 order when one is given.
  const Input* complete = nullptr;
  for (const Input& in : inputs)
    if (in.mode == "direct") complete = &in;

  std::ostringstream src;
  src << "// Generated by tools/psf2cpp from the console fonts; do not edit.\n"
         "#include <cstdint>\n\nnamespace platform::fontdata {\n";
  for (const Input& in : inputs) {
    const int height = in.height;
    src << "\n// " << in.path << " (" << in.mode << ")\nextern const uint8_t " << in.name
        << "[256 * " << height << "] = {\n";
    int missing = 0;
    std::string missingList;
    for (int byte = 0; byte < 256; ++byte) {
      std::vector<uint8_t> rows;
      int glyph = byte;
      if (in.mode == "unicode") {
        char32_t cp = platform::Cp437ToUnicode(static_cast<uint8_t>(byte));
        auto it = in.font.unicodeMap.find(cp);
        if (it == in.font.unicodeMap.end() && cp == U'\u00A0') it = in.font.unicodeMap.find(U' ');
        glyph = it == in.font.unicodeMap.end() ? -1 : it->second;
        // Some fonts map a character they cannot draw to an empty glyph.
        if (glyph >= 0 && cp != U' ' && cp != U'\u00A0') {
          const uint8_t* g = in.font.bitmaps.data() + glyph * in.font.bytesPerGlyph;
          bool blank = true;
          for (int r = 0; r < in.font.bytesPerGlyph; ++r) blank = blank && g[r] == 0;
          if (blank) glyph = -1;
        }
      }
      if (glyph >= 0) {
        auto first = in.font.bitmaps.begin() + static_cast<long>(glyph) * in.font.bytesPerGlyph;
        rows.assign(first, first + height);
      } else if (complete != nullptr) {
        const int sh = complete->height;
        const uint8_t* g = complete->font.bitmaps.data() + byte * complete->font.bytesPerGlyph;
        for (int r = 0; r < height; ++r) {
          int from = r * sh / height, to = (r + 1) * sh / height;
          uint8_t bits = 0;
          for (int k = from; k < (to > from ? to : from + 1); ++k) bits |= g[k];
          rows.push_back(bits);
        }
        missingList.append(1, ' ').append(std::to_string(byte));
      } else {
        rows = SubstituteGlyph(height);
        ++missing;
        missingList.append(1, ' ').append(std::to_string(byte));
      }
      src << "   ";
      for (uint8_t r : rows) src << ' ' << static_cast<int>(r) << ',';
      src << "  // " << byte << "\n";
    }
    src << "};\n";
    // Noted in the generated source, not on the terminal: a build prints
    // nothing but failures.
    if (!missingList.empty())
      src << "// " << in.path << " lacks" << missingList << "; "
          << (missing > 0 ? "drawn as boxes" : "resampled from the complete font") << "\n";
  }
  src << "\n}  // namespace platform::fontdata\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << src.str();
  return out.good() ? 0 : 1;
}
