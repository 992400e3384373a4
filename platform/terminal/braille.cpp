#include "platform/terminal/braille.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/cp437.h"
#include "platform/terminal/decimal.h"
#include "platform/terminal/graphics_scale.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// The widest rendering: the 80 columns the programs draw in.
constexpr int kMaxRenderingCols = 80;

// Braille dot bits by (dot column, dot row).
constexpr std::array<std::array<uint8_t, 4>, 2> kDotBit{
    {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};

// Whether a text cell of the graphics screen shows text (a blank, 0 or
// 255 leaves its pixels to show).
bool ShowsText(const TextCell& t) {
  return t.ch != 0 && t.ch != ' ' && t.ch != 0xFF;
}

// The rendering row of every graphics text row that holds text, when the
// rendering has fewer rows than the graphics screen: as near as can be to
// where the row lies on the screen (so a scale label stays on its grid
// line), in their order, each on a row of its own while that can be (two
// rows whose texts share no column may share one if need be). -1 for a row
// without text.
std::vector<int> TextRowPlaces(const Framebuffer& fb, int cols, int rows) {
  const int sourceRows = fb.TextRows();
  std::vector<int> place(static_cast<size_t>(sourceRows), -1);
  struct TextRow {
    int row;
    std::bitset<kMaxRenderingCols> columns;
  };
  std::vector<TextRow> text;
  for (int t = 0; t < sourceRows; ++t) {
    TextRow tr{t, {}};
    for (int col = 0; col < cols && col < kMaxRenderingCols; ++col)
      tr.columns[static_cast<size_t>(col)] = ShowsText(fb.TextAt(col, t));
    if (tr.columns.any()) text.push_back(tr);
  }
  const int n = static_cast<int>(text.size());
  // The row that holds the middle of a text row, as it holds the middle of
  // a grid line the text labels.
  auto nearest = [&](int i) {
    return std::min(rows - 1, (2 * text[i].row + 1) * rows / (2 * sourceRows));
  };
  // The least sum of squared distances from those rows (so a run of
  // rows that must spread out does so evenly about its place), a shared row
  // counting as far as a distance of two; by dynamic programming over (text
  // row, rendering row, whether it shares that row with the one before).
  constexpr double kSharePenalty = 4.0;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const bool small = static_cast<int64_t>(n) * rows * rows <= 1000000;
  if (n == 0 || !small) {
    for (int i = 0; i < n; ++i) place[text[i].row] = nearest(i);
    return place;
  }
  const size_t states = static_cast<size_t>(rows) * 2;
  std::vector<double> cost(static_cast<size_t>(n) * states, kNone);
  std::vector<int> from(static_cast<size_t>(n) * states, -1);
  auto at = [&](int i, int r, int shared) {
    return static_cast<size_t>(i) * states + static_cast<size_t>(r) * 2 + shared;
  };
  // Moving a row up costs a little more than moving it down, so of two rows
  // that meet the upper one keeps its place (a scale label on its grid line,
  // the frequencies below it).
  auto distance = [&](int i, int r) {
    const int d = r - nearest(i);
    return d * d + (d < 0 ? 0.1 * -d : 0.0);
  };
  for (int r = 0; r < rows; ++r) cost[at(0, r, 0)] = distance(0, r);
  for (int i = 1; i < n; ++i) {
    const bool meets = (text[i].columns & text[i - 1].columns).any();
    for (int r = 0; r < rows; ++r) {
      const double d = distance(i, r);
      // On a row of its own, below the one before.
      for (int p = 0; p < r; ++p) {
        for (int shared = 0; shared < 2; ++shared) {
          const double c = cost[at(i - 1, p, shared)] + d;
          if (c < cost[at(i, r, 0)]) {
            cost[at(i, r, 0)] = c;
            from[at(i, r, 0)] = p * 2 + shared;
          }
        }
      }
      // On the row of the one before, which has it to itself.
      if (!meets && cost[at(i - 1, r, 0)] + d + kSharePenalty < cost[at(i, r, 1)]) {
        cost[at(i, r, 1)] = cost[at(i - 1, r, 0)] + d + kSharePenalty;
        from[at(i, r, 1)] = r * 2;
      }
    }
  }
  int best = -1;  // rendering row * 2 + shared of the last text row
  double bestCost = kNone;
  for (int r = 0; r < rows; ++r) {
    for (int shared = 0; shared < 2; ++shared) {
      if (cost[at(n - 1, r, shared)] < bestCost) {
        bestCost = cost[at(n - 1, r, shared)];
        best = r * 2 + shared;
      }
    }
  }
  if (best < 0) {  // more texts than rows: some must overlap
    for (int i = 0; i < n; ++i) place[text[i].row] = nearest(i);
    return place;
  }
  for (int i = n - 1; i >= 0; --i) {
    place[text[i].row] = best / 2;
    best = from[at(i, best / 2, best % 2)];
  }
  return place;
}

void AppendForeground(std::string& out, const std::optional<terminal::ColourMode>& mode,
                      int colour) {
  if (!mode) return;
  out += "\x1b[";
  terminal::AppendColour(out, *mode, colour, false);
  out += 'm';
}

}  // namespace

