#include "vortamen/fast_peaks.h"

#include <limits>

#include "core/grid.h"
#include "core/usable_cutoff.h"

namespace vortamen {

namespace {

// The helpers take and return vectors of four doubles; they are always
// inlined, so no call passes one (the build turns GCC's note on the ABI of
// such calls off for this file).
#define FAST_INLINE inline __attribute__((always_inline))

// Built for the machine's widest vectors where it has AVX2 and for plain
// x86-64 otherwise; the program picks the one the processor runs. clang
// refuses calls between an AVX2 clone and a helper with these vectors
// before it inlines them, so a clang build has the plain form only.
#if defined(__clang__)
#define FAST_CLONES
#else
#define FAST_CLONES __attribute__((target_clones("avx2", "default")))
#endif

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
  // |H|²/|D|² = |s³|²/(|E|²·|D|²), 1/|D|² without an equalizer: one
  // division a point.
  const V4 one = V4{1.0, 1.0, 1.0, 1.0};
  const auto eq = c.eqOn != 0.0;
  const V4 E2 = eq ? CubicSquared(c.E, x, u) : one;
  const V4 scale = (eq ? u3 : one) / ((dRe * dRe + dIm * dIm) * E2);
  PointValues v;
  v.system = N2 * scale;
  v.excursion = CubicSquared(c.X, x, u) * scale;
  v.output = CubicSquared(c.V, x, u) * scale;
  return v;
}

FAST_INLINE V4 Max(V4 a, V4 b) {
  return a > b ? a : b;
}

FAST_INLINE V4 Min(V4 a, V4 b) {
  return a < b ? a : b;
}

using M4 = long __attribute__((vector_size(32)));  // lane masks: all ones or zero

FAST_INLINE bool Any(M4 m) {
  return (m[0] | m[1] | m[2] | m[3]) != 0;
}

// The search's function g of the misc window in every lane, with the same
// operations as its scalar form: |D|² − 2·x⁶·|N′|² for the box alone and
// |D|²·|E|² − 2·x¹²·|N′|² with the equalizer, each |p|² a polynomial in x².
// Which lanes take the equalizer is set once (SetEqualizer); where all or
// none do, the other form is not computed.
struct HalfPower {
  std::array<V4, 6> D2;
  std::array<V4, 4> E2;
  std::array<V4, 3> N2;
  M4 withEq;
  enum { kNone, kAll, kSome } lanesWithEq;

  FAST_INLINE void SetEqualizer(M4 lanes) {
    withEq = lanes;
    const bool all = (lanes[0] & lanes[1] & lanes[2] & lanes[3]) != 0;
    lanesWithEq = all ? kAll : Any(lanes) ? kSome : kNone;
  }

  template <size_t N>
  FAST_INLINE static V4 Horner(const std::array<V4, N>& q, V4 u) {
    V4 v{};
    for (const V4& c : q) v = v * u + c;
    return v;
  }

