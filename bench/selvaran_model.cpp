// Speed of the band-pass model: one system prepared and solved at the 65
// grid frequencies in its slowest configuration (pipe-vented front, PR rear,
// Parallel, third-order equalizer, inductor and capacitor in series), goal
// 10 µs; and the whole curve computation the plot runs per system.
#include <benchmark/benchmark.h>

#include <numbers>

#include "box/derived.h"
#include "core/air.h"
#include "core/driver.h"
#include "core/grid.h"
#include "selvaran/curves.h"
#include "selvaran/model.h"

namespace {

selvaran::SystemSlot SlowestSystem(const core::AirConditions& air) {
  selvaran::SystemSlot s = selvaran::DefaultSystem();
  s.RearType = static_cast<uint8_t>(selvaran::RearKind::Pr);
  s.FrontType = static_cast<uint8_t>(selvaran::FrontKind::pVent);
  s.Connection = static_cast<uint8_t>(selvaran::ConnectionKind::Parallel);
  s.eq.EqOrder = 3;
  s.passive.PassiveType = core::kPassiveBoth;
  s.passive.Rs = 0.2;
  box::StoreDriverDerived(s, core::ComputeDriverDerived(s.driver, air));
  selvaran::RecomputeElements(s, air);
  return s;
}

void BM_PrepareAndSolve65(benchmark::State& state) {
  const core::AirConditions air = core::DefaultAir();
  const selvaran::SystemSlot slot = SlowestSystem(air);
  const core::GridArray& grid = core::FrequencyGrid();
  for (auto _ : state) {
    const selvaran::PreparedSystem p = selvaran::PrepareSystem(slot, air);
    for (double f : grid) {
      benchmark::DoNotOptimize(selvaran::SolveNetwork(p, 2.0 * std::numbers::pi * f));
    }
  }
}
BENCHMARK(BM_PrepareAndSolve65);

void BM_SystemCurves(benchmark::State& state) {
  const core::AirConditions air = core::DefaultAir();
  const selvaran::SystemSlot slot = SlowestSystem(air);
  for (auto _ : state) benchmark::DoNotOptimize(selvaran::ComputeSystemCurves(slot, air));
}
BENCHMARK(BM_SystemCurves);

}  // namespace
