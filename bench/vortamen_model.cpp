// Speed of the box model: one system's curves on the 65-point grid (goal
// 8 µs), and the cut-off search the misc window runs after every change.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/air.h"
#include "core/complex.h"
#include "core/driver.h"
#include "core/grid.h"
#include "core/poly.h"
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

// The angles and logarithms of BM_EvaluateSystem alone, with the same
// functions (core::ComplexArg, core::Log10) on the same arguments (G, H, S
// and Z at each point, and the magnitudes of G, H, S and the SPL): the part
// of its time no faster arithmetic can take away.
struct LibraryArguments {
  std::vector<core::ComplexValue> angles;
  std::vector<double> levels;
};

LibraryArguments ArgumentsOf(const vortamen::SystemSlot& slot, const core::AirConditions& air) {
  using namespace core;
  const vortamen::ResponsePolynomials p = vortamen::BuildPolynomials(slot);
  const DriverDerived derived = ComputeDriverDerived(slot.driver, air);
  LibraryArguments args;
  for (double f : FrequencyGrid()) {
    const double x = f / slot.driver.fS;
    const ComplexValue D = PolyAtJw(p.D, 5, x), DM = PolyAtJw(p.DM, 5, x);
    const ComplexValue G = PolyAtJw(p.N, 5, x) / D;
    const ComplexValue H = MakeComplex(0.0, -(x * x * x)) / PolyAtJw(p.E, 3, x);
    const ComplexValue S = G * H;
    const ComplexValue Z = slot.driver.RE * D / DM;
    args.angles.insert(args.angles.end(), {G, H, S, Z});
    args.levels.insert(args.levels.end(), {ComplexAbs(G), ComplexAbs(H), ComplexAbs(S),
                                           ComplexAbs(S) * derived.PressurePerVolt / 2e-5});
  }
  return args;
}

void BM_LibraryCallsAlone(benchmark::State& state) {
  const LibraryArguments args = ArgumentsOf(EqualizedSystem(), core::DefaultAir());
  for (auto _ : state) {
    for (const core::ComplexValue z : args.angles) benchmark::DoNotOptimize(core::ComplexArg(z));
    for (const double m : args.levels) benchmark::DoNotOptimize(core::Log10(m));
  }
}
BENCHMARK(BM_LibraryCallsAlone);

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
