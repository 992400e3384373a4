// Speed of the box model: one system's curves on the 65-point grid (goal
// 10 µs), and the cut-off search the misc window runs after every change.
#include <benchmark/benchmark.h>

#include "core/air.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"

namespace {

vortamen::SystemSlot EqualizedSystem() {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  s.eq = {3, 25.0, 30.0, 1.0};
  return s;
}

void BM_EvaluateSystem(benchmark::State& state) {
  const vortamen::SystemSlot slot = EqualizedSystem();
  const core::AirConditions air = core::DefaultAir();
  for (auto _ : state) benchmark::DoNotOptimize(vortamen::EvaluateSystem(slot, air));
}
BENCHMARK(BM_EvaluateSystem);

void BM_EvaluateFourSystems(benchmark::State& state) {
  vortamen::SystemSlot slots[4] = {vortamen::DefaultSystem(), EqualizedSystem(),
                                   vortamen::DefaultSystem(), vortamen::DefaultSystem()};
  slots[2].BoxType = 1;
  slots[3].BoxType = 2;
  const core::AirConditions air = core::DefaultAir();
  for (auto _ : state) {
    for (const auto& s : slots) benchmark::DoNotOptimize(vortamen::EvaluateSystem(s, air));
  }
}
BENCHMARK(BM_EvaluateFourSystems);

void BM_CutOffs(benchmark::State& state) {
  const vortamen::SystemSlot slot = EqualizedSystem();
  for (auto _ : state) benchmark::DoNotOptimize(vortamen::ComputeCutOffs(slot));
}
BENCHMARK(BM_CutOffs);

}  // namespace
