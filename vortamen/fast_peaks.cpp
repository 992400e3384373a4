#include "vortamen/fast_peaks.h"

#include "core/grid.h"

namespace vortamen {

namespace {

// The helpers take and return vectors of four doubles; they are always
// inlined, so no call passes one (the build turns GCC's note on the ABI of
// such calls off for this file).
#define FAST_INLINE inline __attribute__((always_inline))

// Four doubles, one system in each; the arithmetic is IEEE per element, so
// every lane gives the same bits whatever instructions carry it.
using V4 = double __attribute__((vector_size(32)));

struct Coefficients {
  std::array<V4, 6> D;
  std::array<V4, 3> Np;  // N′: N = s³·N′
  std::array<V4, 4> E, X, V;
  V4 fS, eqOn, prOn;
};

Coefficients Gather(std::span<const FastSystem> systems) {
  Coefficients c{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    // Lanes without a system repeat the first, so nothing in them divides
    // by zero; their results are dropped.
    const FastSystem& s = systems[lane < systems.size() ? lane : 0];
    for (size_t i = 0; i < 6; ++i) c.D[i][lane] = s.p.D[i];
    for (size_t i = 0; i < 3; ++i) c.Np[i][lane] = s.p.N[i];
    for (size_t i = 0; i < 4; ++i) {
      c.E[i][lane] = s.p.E[i];
      c.X[i][lane] = s.p.X[i];
      c.V[i][lane] = s.p.V[i];
    }
    c.fS[lane] = s.fS;
    c.eqOn[lane] = s.withEq ? 1.0 : 0.0;
    c.prOn[lane] = s.pr ? 1.0 : 0.0;
  }
  return c;
}

// |p(jx)|² of a cubic p(s) = p0·s³ + p1·s² + p2·s + p3 with u = x².
FAST_INLINE V4 CubicSquared(const std::array<V4, 4>& p, V4 x, V4 u) {
  const V4 re = p[3] - p[1] * u;
  const V4 im = x * (p[2] - p[0] * u);
  return re * re + im * im;
}

struct PointValues {
  V4 system, excursion, output;
};

// |S|², |X/D·H|² and |V/D·H|² at frequency f in all four lanes.
FAST_INLINE PointValues AtFrequency(const Coefficients& c, double f) {
  const V4 x = f / c.fS;
  const V4 u = x * x;
  const V4 u3 = u * u * u;
  const V4 dRe = (c.D[1] * u - c.D[3]) * u + c.D[5];
  const V4 dIm = x * ((c.D[0] * u - c.D[2]) * u + c.D[4]);
  const V4 nRe = c.Np[2] - c.Np[0] * u;
  const V4 nIm = c.Np[1] * x;
  const V4 N2 = u3 * (nRe * nRe + nIm * nIm);
  // |H|² = |s³|²/|E|², exactly 1 without an equalizer.
  const V4 one = V4{1.0, 1.0, 1.0, 1.0};
  const V4 H2 = c.eqOn != 0.0 ? u3 / CubicSquared(c.E, x, u) : one;
  const V4 scale = H2 / (dRe * dRe + dIm * dIm);
  PointValues v;
  v.system = N2 * scale;
  v.excursion = CubicSquared(c.X, x, u) * scale;
  v.output = CubicSquared(c.V, x, u) * scale;
  return v;
}

FAST_INLINE V4 Max(V4 a, V4 b) {
  return a > b ? a : b;
}

}  // namespace

// Built for the machine's widest vectors where it has AVX2 and for plain
// x86-64 otherwise; the program picks the one the processor runs.
__attribute__((target_clones("avx2", "default"))) void EvaluateFastPeaks(
    std::span<const FastSystem> systems, double extraFrequency, std::span<FastPeaks> out) {
  if (systems.empty()) return;
  const Coefficients c = Gather(systems);
  const core::GridArray& grid = core::FrequencyGrid();
  const V4 zero{};
  V4 systemPeak = zero, outputPeak = zero, check = zero;
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    const double f = grid[k];
    const PointValues v = AtFrequency(c, f);
    const V4 perF2 = v.output / (f * f);
    const V4 output = c.prOn != 0.0 ? perF2 : v.output;
    systemPeak = Max(v.system, systemPeak);
    outputPeak = Max(output, outputPeak);
    check += v.system + output;
  }
  const PointValues at = AtFrequency(c, extraFrequency);
  check += at.system + at.excursion;
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < out.size(); ++lane) {
    out[lane] = {systemPeak[lane], outputPeak[lane], at.system[lane], at.excursion[lane],
                 check[lane]};
  }
}

}  // namespace vortamen
