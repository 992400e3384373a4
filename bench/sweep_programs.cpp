// Speed of every box program's sweep, one job, rows written as CSV to
// nowhere: vortamen's million vented designs (as bench/vortamen_sweep.cpp),
// selvaran's band-pass designs of the built-in system (VB and the front
// vent's tuning fBF, 10 000 designs) and morvelin's lines (length and S0,
// 10 000 designs), each as the wall time per design; and a sweep as a whole
// and as its eight parts (--part=K/8) run one after another, for the cost of
// the parts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "box/sweep_command.h"
#include "morvelin/sweep_command.h"
#include "selvaran/sweep_command.h"
#include "vortamen/sweep_command.h"

namespace {

using Command = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&,
                        const box::SweepTerminal&);

struct Sweep {
  Command command;
  std::vector<std::string> words;
  double designs;
};

const Sweep kVented{&vortamen::RunSweepCommand,
                    {"--type=vented", "--vb=10:59.95:0.05", "--fb=20:59.96:0.04"},
                    1000000.0};
const Sweep kBandPass{
    &selvaran::RunSweepCommand, {"--vb=10:59.5:0.5", "--fbf=40:79.6:0.4"}, 10000.0};
const Sweep kLine{
    &morvelin::RunSweepCommand, {"--linelength=1:2.98:0.02", "--s0=100:298:2"}, 10000.0};

// Counts the bytes and throws them away.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c; }
};

// The sweep with `more` words on one job: its wall time.
std::chrono::duration<double> RunOnce(const Sweep& sweep, const std::vector<std::string>& more) {
  std::vector<std::string> words = sweep.words;
  words.insert(words.end(), more.begin(), more.end());
  words.push_back("--jobs=1");
  const std::vector<std::string_view> views(words.begin(), words.end());
  NullBuffer buffer;
  std::ostream out(&buffer), err(&buffer);
  const auto start = std::chrono::steady_clock::now();
  const int status = sweep.command(views, out, err, {});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return status == 0 ? took : std::chrono::duration<double>(-1.0);
}

// The figures bench/run reads: the wall time per design in seconds, one job.
void Report(benchmark::State& state, std::chrono::duration<double> wall, double designs) {
  state.counters["per_design"] = wall.count() / (static_cast<double>(state.iterations()) * designs);
  state.counters["jobs"] = 1.0;
}

void WholeSweep(benchmark::State& state, const Sweep& sweep) {
  std::chrono::duration<double> wall{};
  for (auto _ : state) {
    const auto took = RunOnce(sweep, {});
    if (took.count() < 0.0) state.SkipWithError("the sweep did not complete");
    wall += took;
  }
  Report(state, wall, sweep.designs);
}

// The eight parts one after another: their wall time together.
void EightParts(benchmark::State& state, const Sweep& sweep) {
  std::chrono::duration<double> wall{};
  for (auto _ : state) {
    for (int k = 1; k <= 8; ++k) {
      const auto took = RunOnce(sweep, {"--part=" + std::to_string(k) + "/8"});
      if (took.count() < 0.0) state.SkipWithError("a part did not complete");
      wall += took;
    }
  }
  Report(state, wall, sweep.designs);
}

void BM_VortamenVented(benchmark::State& state) {
  WholeSweep(state, kVented);
}
void BM_SelvaranBandPass(benchmark::State& state) {
  WholeSweep(state, kBandPass);
}
void BM_MorvelinLine(benchmark::State& state) {
  WholeSweep(state, kLine);
}
void BM_VortamenVentedEightParts(benchmark::State& state) {
  EightParts(state, kVented);
}
void BM_SelvaranBandPassEightParts(benchmark::State& state) {
  EightParts(state, kBandPass);
}
BENCHMARK(BM_VortamenVented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvaranBandPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorvelinLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VortamenVentedEightParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvaranBandPassEightParts)->Unit(benchmark::kMillisecond);

}  // namespace
