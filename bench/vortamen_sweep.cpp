// Speed of `vortamen sweep`: a million vented designs (the default driver,
// VB 10 to 59.95 l in 0.05 l steps, fB 20 to 59.96 Hz in 0.04 Hz steps,
// every one a box with a vent longer than 0.01 cm), evaluated and written as
// CSV to nowhere, on one thread and on every core; and the rows alone, on
// one thread, by the vectorised evaluation and by the exact path.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <ostream>
#include <streambuf>
#include <vector>

#include "vortamen/sweep_run.h"

namespace {

vortamen::SweepRequest MillionVented() {
  vortamen::SweepRequest r;
  vortamen::SweepPlan& p = r.plan;
  p.base = vortamen::DefaultSystem();
  p.base.BoxType = static_cast<uint8_t>(vortamen::BoxKind::Vented);
  p.air = core::DefaultAir();
  p.watts = p.base.driver.PE;
  p.vb = *batch::ReadRange("10:59.95:0.05");
  p.second = *batch::ReadRange("20:59.96:0.04");
  p.vp = batch::Range{0.0, 0.0, 0.0, 1};
  r.heading.type = "vented";
  r.heading.watts = p.watts;
  r.heading.designs = p.Count();
  return r;
}

unsigned Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

// Counts the bytes and throws them away.
class NullBuffer : public std::streambuf {
 public:
  size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<size_t>(n);
    return n;
  }
  int overflow(int c) override {
    ++bytes;
    return c;
  }
};

benchmark::Counter PerDesign(double designs) {
  return benchmark::Counter(
      designs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole sweep, rows written; argument: jobs (1, and one per core).
void BM_SweepMillionVented(benchmark::State& state) {
  vortamen::SweepRequest r = MillionVented();
  r.jobs = static_cast<unsigned>(state.range(0));
  NullBuffer buffer;
  std::ostream out(&buffer), err(&buffer);
  std::chrono::duration<double> wall{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (vortamen::RunSweep(r, out, err, {}) != vortamen::SweepEnd::Complete)
      state.SkipWithError("the sweep did not complete");
    wall += std::chrono::steady_clock::now() - start;
  }
  // The calling thread's CPU time says little with more than one job (it
  // mostly waits): the figure is the wall time per design, in seconds, and
  // the number of jobs that gave it.
  const double designs =
      static_cast<double>(state.iterations()) * static_cast<double>(r.plan.Count());
  state.counters["per_design"] = wall.count() / designs;
  state.counters["jobs"] = static_cast<double>(r.jobs);
}
// Without UseRealTime, so the run names end in the number of jobs.
BENCHMARK(BM_SweepMillionVented)
    ->ArgName("jobs")
    ->Apply([](benchmark::internal::Benchmark* b) {
      // One job, and one per core where there is more than one.
      b->Arg(1);
      if (Cores() > 1) b->Arg(static_cast<int64_t>(Cores()));
    })
    ->Unit(benchmark::kMillisecond);

// The rows of 4096 designs spread over the million, without the text.
void RowsOnOneThread(benchmark::State& state, bool exact) {
  vortamen::SweepRequest r = MillionVented();
  r.exact = exact;
  std::vector<vortamen::SweepRow> rows(4096);
  const uint64_t stride = r.plan.Count() / rows.size();
  uint64_t first = 0;
  for (auto _ : state) {
    vortamen::ComputeRows(r, first, rows.size(), rows.data());
    benchmark::DoNotOptimize(rows.data());
    first = (first + stride) % (r.plan.Count() - rows.size());
  }
  state.counters["per_design"] = PerDesign(static_cast<double>(rows.size()));
}

void BM_SweepRowsVectorised(benchmark::State& state) {
  RowsOnOneThread(state, false);
}
BENCHMARK(BM_SweepRowsVectorised)->Unit(benchmark::kMillisecond);

void BM_SweepRowsExact(benchmark::State& state) {
  RowsOnOneThread(state, true);
}
BENCHMARK(BM_SweepRowsExact)->Unit(benchmark::kMillisecond);

}  // namespace
