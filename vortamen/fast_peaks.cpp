#include "vortamen/fast_peaks.h"

#include <limits>

#include "core/grid.h"
#include "core/lanes.h"
#include "core/newton_passes.h"
#include "core/usable_cutoff.h"
#include "vortamen/half_power.h"

namespace vortamen {

namespace {

using core::Pack4;
using core::PackMask4;

// Built for the machine's widest vectors where it has AVX2 and for plain
// x86-64 otherwise; the program picks the one the processor runs. The AVX2
// form is what makes four lanes pay: the million-design sweep of
// bench_vortamen_sweep took 2.1 µs per design in four lanes without it and
// 1.4 µs in two (core::Pack), against 1.05 µs with it (bench/README.md).
// Everything the clones call with vectors of four is always inlined into
// them (here and in core/lanes.h), so each takes its own form and no call
// passes such a vector: an AVX2 clone would pass it by another convention
// than a function built for plain x86-64 takes, even at -O0 (the build turns
// GCC's note on the ABI of such calls off for this file). clang refuses
// calls between an AVX2 clone and a helper with these vectors before it
// inlines them, so a clang build has the plain form only.
#if defined(__clang__)
#define FAST_CLONES
#else
#define FAST_CLONES __attribute__((target_clones("avx2", "default")))
#endif

struct Coefficients {
  std::array<Pack4, 6> D;
  std::array<Pack4, 3> Np;  // N′: N = s³·N′
  std::array<Pack4, 4> E, X, V;
  Pack4 fS, eqOn, prOn;
};

// Lanes without a system repeat the first, so nothing in them divides by
// zero; their results are dropped.
const FastSystem& InLane(std::span<const FastSystem> systems, size_t lane) {
  return systems[lane < systems.size() ? lane : 0];
}

[[gnu::always_inline]] inline Coefficients Gather(std::span<const FastSystem> systems) {
  Coefficients c{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const FastSystem& s = InLane(systems, lane);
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
[[gnu::always_inline]] inline Pack4 CubicSquared(const std::array<Pack4, 4>& p, Pack4 x, Pack4 u) {
  const Pack4 re = p[3] - p[1] * u;
  const Pack4 im = x * (p[2] - p[0] * u);
  return re * re + im * im;
}

struct PointValues {
  Pack4 system, excursion, output;
};

// |S|², |X/D·H|² and |V/D·H|² at frequency f in all four lanes.
[[gnu::always_inline]] inline PointValues AtFrequency(const Coefficients& c, double f) {
  const Pack4 x = f / c.fS;
  const Pack4 u = x * x;
  const Pack4 u3 = u * u * u;
  const Pack4 dRe = (c.D[1] * u - c.D[3]) * u + c.D[5];
  const Pack4 dIm = x * ((c.D[0] * u - c.D[2]) * u + c.D[4]);
  const Pack4 nRe = c.Np[2] - c.Np[0] * u;
  const Pack4 nIm = c.Np[1] * x;
  const Pack4 N2 = u3 * (nRe * nRe + nIm * nIm);
  // |H|²/|D|² = |s³|²/(|E|²·|D|²), 1/|D|² without an equalizer: one
  // division a point.
  const Pack4 one = core::Broadcast<Pack4>(1.0);
  const PackMask4 eq = c.eqOn != 0.0;
  const Pack4 E2 = eq ? CubicSquared(c.E, x, u) : one;
  const Pack4 scale = (eq ? u3 : one) / ((dRe * dRe + dIm * dIm) * E2);
  PointValues v;
  v.system = N2 * scale;
  v.excursion = CubicSquared(c.X, x, u) * scale;
  v.output = CubicSquared(c.V, x, u) * scale;
  return v;
}

// The half-power function of every lane's system, without the equalizer
// until the caller sets it.
[[gnu::always_inline]] inline HalfPower<Pack4> GatherHalfPower(
    std::span<const FastSystem> systems) {
  HalfPower<Pack4> g{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const FastSystem& s = InLane(systems, lane);
    const HalfPower<double> one = HalfPowerOf(s.p, false);
    for (size_t i = 0; i < 6; ++i) g.D2[i][lane] = one.D2[i];
    for (size_t i = 0; i < 4; ++i) g.E2[i][lane] = one.E2[i];
    for (size_t i = 0; i < 3; ++i) g.N2[i][lane] = one.N2[i];
  }
  return g;
}

// core::FindUsableCutOff in every lane, with its operations: the band's
// start from the top of the grid down, then the Newton passes from the
// band's first point. A lane whose passes settle outside its bracket (or
// not at all) is not `settled`: its caller halves the bracket in the scalar
// form. Lanes whose band starts at the grid's first point have that point,
// lanes without a band NaN.
struct LaneUsable {
  PackMask4 first;
  Pack4 x;
  PackMask4 settled;
};
[[gnu::always_inline]] inline LaneUsable UsableLanes(const HalfPower<Pack4>& g, Pack4 fS) {
  const core::GridArray& grid = core::FrequencyGrid();
  const auto n = static_cast<int64_t>(core::kGridPoints);
  const PackMask4 first = core::UsableBandStartOf(std::span<const double>(grid), fS, g);
  // The bracket of each lane: the grid points below and at its band's start.
  Pack4 lo{}, hi{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const size_t k = static_cast<size_t>(first[lane]);
    hi[lane] = k < core::kGridPoints ? grid[k] : grid[0];
    lo[lane] = k > 0 && k < core::kGridPoints ? grid[k - 1] : grid[0];
  }
  hi = hi / fS;
  lo = lo / fS;
  const PackMask4 inGrid = first < n;
  const PackMask4 refine = inGrid & (first > 0);
  const core::NewtonResult<Pack4> r = core::NewtonPasses(g, hi, refine);
  const PackMask4 inside = r.converged & (r.x >= lo) & (r.x <= hi);
  // core::UsableCutOff's none.
  const Pack4 nan = core::Broadcast<Pack4>(std::numeric_limits<double>::quiet_NaN());
  return {first, refine ? r.x : (inGrid ? hi : nan), ~refine | inside};
}

}  // namespace

FAST_CLONES void EvaluateFastCutOffs(std::span<const FastSystem> systems, std::span<CutOffs> out,
                                     std::span<FastUsable> usable) {
  if (systems.empty()) return;
  Pack4 fS{};
  PackMask4 withEq{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    fS[lane] = InLane(systems, lane).fS;
    withEq[lane] = InLane(systems, lane).withEq ? -1 : 0;
  }
  HalfPower<Pack4> g = GatherHalfPower(systems);
  const CutOffsOf<Pack4> c = ComputeCutOffsOf(g, fS, withEq);
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < out.size(); ++lane)
    out[lane] = {c.f3B[lane], c.f3S[lane], c.valid[lane] != 0};
  if (usable.empty()) return;
  // The system response's own function in each lane: with the equalizer
  // where the lane has one.
  g.SetEqualizer(withEq);
  const LaneUsable u = UsableLanes(g, fS);
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < usable.size();
       ++lane) {
    usable[lane].first = static_cast<size_t>(u.first[lane]);
    usable[lane].x = u.x[lane];
    usable[lane].settled = u.settled[lane] != 0;
  }
}

FAST_CLONES void EvaluateFastPeaks(std::span<const FastSystem> systems, double extraFrequency,
                                   std::span<FastPeaks> out, std::span<const size_t> bandStarts) {
  if (systems.empty()) return;
  const Coefficients c = Gather(systems);
  Pack4 from{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const size_t i = lane < systems.size() && lane < bandStarts.size() ? lane : 0;
    from[lane] = i < bandStarts.size() ? static_cast<double>(bandStarts[i]) : 0.0;
  }
  const core::GridArray& grid = core::FrequencyGrid();
  const Pack4 zero{};
  const Pack4 infinity = core::Broadcast<Pack4>(kInfinity);
  Pack4 systemPeak = zero, bandLow = infinity, outputPeak = zero, excursionPeak = zero,
        check = zero;
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    const double f = grid[k];
    const PointValues v = AtFrequency(c, f);
    // One scalar division for the four lanes.
    const Pack4 perF2 = v.output * (1.0 / (f * f));
    const Pack4 output = c.prOn != 0.0 ? perF2 : v.output;
    systemPeak = v.system > systemPeak ? v.system : systemPeak;
    const Pack4 index = zero + static_cast<double>(k);
    bandLow = index >= from ? (v.system < bandLow ? v.system : bandLow) : bandLow;
    outputPeak = output > outputPeak ? output : outputPeak;
    excursionPeak = v.excursion > excursionPeak ? v.excursion : excursionPeak;
    check += v.system + output + v.excursion;
  }
  const PointValues at = AtFrequency(c, extraFrequency);
  check += at.system + at.excursion;
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < out.size(); ++lane) {
    out[lane] = {systemPeak[lane],   bandLow[lane], outputPeak[lane],   at.system[lane],
                 at.excursion[lane], check[lane],   excursionPeak[lane]};
  }
}

}  // namespace vortamen
