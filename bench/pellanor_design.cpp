// Speed of the crossover computations: the component values of the slowest
// design (three-way fourth order, both Newton searches' worth of work in the
// alignment) and the 65-point response of a design. Goals: 20 µs and 50 µs.
#include <benchmark/benchmark.h>

#include "pellanor/design.h"
#include "pellanor/response.h"

namespace {

pellanor::CrossoverSetup FourthOrderThreeWay(uint8_t bpType) {
  pellanor::CrossoverSetup s = pellanor::kThreeWayDefaults;
  s.Order = 3;
  s.BpType = bpType;
  return s;
}

void BM_ComponentValuesThreeWayFourthOrder(benchmark::State& state) {
  const pellanor::CrossoverSetup setup = FourthOrderThreeWay(static_cast<uint8_t>(state.range(0)));
  for (auto _ : state) {
    pellanor::ComponentValues v = pellanor::DesignNetwork(setup);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ComponentValuesThreeWayFourthOrder)
    ->Arg(pellanor::kTrnsR)
    ->Arg(pellanor::kCscDR)
    ->Unit(benchmark::kMicrosecond);

void BM_Response65Points(benchmark::State& state) {
  const pellanor::CrossoverSetup setup = FourthOrderThreeWay(pellanor::kCscDR);
  const pellanor::ComponentValues values = pellanor::DesignNetwork(setup);
  for (auto _ : state) {
    pellanor::ResponseSet r = pellanor::ComputeResponses(setup, values, 10.0);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Response65Points)->Unit(benchmark::kMicrosecond);

}  // namespace
