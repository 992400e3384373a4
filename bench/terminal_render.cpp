// The text screen turned into terminal bytes: a whole frame, and the frame
// after one field of a data window changed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/terminal/renderer.h"

namespace {

using platform::Cell;
using platform::Screen;
using platform::terminal::ColourMode;
using platform::terminal::ScreenRenderer;

// A screen as the programs draw it: a blue background, framed windows in a
// few colours, text in them.
Screen ProgramLikeScreen() {
  Screen s;
  for (Cell& c : s.cells) c = Cell{' ', 0x17};
  auto box = [&](int x1, int y1, int x2, int y2, uint8_t attr) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        uint8_t ch = ' ';
        if (y == y1 || y == y2) ch = 0xCD;
        if (x == x1 || x == x2) ch = 0xBA;
        s.At(x, y) = Cell{ch, attr};
      }
    const char* text = "fS  25.000 Hz   VAS  120.00 l";
    for (int y = y1 + 1; y < y2; ++y)
      for (int i = 0; text[i] != '\0' && x1 + 2 + i < x2; ++i)
        s.At(x1 + 2 + i, y).ch = static_cast<uint8_t>(text[i]);
  };
  box(0, 0, 39, 12, 0x1E);
  box(40, 0, 79, 12, 0x3F);
  box(0, 13, 79, 22, 0x70);
  box(20, 5, 59, 18, 0x4F);
  return s;
}

Screen RandomScreen() {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> byte(0, 255);
  Screen s;
  for (Cell& c : s.cells)
    c = Cell{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
  return s;
}

void FullFrame(benchmark::State& state, const Screen& screen, ColourMode mode) {
  ScreenRenderer r(mode);
  std::string out;
  out.reserve(1 << 16);
  for (auto _ : state) {
    r.Invalidate();
    out.clear();
    r.Render(screen, false, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_FullFrameProgramScreen(benchmark::State& state) {
  FullFrame(state, ProgramLikeScreen(), ColourMode::TrueColour);
}
BENCHMARK(BM_FullFrameProgramScreen);

// Every cell in its own colours: the most the renderer ever sends.
void BM_FullFrameRandomCells(benchmark::State& state) {
  FullFrame(state, RandomScreen(), ColourMode::TrueColour);
}
BENCHMARK(BM_FullFrameRandomCells);

// A field of a data window retyped: eight cells change, the cursor sits at
// the field, in 24-bit colour (the longest colour sequences).
void BM_OneFieldChange(benchmark::State& state) {
  ScreenRenderer r(ColourMode::TrueColour);
  Screen a = ProgramLikeScreen(), b = a;
  const char* values[2] = {"  25.000", "1234.567"};
  for (int i = 0; i < 8; ++i) {
    a.At(50 + i, 3) = Cell{static_cast<uint8_t>(values[0][i]), 0x4F};
    b.At(50 + i, 3) = Cell{static_cast<uint8_t>(values[1][i]), 0x4F};
  }
  a.cursorVisible = b.cursorVisible = true;
  a.cursorRow = b.cursorRow = 3;
  a.cursorCol = 57;
  b.cursorCol = 58;
  std::string out;
  out.reserve(1 << 16);
  r.Render(a, false, out);
  bool flip = false;
  size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    r.Render(flip ? a : b, false, out);
    flip = !flip;
    bytes = std::max(bytes, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);  // the largest frame
}
BENCHMARK(BM_OneFieldChange);

}  // namespace
