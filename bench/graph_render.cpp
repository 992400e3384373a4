// Graphics speed: drawing a full graph into the framebuffer, and turning a
// 640 x 480 screen into sixel, kitty and braille text for the terminal.
#include <benchmark/benchmark.h>

#include <cmath>

#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/terminal/braille.h"
#include "platform/terminal/graphics_output.h"
#include "platform/terminal/kitty.h"
#include "platform/terminal/sixel.h"

namespace {

// The members are declared in the order they depend on each other, since each of machine, ui and
// graph is built from the one before it. The curves are turned into pixel rows once in the
// constructor, so no timed loop pays for the logarithms.
struct GraphRig {
  platform::ScriptedBackend backend;
  platform::Machine machine{backend, platform::MachineConfig{}};
  tui::Ui ui{machine};
  graph::Graph graph{ui};
  std::array<graph::CurvePixels, 4> curves{};

  GraphRig() {
    for (int s = 0; s < 4; ++s)
      for (int k = 0; k < graph::kGridPoints; ++k) {
        // For s = 0, x runs from 0.5 at k = 0 to 20 at k = 64; a larger s shifts the curve's
        // corner to a higher k.
        const double x = std::pow(40.0, k / 64.0) / (2.0 + s);
        // A fourth-order high-pass level: x = 1 gives 10·log10(1/2), about -3 dB, and large x
        // levels off at 0 dB. Adding s keeps the four curves 1 dB apart there instead of on top of
        // each other.
        const double db = 10 * std::log10(std::pow(x, 4) / (1 + std::pow(x, 4))) + s;
        curves[s][k] = graph.ValueToPixelY(graph::kScaleLevel, db);
      }
    graph.EnterGraphics();
  }
  void Draw() {
    // Clearing first makes every pass start from the same blank screen; its cost is part of the
    // framebuffer time.
    graph.Screen().Clear();
    graph.DrawAxes("MAGNITUDE RESPONSE", "dB  ", graph::kScaleLevel, 4,
                   {" A  ", " B  ", " C  ", " D  "});
    graph.PlotCurves(4, {&curves[0], &curves[1], &curves[2], &curves[3]});
  }
};

void BM_FullGraphIntoFramebuffer(benchmark::State& state) {
  GraphRig rig;
  for (auto _ : state) {
    rig.Draw();
    benchmark::DoNotOptimize(rig.machine.Graphics().pixels.data());
  }
}
BENCHMARK(BM_FullGraphIntoFramebuffer)->Unit(benchmark::kMicrosecond);

void BM_SixelFrame640x480(benchmark::State& state) {
  GraphRig rig;
  // Drawn once before the loop, so only the encoding is timed.
  rig.Draw();
  const platform::TerminalGeometry g{80, 25, 10, 20};  // an 800 x 500 pixel cell area
  for (auto _ : state) {
    // The string is made anew in each pass, so its allocation and release count in the time.
    std::string out =
        platform::RenderGraphicsFrame(rig.machine.Graphics(), platform::GraphicsMethod::Sixel, g,
                                      platform::terminal::ColourMode::TrueColour);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SixelFrame640x480)->Unit(benchmark::kMicrosecond);

void BM_KittyFrame640x480(benchmark::State& state) {
  GraphRig rig;
  rig.Draw();
  // The same geometry as for sixel, so the two times can be compared.
  const platform::TerminalGeometry g{80, 25, 10, 20};
  for (auto _ : state) {
    std::string out =
        platform::RenderGraphicsFrame(rig.machine.Graphics(), platform::GraphicsMethod::Kitty, g,
                                      platform::terminal::ColourMode::TrueColour);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_KittyFrame640x480)->Unit(benchmark::kMicrosecond);

void BM_BrailleTextFrame640x480(benchmark::State& state) {
  GraphRig rig;
  rig.Draw();
  // No cell size in pixels is given here. At 2 x 4 braille dots a cell, 80 x 30 cells hold 160 x
  // 120 dots, one for each 4 x 4 pixels of the screen.
  const platform::TerminalGeometry g{80, 30, 0, 0};
  for (auto _ : state) {
    std::string out =
        platform::RenderGraphicsFrame(rig.machine.Graphics(), platform::GraphicsMethod::Text, g,
                                      platform::terminal::ColourMode::TrueColour);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BrailleTextFrame640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
