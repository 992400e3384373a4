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

// The left margin of a graph: its scale labels and the letters of its unit.
constexpr int kMarginCols = 6;

struct TextRow {
  int row;                                 // graphics text row
  std::bitset<kMaxRenderingCols> columns;  // the columns that show text
  bool margin;                             // every text lies in the left margin
};

std::vector<TextRow> TextRowsOf(const Framebuffer& fb, int cols) {
  std::vector<TextRow> text;
  for (int t = 0; t < fb.TextRows(); ++t) {
    TextRow tr{t, {}, true};
    for (int col = 0; col < cols && col < kMaxRenderingCols; ++col) {
      if (!ShowsText(fb.TextAt(col, t))) continue;
      tr.columns[static_cast<size_t>(col)] = true;
      if (col >= kMarginCols) tr.margin = false;
    }
    if (tr.columns.any()) text.push_back(tr);
  }
  return text;
}

// The rendering row of every graphics text row that holds text, when the
// rendering has fewer rows than the graphics screen; -1 for a row without
// text or one left out. Texts keep their order, each on a row of its own
// while that can be (two rows whose texts share no column may share one if
// need be), as near as can be to where the row lies on the screen. A row of
// the left margin (a scale label, a letter of the unit) stands exactly on the
// row of its grid line or is left out: moved, it would label another line,
// and it never shares a row.
std::vector<int> TextRowPlaces(const Framebuffer& fb, int cols, int rows) {
  const int sourceRows = fb.TextRows();
  std::vector<int> place(static_cast<size_t>(sourceRows), -1);
  const std::vector<TextRow> text = TextRowsOf(fb, cols);
  const int n = static_cast<int>(text.size());
  // The row that holds the middle of a text row, as it holds the middle of
  // a grid line the text labels.
  auto nearest = [&](int i) {
    return std::min(rows - 1, (2 * text[i].row + 1) * rows / (2 * sourceRows));
  };
  if (n == 0 || rows <= 0) return place;
  // The least sum of squared distances from those rows (so a run of rows
  // that must spread out does so evenly about its place), a shared row
  // counting as far as a distance of two and a margin row left out a little
  // more; by dynamic programming over (text, rendering row of the last text
  // placed, how the text was handled).
  constexpr double kSharePenalty = 4.0;
  constexpr double kLeftOut = 3.0;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  enum How : int { kAlone = 0, kShared = 1, kSkipped = 2, kHows = 3 };
  // Rendering rows counted from 1; 0 is "no text placed yet".
  const size_t slots = static_cast<size_t>(rows) + 1;
  const size_t states = slots * kHows;
  std::vector<double> cost(static_cast<size_t>(n) * states, kNone);
  std::vector<int> from(static_cast<size_t>(n) * states, -1);
  auto at = [&](int i, int slot, int how) {
    return static_cast<size_t>(i) * states + static_cast<size_t>(slot) * kHows +
           static_cast<size_t>(how);
  };
  // Moving a row up costs a little more than moving it down, so of two rows
  // that meet the upper one keeps its place (a scale label on its grid line,
  // the frequencies below it). A margin row does not move.
  auto distance = [&](int i, int r) {
    const int d = r - nearest(i);
    if (text[i].margin) return d == 0 ? 0.0 : kNone;
    return d * d + (d < 0 ? 0.1 * -d : 0.0);
  };
  auto relax = [&](int i, int slot, int how, double c, int previous) {
    if (c < cost[at(i, slot, how)]) {
      cost[at(i, slot, how)] = c;
      from[at(i, slot, how)] = previous;
    }
  };
  for (int r = 0; r < rows; ++r) relax(0, r + 1, kAlone, distance(0, r), -1);
  if (text[0].margin) relax(0, 0, kSkipped, kLeftOut, -1);
  for (int i = 1; i < n; ++i) {
    const bool meets = (text[i].columns & text[i - 1].columns).any();
    // The cheapest state of the text before on a row above each row.
    double best = kNone;
    int bestState = -1;
    for (int slot = 0; slot < static_cast<int>(slots); ++slot) {
      if (slot > 0) relax(i, slot, kAlone, best + distance(i, slot - 1), bestState);
      for (int how = 0; how < kHows; ++how) {
        const double c = cost[at(i - 1, slot, how)];
        if (c == kNone) continue;
        const int state = slot * kHows + how;
        if (c < best) {
          best = c;
          bestState = state;
        }
        if (text[i].margin) relax(i, slot, kSkipped, c + kLeftOut, state);
        // On the row of the text before, which has it to itself.
        if (how == kAlone && slot > 0 && !meets && !text[i].margin && !text[i - 1].margin)
          relax(i, slot, kShared, c + distance(i, slot - 1) + kSharePenalty, state);
      }
    }
  }
  int last = -1;
  double lastCost = kNone;
  for (int slot = 0; slot < static_cast<int>(slots); ++slot) {
    for (int how = 0; how < kHows; ++how) {
      if (cost[at(n - 1, slot, how)] < lastCost) {
        lastCost = cost[at(n - 1, slot, how)];
        last = slot * kHows + how;
      }
    }
  }
  if (last < 0) {  // more texts than rows: some must overlap
    for (int i = 0; i < n; ++i) place[text[i].row] = nearest(i);
    return place;
  }
  for (int i = n - 1; i >= 0 && last >= 0; --i) {
    const int slot = last / kHows, how = last % kHows;
    if (how != kSkipped) place[text[i].row] = slot - 1;
    last = from[at(i, slot, how)];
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

  // The braille cell of column `col` from the pixel rows [span(dr),
  // span(dr + 1)) of each of its four dot rows.
  auto cellOf = [&](int col, auto span) {
    uint8_t dots = 0, colour = 0;
    for (int dr = 0; dr < 4; ++dr) {
      for (int y = span(dr); y < span(dr + 1); ++y) {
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
    TextRenderCell cell;
    if (dots != 0) cell = {static_cast<char32_t>(0x2800 + dots), colour};
    if (twoColour && cell.colour != 0) cell.colour = 15;
    return cell;
  };
  for (int row = 0; row < r.rows; ++row) {
    const int64_t first = static_cast<int64_t>(row) * 4;
    for (int col = 0; col < r.cols; ++col)
      r.cells[static_cast<size_t>(row) * r.cols + col] =
          cellOf(col, [&](int dr) { return dotRowStart(first + dr); });
  }
  if (!textLayer) return r;
  // Between the texts of a row, a cell that is dark on the screen's text row
  // stays clear, whatever dots of other rows fall on its rendering row: the
  // inside of a box of text shows nothing of the graph behind it.
  if (scaled) {
    for (int t = 0; t < sourceRows; ++t) {
      const int row = place[t];
      if (row < 0 || row >= r.rows) continue;
      int firstText = -1, lastText = -1;
      for (int col = 0; col < r.cols; ++col) {
        if (!ShowsText(fb.TextAt(col, t))) continue;
        if (firstText < 0) firstText = col;
        lastText = col;
      }
      if (firstText < 0) continue;
      for (int col = firstText + 1; col < lastText; ++col) {
        if (ShowsText(fb.TextAt(col, t))) continue;
        if (cellOf(col, [&](int dr) { return t * h + dr * h / 4; }).glyph == U' ')
          r.cells[static_cast<size_t>(row) * r.cols + col] = TextRenderCell{};
      }
    }
  }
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
