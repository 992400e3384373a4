// The half-power function of a box's response and the miscellaneous window's
// cut-off search on it, written once for one system (R double) and for
// several at once, one in each lane of a pack (core/lanes.h): each lane takes
// the operations of its system searched alone, in their order, so it has its
// bits.
#pragma once
#include <array>
#include <cstddef>
#include <limits>

#include "core/lanes.h"
#include "core/newton_passes.h"
#include "core/poly.h"
#include "vortamen/model.h"

namespace vortamen {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The squared magnitude |p(jx)|² of a real polynomial (highest power first)
// as coefficients of a polynomial in x² (highest power first): entry m is
// p[m]² + 2·Σk (−1)^k·p[m−k]·p[m+k].
template <size_t N>
std::array<double, N> SquaredMagnitudeInX2(const std::array<double, N>& p) {
  std::array<double, N> q{};
  for (size_t m = 0; m < N; ++m) {
    double sum = 0.0;
    for (size_t k = 1; k <= m && m + k < N; ++k) {
      const double term = p[m - k] * p[m + k];
      sum += (k % 2 == 1) ? -term : term;
    }
    q[m] = p[m] * p[m] + 2.0 * sum;
  }
  return q;
}

// g(x) = |D(jx)|² − 2·x⁶·|N′(jx)|² for the box alone, and
// |D(jx)·E(jx)|² − 2·x¹²·|N′(jx)|² with the equalizer (N = s³·N′), each
// |p(jx)|² a polynomial in x²: zero where the power response is one half,
// positive below half power, negative above. Which lanes take the
// equalizer is set by SetEqualizer; where all or none do, the other form is
// not computed.
template <class R>
struct HalfPower {
  using Mask = core::MaskFor<R>;
  std::array<R, 6> D2;
  std::array<R, 4> E2;
  std::array<R, 3> N2;
  Mask withEq{};
  enum class Lanes { kNone, kAll, kSome } lanesWithEq = Lanes::kNone;

  [[gnu::always_inline]] void SetEqualizer(Mask lanes) {
    withEq = lanes;
    lanesWithEq = core::AllLanes(lanes)  ? Lanes::kAll
                  : core::AnyLane(lanes) ? Lanes::kSome
                                         : Lanes::kNone;
  }

  [[gnu::always_inline]] R operator()(R x) const {
    const R u = x * x;
    const R u3 = u * u * u;
    const R d2 = core::Horner(D2, u), n2 = core::Horner(N2, u);
    if (lanesWithEq == Lanes::kNone) return d2 - 2.0 * u3 * n2;
    const R withEqualizer = d2 * core::Horner(E2, u) - 2.0 * u3 * u3 * n2;
    if (lanesWithEq == Lanes::kAll) return withEqualizer;
    return core::Select(withEq, withEqualizer, d2 - 2.0 * u3 * n2);
  }
};

// The function of one system's polynomials, with the equalizer or without.
inline HalfPower<double> HalfPowerOf(const ResponsePolynomials& p, bool withEqualizer) {
  HalfPower<double> g;
  g.D2 = SquaredMagnitudeInX2(p.D);
  g.E2 = SquaredMagnitudeInX2(p.E);
  g.N2 = SquaredMagnitudeInX2(std::array<double, 3>{p.N[0], p.N[1], p.N[2]});
  g.SetEqualizer(withEqualizer);
  return g;
}

template <class R>
struct F3Of {
  R x;
  core::MaskFor<R> valid;
};

// The window's search for x = f3/fS in every lane: steps of 0.1 up from
// x = 0.3 until g changes sign, ending at x = 8 whatever g does (NaN
// included), so the search is always bounded; then the Newton passes. A
// search that has not settled after them (most often one that found no sign
// change and started from the end of the range) has found no cut-off, and
// neither has one that settled on a number that is not positive and finite.
template <class R>
[[gnu::always_inline]] inline F3Of<R> FindF3Of(const HalfPower<R>& g) {
  using M = core::MaskFor<R>;
  R x = core::Broadcast<R>(0.3);
  const R g0 = g(x);
  M searching = core::EveryLane<M>();
  do {
    x = core::Select(searching, x + 0.1, x);
    const M found = core::Or(g(x) * g0<0.0, x> 8.0);
    searching = core::AndNot(searching, found);
  } while (core::AnyLane(searching));
  const core::NewtonResult<R> n = core::NewtonPasses(g, x, core::EveryLane<M>());
  return {n.x, core::And(n.converged, core::And(n.x > 0.0, n.x < kInfinity))};
}

template <class R>
struct CutOffsOf {
  R f3B, f3S;
  core::MaskFor<R> valid;
};

// The window's two cut-offs in Hz, f3B of the box alone and f3S with the
// equalizer (f3B again where a lane has none), from g without the
// equalizer: valid where both searches succeed and both frequencies are
// positive and finite.
template <class R>
[[gnu::always_inline]] inline CutOffsOf<R> ComputeCutOffsOf(HalfPower<R> g, R fS,
                                                            core::MaskFor<R> withEq) {
  using core::And;
  g.SetEqualizer(core::MaskFor<R>{});
  const F3Of<R> box = FindF3Of(g);
  CutOffsOf<R> c{box.x * fS, box.x * fS, box.valid};
  if (core::AnyLane(withEq)) {
    g.SetEqualizer(core::EveryLane<core::MaskFor<R>>());
    const F3Of<R> sys = FindF3Of(g);
    c.f3S = core::Select(withEq, sys.x * fS, c.f3B);
    c.valid = core::Select(withEq, And(box.valid, sys.valid), box.valid);
  }
  // A negative fS would turn a valid x into a negative frequency.
  c.valid =
      And(c.valid, And(And(c.f3B < kInfinity, c.f3S < kInfinity), And(c.f3B > 0.0, c.f3S > 0.0)));
  return c;
}

}  // namespace vortamen