TextRendering BuildTextRendering(const Framebuffer& fb, int maxCols, int maxRows) {
  TextRendering r;
  r.cols = std::max(0, std::min(TextRenderingCols(fb), maxCols));
  r.rows = std::max(0, std::min(TextRenderingRows(fb), maxRows));
  r.cells.assign(static_cast<size_t>(r.cols) * r.rows, TextRenderCell{});
  if (fb.pixels.size() != static_cast<size_t>(fb.width) * fb.height || r.rows == 0) return r;
  const std::array<uint8_t, 16> rank = ColourRanks(fb);
  const int h = fb.charHeight;
  const bool twoColour = fb.colours == 2;  // every colour but black shows white
  const bool textLayer = fb.text.size() == static_cast<size_t>(fb.TextCols()) * fb.TextRows();
  // The graphics screen's text rows spread over the rendering's rows: one to
  // one when it has them all, else its dot rows resampled.
  const int sourceRows = TextRenderingRows(fb);
  const int64_t pixelRows = static_cast<int64_t>(sourceRows) * h;
  const int64_t dotRows = static_cast<int64_t>(r.rows) * 4;
  auto dotRowStart = [&](int64_t k) { return static_cast<int>(k * pixelRows / dotRows); };
  const bool scaled = r.rows < sourceRows;
  const std::vector<int> place =
      scaled && textLayer ? TextRowPlaces(fb, r.cols, r.rows) : std::vector<int>{};

  for (int row = 0; row < r.rows; ++row) {
    for (int col = 0; col < r.cols; ++col) {
      uint8_t dots = 0, colour = 0;
      for (int dr = 0; dr < 4; ++dr) {
        const int64_t k = static_cast<int64_t>(row) * 4 + dr;
        for (int y = dotRowStart(k); y < dotRowStart(k + 1); ++y) {
          if (y >= fb.height) break;
          // The pixels of a cell that shows text belong to the text.
          if (textLayer && ShowsText(fb.TextAt(col, y / h))) continue;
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
      TextRenderCell& cell = r.cells[static_cast<size_t>(row) * r.cols + col];
      if (dots != 0) cell = {static_cast<char32_t>(0x2800 + dots), colour};
      if (twoColour && cell.colour != 0) cell.colour = 15;
    }
  }
  if (!textLayer) return r;
  for (int t = 0; t < sourceRows; ++t) {
    const int row = scaled ? place[t] : t;
    if (row < 0 || row >= r.rows) continue;
    for (int col = 0; col < r.cols; ++col) {
      const TextCell text = fb.TextAt(col, t);
      if (!ShowsText(text)) continue;
      r.cells[static_cast<size_t>(row) * r.cols + col] = {
          Cp437ToUnicode(text.ch), twoColour && text.colour != 0 ? uint8_t{15} : text.colour};
    }
  }
  return r;
}

std::string EncodeTextRendering(const TextRendering& r,
                                const std::optional<terminal::ColourMode>& colours) {
  std::string out;
  out.reserve(static_cast<size_t>(r.cols) * r.rows * 4 + 64);
  // Everything reset, then the background black.
  out += "\x1b[0";
  if (colours) {
    out += ';';
    terminal::AppendColour(out, *colours, 0, true);
  }
  out += 'm';
  int current = -1;
  for (int row = 0; row < r.rows; ++row) {
    out += "\x1b[";
    terminal::AppendDecimal(out, row + 1);
    out += ";1H";
    for (int col = 0; col < r.cols; ++col) {
      const TextRenderCell& c = r.At(col, row);
      if (c.glyph != U' ' && c.colour != current) {
        AppendForeground(out, colours, c.colour);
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
