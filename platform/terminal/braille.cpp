#include "platform/terminal/braille.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/terminal/graphics_scale.h"

namespace platform {
namespace {

// Braille dot bits by (dot column, dot row).
constexpr std::array<std::array<uint8_t, 4>, 2> kDotBit{
    {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendNumber(std::string& out, int v) {
  out += std::to_string(v);
}

void AppendColour(std::string& out, terminal::ColourMode mode, int colour, bool background) {
  switch (mode) {
    case terminal::ColourMode::TrueColour: {
      const auto& c = terminal::kVgaPalette[colour & 15];
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, c.r);
      out += ';';
      AppendNumber(out, c.g);
      out += ';';
      AppendNumber(out, c.b);
      break;
    }
    case terminal::ColourMode::Cube256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, terminal::Cube256Index(colour & 15));
      break;
    case terminal::ColourMode::Ansi16: {
      const int a = terminal::AnsiIndex(colour & 15);
      AppendNumber(out, (background ? 40 : 30) + (a & 7) + (a >= 8 ? 60 : 0));
      break;
    }
  }
}

}  // namespace

TextRendering BuildTextRendering(const Framebuffer& fb, int maxCols, int maxRows) {
  TextRendering r;
  r.cols = std::max(0, std::min(TextRenderingCols(fb), maxCols));
  r.rows = std::max(0, std::min(TextRenderingRows(fb), maxRows));
  r.cells.assign(static_cast<size_t>(r.cols) * r.rows, TextRenderCell{});
  if (fb.pixels.size() != static_cast<size_t>(fb.width) * fb.height) return r;
  const std::array<uint8_t, 16> rank = ColourRanks(fb);
  const int h = fb.charHeight;
  std::array<int, 5> dotRowStart{};  // pixel offsets of the four dot rows in a cell
  for (int i = 0; i <= 4; ++i) dotRowStart[i] = i * h / 4;
  const bool twoColour = fb.colours == 2;  // every colour but black shows white
  const bool textLayer = fb.text.size() == static_cast<size_t>(fb.TextCols()) * fb.TextRows();

  for (int row = 0; row < r.rows; ++row) {
    for (int col = 0; col < r.cols; ++col) {
      TextRenderCell& cell = r.cells[static_cast<size_t>(row) * r.cols + col];
      const TextCell text = textLayer ? fb.TextAt(col, row) : TextCell{};
      if (text.ch != 0 && text.ch != ' ' && text.ch != 0xFF) {
        cell = {Cp437ToUnicode(text.ch), twoColour && text.colour != 0 ? uint8_t{15} : text.colour};
        continue;
      }
      uint8_t dots = 0, colour = 0;
      for (int dr = 0; dr < 4; ++dr) {
        for (int y = row * h + dotRowStart[dr]; y < row * h + dotRowStart[dr + 1]; ++y) {
          if (y >= fb.height) break;
          const uint8_t* line = fb.pixels.data() + static_cast<size_t>(y) * fb.width;
          for (int dc = 0; dc < 2; ++dc) {
            for (int x = col * 8 + dc * 4; x < col * 8 + dc * 4 + 4 && x < fb.width; ++x) {
              const uint8_t p = line[x] & 0x0F;
              if (p == 0) continue;
              dots |= kDotBit[dc][dr];
              if (rank[p] > rank[colour]) colour = p;
            }
          }
        }
      }
      if (dots != 0) cell = {static_cast<char32_t>(0x2800 + dots), colour};
      if (twoColour && cell.colour != 0) cell.colour = 15;
    }
  }
  return r;
}

std::string EncodeTextRendering(const TextRendering& r, terminal::ColourMode mode) {
  std::string out;
  out.reserve(static_cast<size_t>(r.cols) * r.rows * 4 + 64);
  out += "\x1b[0;";
  AppendColour(out, mode, 0, true);
  out += 'm';
  int current = -1;
  for (int row = 0; row < r.rows; ++row) {
    out += "\x1b[";
    AppendNumber(out, row + 1);
    out += ";1H";
    for (int col = 0; col < r.cols; ++col) {
      const TextRenderCell& c = r.At(col, row);
      if (c.glyph != U' ' && c.colour != current) {
        out += "\x1b[";
        AppendColour(out, mode, c.colour, false);
        out += 'm';
        current = c.colour;
      }
      AppendUtf8(out, c.glyph);
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string TextRenderingDump(const TextRendering& r) {
  std::string out;
  for (int row = 0; row < r.rows; ++row) {
    for (int col = 0; col < r.cols; ++col) AppendUtf8(out, r.At(col, row).glyph);
    out += '\n';
  }
  out += "--\n";
  static constexpr char kHex[] = "0123456789abcdef";
  for (int row = 0; row < r.rows; ++row) {
    for (int col = 0; col < r.cols; ++col) {
      const TextRenderCell& c = r.At(col, row);
      out += c.glyph == U' ' ? '.' : kHex[c.colour & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform
