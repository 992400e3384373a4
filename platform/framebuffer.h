// An indexed-colour image: what the graphics screen shows.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour numbers 0..15, row by row

  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, uint8_t c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace platform
