// Key decoding throughput: a megabyte of what terminals send for key presses.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::terminal::KeyDecoder;
using platform::terminal::Millis;

// Joins randomly drawn pieces until `size` bytes are reached, then cuts the end so the length is
// exact. The cut can fall inside an escape sequence or a UTF-8 character, so the input may end
// unfinished.
std::string MixedInput(size_t size) {
  static const char* const kPieces[] = {"a",         "Z",
                                        "7",         " ",
                                        "\r",        "\n",
                                        ".",         "\x1b[A",
                                        "\x1bOB",    "\x1b[1;5C",
                                        "\x1b[D",    "\x1b[H",
                                        "\x1bOF",    "\x1b[1~",
                                        "\x1b[4~",   "\x1b[7~",
                                        "\x1bOP",    "\x1b[11~",
                                        "\x1b[[A",   "\x1b[1P",
                                        "\xc3\xa9",  "\xe2\x96\x91",
                                        "\x1b[200~", "\x1b[?62;4c",
                                        "\x7f",      "hello",
                                        "12.5"};
  // The fixed seed gives one build the same input on every run, which keeps timings comparable.
  std::mt19937 rng(3);
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  std::string s;
  // The longest piece has 8 bytes, so the string passes `size` by at most 7 and never outgrows the
  // reserve.
  s.reserve(size + 16);
  while (s.size() < size) s += kPieces[pick(rng)];
  s.resize(size);
  return s;
}

void BM_DecodeMixedKeys1MB(benchmark::State& state) {
  const std::string input = MixedInput(1 << 20);
  size_t keys = 0;
  for (auto _ : state) {
    // A new decoder for each pass, so an unfinished tail cannot affect the next one.
    KeyDecoder d;
    keys = 0;
    // The megabyte makes 256 feeds of 4096 bytes, and a boundary can split one key's sequence
    // across two of them.
    for (size_t at = 0; at < input.size(); at += 4096) {
      d.Feed(std::string_view(input).substr(at, 4096), Millis(0));
      while (d.HasEvent()) {
        benchmark::DoNotOptimize(d.Pop());
        ++keys;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_DecodeMixedKeys1MB);

}  // namespace
