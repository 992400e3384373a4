/*
 * Resamples the indexed screen by giving every target pixel the highest-ranked colour among the
 * source pixels it covers. ScaleIndexed asks ColourRanks for a ranking built from the whole
 * screen, turns pixels into ranks, takes maxima over rows and then columns, and maps the winning
 * rank back to a colour. Pixel values are masked to four bits, so they always index the 16-entry
 * tables.
 */
#include "platform/terminal/graphics_scale.h"

#include <algorithm>
#include <numeric>

namespace platform {

std::array<uint8_t, 16> ColourRanks(const Framebuffer& fb) {
  std::array<size_t, 16> count{};
  for (uint8_t p : fb.pixels) ++count[p & 0x0F];
  // Entry 0 stays out of the sort, so the background keeps rank 0 even when it is the rarest
  // colour.
  std::array<int, 16> order{};
  std::iota(order.begin(), order.end(), 0);
  // Most frequent first; ties by colour number, so ranks are deterministic.
  std::sort(order.begin() + 1, order.end(),
            [&](int a, int b) { return count[a] != count[b] ? count[a] > count[b] : a < b; });
  std::array<uint8_t, 16> rank{};
  for (int i = 0; i < 16; ++i) rank[order[i]] = static_cast<uint8_t>(i);
  rank[0] = 0;
  return rank;
}

std::vector<uint8_t> ScaleIndexed(const Framebuffer& fb, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(w) * h, 0);
  // A pixel buffer that does not match its dimensions yields an image of colour 0 instead of reads
  // past its end.
  if (fb.width <= 0 || fb.height <= 0 ||
      fb.pixels.size() != static_cast<size_t>(fb.width) * fb.height)
    return out;
  if (w == fb.width && h == fb.height) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = fb.pixels[i] & 0x0F;
    return out;
  }
  // Work in ranks, where "the rarest colour wins" is a plain maximum.
  const std::array<uint8_t, 16> rank = ColourRanks(fb);
  std::array<uint8_t, 16> colourOfRank{};
  for (int c = 0; c < 16; ++c) colourOfRank[rank[c]] = static_cast<uint8_t>(c);
  // Source span [from, to) of every target column and row.
  auto spans = [](int src, int dst) {
    std::vector<std::pair<int, int>> s(static_cast<size_t>(dst));
    for (int i = 0; i < dst; ++i) {
      const int from = static_cast<int>(static_cast<int64_t>(i) * src / dst);
      const int to = static_cast<int>(static_cast<int64_t>(i + 1) * src / dst);
      // Enlarging can give an empty span, so each keeps at least one pixel: going from 2 to 5
      // reads sources 0, 0, 0, 1, 1.
      s[i] = {from, std::max(to, from + 1)};
    }
    return s;
  };
  const auto xs = spans(fb.width, w), ys = spans(fb.height, h);
  std::vector<uint8_t> column(static_cast<size_t>(fb.width));  // best rank per column
  for (int ty = 0; ty < h; ++ty) {
    const uint8_t* src = fb.pixels.data() + static_cast<size_t>(ys[ty].first) * fb.width;
    for (int x = 0; x < fb.width; ++x) column[x] = rank[src[x] & 0x0F];
    for (int sy = ys[ty].first + 1; sy < ys[ty].second; ++sy) {
      src = fb.pixels.data() + static_cast<size_t>(sy) * fb.width;
      for (int x = 0; x < fb.width; ++x) column[x] = std::max(column[x], rank[src[x] & 0x0F]);
    }
    uint8_t* row = out.data() + static_cast<size_t>(ty) * w;
    for (int tx = 0; tx < w; ++tx) {
      uint8_t best = column[xs[tx].first];
      for (int sx = xs[tx].first + 1; sx < xs[tx].second; ++sx) best = std::max(best, column[sx]);
      row[tx] = colourOfRank[best];
    }
  }
  return out;
}

}  // namespace platform
