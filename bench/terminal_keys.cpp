// Key decoding throughput: a megabyte of what terminals send for key
// presses, as it comes in one read, a byte at a time (a slow link), and as a
// bracketed paste.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::terminal::KeyDecoder;
using platform::terminal::Millis;

// Keys in every terminal's forms. With `paste`, the start of a bracketed
// paste is among them (and no end, so what follows the first is pasted).
std::string MixedInput(size_t size, bool paste) {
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
  constexpr size_t kPasteStart = 22;
  std::mt19937 rng(3);
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  std::string s;
  s.reserve(size + 16);
  while (s.size() < size) {
    const size_t piece = pick(rng);
    if (paste || piece != kPasteStart) s += kPieces[piece];
  }
  s.resize(size);
  return s;
}

// Feeds `input` in reads of `chunk` bytes and takes every event.
void Decode(benchmark::State& state, const std::string& input, size_t chunk) {
  size_t keys = 0;
  for (auto _ : state) {
    KeyDecoder d;
    keys = 0;
    for (size_t at = 0; at < input.size(); at += chunk) {
      d.Feed(std::string_view(input).substr(at, chunk), Millis(0));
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

// Most of it after the first paste start, as pasted text.
void BM_DecodeMixedKeys1MB(benchmark::State& state) {
  Decode(state, MixedInput(1 << 20, true), 4096);
}
BENCHMARK(BM_DecodeMixedKeys1MB);

// Keys alone: every sequence decoded.
void BM_DecodeTypedKeys1MB(benchmark::State& state) {
  Decode(state, MixedInput(1 << 20, false), 4096);
}
BENCHMARK(BM_DecodeTypedKeys1MB);

// The same keys arriving one byte per read, as over a slow serial link.
void BM_DecodeKeysByteByByte1MB(benchmark::State& state) {
  Decode(state, MixedInput(1 << 20, false), 1);
}
BENCHMARK(BM_DecodeKeysByteByByte1MB);

// A megabyte of text pasted in a bracketed paste, read 4 KB at a time.
void BM_DecodePaste1MB(benchmark::State& state) {
  std::string input = "\x1b[200~";
  while (input.size() < (1 << 20)) input += "The quick brown fox jumps over the lazy dog.\n";
  input += "\x1b[201~";
  Decode(state, input, 4096);
}
BENCHMARK(BM_DecodePaste1MB);

}  // namespace
