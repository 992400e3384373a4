// The whole program's speed goals: a plot of four systems (evaluate them and
// draw one graph into the framebuffer), goal 1 ms; start to the first
// complete DATA ENTRY screen on the headless face, goal 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "graph/graph.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tui/ui.h"
#include "vortamen/plots.h"
#include "vortamen/program.h"

namespace {

void BM_PlotFourSystemsOneGraph(benchmark::State& state) {
  platform::ScriptedBackend keys;
  platform::Machine machine(keys, {});
  tui::Ui ui(machine);
  graph::Graph g(ui);
  g.EnterGraphics();
  std::array<vortamen::SystemSlot, 4> slots{};
  slots.fill(vortamen::DefaultSystem());
  for (uint8_t i = 0; i < 4; ++i) slots[i].BoxType = static_cast<uint8_t>(i % 3);
  slots[3].eq.EqOrder = 3;
  const core::AirConditions air = core::DefaultAir();
  for (auto _ : state) {
    const auto data = box::EvaluatePlot<vortamen::Program>(15, slots, air);
    auto plan = box::BuildGraph<vortamen::Program>(g, data, 'M', 20.0, "80.0");
    graph::CurveList list{};
    for (size_t i = 0; i < graph::kMaxCurves; ++i) list[i] = &plan->curves[i];
    g.Screen().Clear();
    g.DrawAxes(plan->title, plan->unit, plan->scale, plan->curveCount, plan->labels);
    g.PlotCurves(plan->curveCount, list);
    benchmark::DoNotOptimize(machine.Graphics().pixels.data());
  }
}
BENCHMARK(BM_PlotFourSystemsOneGraph)->Unit(benchmark::kMicrosecond);

void BM_StartToFirstScreen(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vortamen_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string session = (dir / "vortamen.ses").string();
  for (auto _ : state) {
    platform::ScriptedBackend keys;
    keys.Push(platform::keys::Char(' '));  // leaves the title box
    platform::Machine machine(keys, {});
    vortamen::Program program(machine, session);
    try {
      program.Run();
    } catch (const platform::KeysExhausted&) {
      // The main menu waits for its first key: the screen is complete.
    }
    benchmark::DoNotOptimize(keys.LastScreen().cells.data());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartToFirstScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