  FAST_INLINE V4 operator()(V4 x) const {
    const V4 u = x * x;
    const V4 u3 = u * u * u;
    const V4 d2 = Horner(D2, u), n2 = Horner(N2, u);
    if (lanesWithEq == kNone) return d2 - 2.0 * u3 * n2;
    const V4 withEqualizer = d2 * Horner(E2, u) - 2.0 * u3 * u3 * n2;
    if (lanesWithEq == kAll) return withEqualizer;
    const V4 alone = d2 - 2.0 * u3 * n2;
    return withEq ? withEqualizer : alone;
  }
};

// The squared magnitudes of every lane's polynomials, without the equalizer
// until the caller sets it.
HalfPower HalfPowerOf(std::span<const FastSystem> systems) {
  HalfPower g{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const FastSystem& s = systems[lane < systems.size() ? lane : 0];
    const auto D2 = SquaredMagnitudeInX2(s.p.D);
    const auto E2 = SquaredMagnitudeInX2(s.p.E);
    const auto N2 = SquaredMagnitudeInX2(std::array<double, 3>{s.p.N[0], s.p.N[1], s.p.N[2]});
    for (size_t i = 0; i < 6; ++i) g.D2[i][lane] = D2[i];
    for (size_t i = 0; i < 4; ++i) g.E2[i][lane] = E2[i];
    for (size_t i = 0; i < 3; ++i) g.N2[i][lane] = N2[i];
  }
  return g;
}

struct LaneF3 {
  V4 x;
  M4 valid;
};

// FindF3 in every lane: the step search from x = 0.3 until g changes sign
// or x passes 8, then at most 15 Newton passes.
FAST_INLINE LaneF3 FindF3Lanes(const HalfPower& g) {
  const V4 step{0.1, 0.1, 0.1, 0.1};
  V4 x{0.3, 0.3, 0.3, 0.3};
  const V4 g0 = g(x);
  const M4 all{-1, -1, -1, -1};
  M4 searching = all;
  do {
    x = searching ? x + step : x;
    const M4 found = (g(x) * g0 < 0.0) | (x > 8.0);
    searching &= ~found;
  } while (Any(searching));

  M4 running = all;
  M4 converged{};
  for (int pass = 0; pass < 15 && Any(running); ++pass) {
    const V4 y = g(x);
    const V4 ay = y < 0.0 ? -y : y;
    const M4 small = running & (ay < 1e-5);
    converged |= small;
    running &= ~small;
    const V4 slope = (g(x + 0.0005) - g(x - 0.0005)) / 0.001;
    const V4 delta = -y / slope;
    x = running ? x + delta : x;
    const V4 ad = delta < 0.0 ? -delta : delta;
    const M4 settled = running & (ad < 1e-5);
    converged |= settled;
    running &= ~settled;
  }
  // Finite and positive: neither NaN nor infinite nor at most 0.
  const V4 infinity = V4{1.0, 1.0, 1.0, 1.0} / 0.0;
  return {x, converged & (x > 0.0) & (x < infinity)};
}

// core::FindUsableCutOff in every lane, with its operations: the band's
// start from the top of the grid down, then the Newton passes from the
// band's first point. A lane whose passes settle outside its bracket (or
// not at all) is not `settled`: its caller halves the bracket in the scalar
// form. Lanes whose band starts at the grid's first point have that point,
// lanes without a band NaN.
struct LaneUsable {
  M4 first;
  V4 x;
  M4 settled;
};
FAST_INLINE LaneUsable UsableLanes(const HalfPower& g, V4 fS) {
  const core::GridArray& grid = core::FrequencyGrid();
  const M4 none{};
  const M4 all{-1, -1, -1, -1};
  M4 first = none + static_cast<long>(core::kGridPoints);
  M4 open = all;
  for (size_t k = core::kGridPoints; k-- > 0 && Any(open);) {
    const M4 atOrAbove = g(grid[k] / fS) <= 0.0;
    first = (open & atOrAbove) != 0 ? none + static_cast<long>(k) : first;
    open &= atOrAbove;
  }
  // The bracket of each lane: the grid points below and at its band's start.
  V4 lo{}, hi{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const size_t k = static_cast<size_t>(first[lane]);
    hi[lane] = k < core::kGridPoints ? grid[k] : grid[0];
    lo[lane] = k > 0 && k < core::kGridPoints ? grid[k - 1] : grid[0];
  }
  hi = hi / fS;
  lo = lo / fS;
  const M4 inGrid = first < static_cast<long>(core::kGridPoints);
  const M4 refine = inGrid & (first > 0);

  V4 x = hi;
  M4 running = refine;
  M4 converged{};
  for (int pass = 0; pass < core::kUsableNewtonPasses && Any(running); ++pass) {
    const V4 y = g(x);
    const V4 ay = y < 0.0 ? -y : y;
    const M4 small = running & (ay < core::kUsableTolerance);
    converged |= small;
    running &= ~small;
    const V4 slope = (g(x + core::kUsableSlopeStep) - g(x - core::kUsableSlopeStep)) / 0.001;
    const V4 delta = -y / slope;
    x = running ? x + delta : x;
    const V4 ad = delta < 0.0 ? -delta : delta;
    const M4 settled = running & (ad < core::kUsableTolerance);
    converged |= settled;
    running &= ~settled;
  }
  const M4 inside = converged & (x >= lo) & (x <= hi);
  const V4 nan = V4{} + std::numeric_limits<double>::quiet_NaN();  // core::UsableCutOff's none
  LaneUsable u;
  u.first = first;
  u.x = refine ? x : (inGrid ? hi : nan);
  u.settled = ~refine | inside;
  return u;
}

}  // namespace

FAST_CLONES void EvaluateFastCutOffs(std::span<const FastSystem> systems, std::span<CutOffs> out,
                                     std::span<FastUsable> usable) {
  if (systems.empty()) return;
  V4 fS{};
  M4 withEq{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const FastSystem& s = systems[lane < systems.size() ? lane : 0];
    fS[lane] = s.fS;
    withEq[lane] = s.withEq ? -1 : 0;
  }
  HalfPower g = HalfPowerOf(systems);
  g.SetEqualizer(M4{});
  const LaneF3 box = FindF3Lanes(g);
  const V4 f3B = box.x * fS;
  V4 f3S = f3B;
  M4 valid = box.valid;
  if (Any(withEq)) {
    g.SetEqualizer(M4{-1, -1, -1, -1});
    const LaneF3 sys = FindF3Lanes(g);
    f3S = withEq ? sys.x * fS : f3B;
    valid = withEq ? box.valid & sys.valid : box.valid;
  }
  const V4 infinity = V4{1.0, 1.0, 1.0, 1.0} / 0.0;
  valid &= (f3B < infinity) & (f3S < infinity) & (f3B > 0.0) & (f3S > 0.0);
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < out.size(); ++lane)
    out[lane] = {f3B[lane], f3S[lane], valid[lane] != 0};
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
  V4 from{};
  for (size_t lane = 0; lane < kFastLanes; ++lane) {
    const size_t i = lane < systems.size() && lane < bandStarts.size() ? lane : 0;
    from[lane] = i < bandStarts.size() ? static_cast<double>(bandStarts[i]) : 0.0;
  }
  const core::GridArray& grid = core::FrequencyGrid();
  const V4 zero{};
  const V4 infinity = V4{1.0, 1.0, 1.0, 1.0} / 0.0;
  V4 systemPeak = zero, bandLow = infinity, outputPeak = zero, check = zero;
  for (size_t k = 0; k < core::kGridPoints; ++k) {
    const double f = grid[k];
    const PointValues v = AtFrequency(c, f);
    // One scalar division for the four lanes.
    const V4 perF2 = v.output * (1.0 / (f * f));
    const V4 output = c.prOn != 0.0 ? perF2 : v.output;
    systemPeak = Max(v.system, systemPeak);
    const V4 index = zero + static_cast<double>(k);
    bandLow = index >= from ? Min(v.system, bandLow) : bandLow;
    outputPeak = Max(output, outputPeak);
    check += v.system + output;
  }
  const PointValues at = AtFrequency(c, extraFrequency);
  check += at.system + at.excursion;
  for (size_t lane = 0; lane < systems.size() && lane < kFastLanes && lane < out.size(); ++lane) {
    out[lane] = {systemPeak[lane], bandLow[lane],      outputPeak[lane],
                 at.system[lane],  at.excursion[lane], check[lane]};
  }
}

}  // namespace vortamen
