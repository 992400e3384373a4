// The 80 x 25 text screen: a code page 437 character and an attribute per cell.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

// Attribute byte as on the PC: bits 0-3 foreground, bits 4-6 background,
// bit 7 blink (or, with blinking switched off, a bright background).
constexpr uint8_t MakeAttr(uint8_t fg, uint8_t bg) {
  return static_cast<uint8_t>((fg & 0x0F) | ((bg & 0x0F) << 4));
}
constexpr uint8_t AttrFg(uint8_t attr) {
  return attr & 0x0F;
}
constexpr uint8_t AttrBg(uint8_t attr) {
  return (attr >> 4) & 0x0F;
}

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  std::array<Cell, kScreenCols * kScreenRows> cells{};
  bool cursorVisible = false;
  int cursorCol = 0;  // 0-based screen column of the hardware cursor
  int cursorRow = 0;  // 0-based screen row

  Cell& At(int col, int row) { return cells[row * kScreenCols + col]; }
  const Cell& At(int col, int row) const { return cells[row * kScreenCols + col]; }
  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace platform
