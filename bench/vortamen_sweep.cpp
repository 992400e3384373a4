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

#include "box/sweep_engine.h"
#include "vortamen/fields.h"
#include "vortamen/sweep_command.h"
#include "vortamen/sweep_model.h"

namespace {

constexpr const char* kVB = "10:59.95:0.05";
constexpr const char* kFB = "20:59.96:0.04";

const box::Field<vortamen::SystemSlot>* Row(std::string_view name) {
  for (const auto& f : vortamen::kFields.Rows())
    if (f.name == name) return &f;
  return nullptr;
}

vortamen::SweepPlan MillionVented() {
  vortamen::SystemSlot base = vortamen::DefaultSystem();
  base.BoxType = static_cast<uint8_t>(vortamen::BoxKind::Vented);
  vortamen::SweepPlan p;
  p.air = core::DefaultAir();
  p.space = box::DesignSpace<vortamen::SystemSlot>(
      base, {{Row("VB"), *batch::ReadRange(kVB)}, {Row("fB"), *batch::ReadRange(kFB)}}, p.air);
  p.watts = base.driver.PE;
  return p;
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
  const std::string jobs = "--jobs=" + std::to_string(state.range(0));
  const std::vector<std::string> words{"--type=vented", std::string("--vb=") + kVB,
                                       std::string("--fb=") + kFB, jobs};
  const std::vector<std::string_view> views(words.begin(), words.end());
  NullBuffer buffer;
  std::ostream out(&buffer), err(&buffer);
  std::chrono::duration<double> wall{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (vortamen::RunSweepCommand(views, out, err, {}) != 0)
      state.SkipWithError("the sweep did not complete");
    wall += std::chrono::steady_clock::now() - start;
  }
  // The calling thread's CPU time says little with more than one job (it
  // mostly waits): the figure is the wall time per design, in seconds, and
  // the number of jobs that gave it.
  const double designs =
      static_cast<double>(state.iterations()) * static_cast<double>(MillionVented().Count());
  state.counters["per_design"] = wall.count() / designs;
  state.counters["jobs"] = static_cast<double>(state.range(0));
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
  const vortamen::SweepPlan plan = MillionVented();
  std::vector<vortamen::SweepRow> rows(4096);
  const uint64_t stride = plan.Count() / rows.size();
  uint64_t first = 0;
  for (auto _ : state) {
    vortamen::ComputeRows(plan, exact, first, rows.size(), rows.data());
    benchmark::DoNotOptimize(rows.data());
    first = (first + stride) % (plan.Count() - rows.size());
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
