/*
 * Turns a crossover description into coil, capacitor and resistor values. ComputeCoefficients
 * picks the filter polynomial, three design steps fit it to the woofer, midrange and tweeter
 * loads, and the ladder functions rebuild the resulting circuits as branches from source to load.
 * Element values are first found for 1 ohm and unit angular frequency, then scaled to the real
 * load and frequency. Nothing reports a failure on the way: NaN and infinity travel through the
 * arithmetic, and Buildable turns them into a refusal.
 */
#include "pellanor/design.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace pellanor {

namespace {

constexpr double kSqrt6_828 = 6.82842712474619;  // 4 + 2√2, under the root of Butterworth a1
constexpr double kNewtonTolerance = 1e-5;
// The searches settle in a handful of steps wherever the alignment exists;
// the bound only keeps a hopeless spacing from running forever.
constexpr int kNewtonLimit = 200;

struct Root {
  double x;
  bool converged;
};

// Newton's method from `x`, applying every step and stopping after the first
// one of size at most kNewtonTolerance.
template <class F, class DF>
Root Newton(double x, F f, DF df) {
  for (int i = 0; i < kNewtonLimit; ++i) {
    const double step = f(x) / df(x);
    x -= step;
    // A zero slope makes the step infinite or NaN; x is then no longer finite and the search ends
    // as unconverged.
    if (!std::isfinite(x)) return {x, false};
    if (std::fabs(step) <= kNewtonTolerance) return {x, true};
  }
  return {x, false};
}

// The coefficients belong to D(s) = s^n + a1 s^(n-1) + ... + 1, so a1 goes with the second-highest
// power. NormalisedLowpass and ProductPolynomial rely on that order.
AllPoleCoefficients TwoWayTable(int n, uint8_t type, double peak) {
  AllPoleCoefficients c;
  if (type == kAllPass) {
    if (n == 2) c.a1 = 2;
    if (n == 3) c.a1 = 2, c.a2 = 2;
    if (n == 4) c.a1 = 2.82842712474619, c.a2 = 4, c.a3 = 2.82842712474619;
  } else if (type == kButterworth) {
    if (n == 2) c.a1 = kSqrt2;
    if (n == 3) c.a1 = 2, c.a2 = 2;
    if (n == 4) c.a1 = std::sqrt(kSqrt6_828), c.a2 = 3.414213562373095, c.a3 = c.a1;
  } else {
    // The peak slides the alignment between the other two types. At order 2, 0 dB gives x = 1 and
    // a1 = 2, the all-pass value; 3.0103 dB gives x = 0.7071 and a1 = 1.4142, the Butterworth
    // value. Only orders 2 and 4 have a formula here.
    const double x = Power(0.1, peak / 20);
    if (n == 2) c.a1 = 2 * x;
    if (n == 4) {
      c.a1 = 2 * std::sqrt(x + 1), c.a2 = 2 * (x + 1), c.a3 = c.a1;
    }
  }
  return c;
}

// k is fH / fL, and g sets the level of the band-pass. As k grows, a1 to a3 approach the two-way
// all-pass table. Polarity changes the result for orders 1 and 3 only.
AllPoleCoefficients ThreeWayAllPass(int n, double k, bool reverse) {
  AllPoleCoefficients c;
  const double s = reverse ? -1.0 : 1.0;
  switch (n) {
    case 1:
      c.g = reverse ? -1 - 3 / k : 1 - 1 / k;
      break;
    case 2:
      // Needs k above 2: at 2 the division is by zero, and between 1 and 2 the root is NaN. For k
      // = 10, a1 = 18 / √80 = 2.0125 and g = -1.035.
      c.a1 = 2 * (k - 1) / std::sqrt((k - 2) * k);
      c.g = -((c.a1 * c.a1 - 4) / k + 1 + 3 / (k * k));
      break;
    case 3: {
      const double A = s * (k * k + 4 / k);
      const double B = 4 * k + 4 * (1 - s) / (k * k);
      const double C = -8 * s * (k * k + 1 / k);
      // For large k the quintic is dominated by ±k²(x³ - 8), so the search starts at 2, close to
      // the wanted root.
      const Root r = Newton(
          2.0, [&](double x) { return Power(x, 5) + A * Power(x, 3) - 8 * x * x + B * x + C; },
          [&](double x) { return 5 * Power(x, 4) + 3 * A * x * x - 16 * x + B; });
      c.converged = r.converged;
      c.a2 = r.x;
      c.a1 = r.x * r.x / 2;
      const double m = (c.a1 * c.a1 - 2 * c.a2) / k;
      const double k2 = k * k, k3 = k2 * k;
      c.g = reverse ? 2 * c.a1 / k2 - 1 - m - 3 / k3 : m + 1 + 2 * c.a1 / k2 - 1 / k3;
      break;
    }
    case 4: {
      const double k2 = k * k, k3 = k2 * k, rk = std::sqrt(k);
      // G(x) is a3² expressed through x = a1 / a3, which leaves one unknown to search for. For
      // large k it tends to 8x, and x = 1 then gives a3 = 2.8284 and a2 = 4, as in the two-way
      // table.
      auto G = [&](double x) {
        return 4 * (2 * x * k3 + 2 * (x * x - 1) * k2 - 4 * x * k + 2) / (k3 - 2 * k);
      };
      auto F = [&](double x) {
        const double g = G(x);
        return rk * ((x * x - 1) * k2 + (x * x - 0.5) * (g * g / 4 - 2 * x * g + 2)) +
               1 / (k * rk) - 2 * x / (k2 * rk);
      };
      constexpr double h = 1e-4;
      // The slope is a central difference over ±h, so F can change without a derivative to keep in
      // step.
      const Root r = Newton(1.0, F, [&](double x) { return (F(x + h) - F(x - h)) / (2 * h); });
      c.converged = r.converged;
      // A negative G makes a3 NaN, and a1, a2 and g with it.
      c.a3 = std::sqrt(G(r.x));
      c.a1 = c.a3 * r.x;
      c.a2 = c.a3 * c.a3 / 2;
      c.g = (c.a2 * c.a2 - 2 * c.a1 * c.a3 + 2) / 2 - 1 / Power(k, 4);
      break;
    }
    default:
      break;
  }
  return c;
}

// P(x) = x^n D(qx) D(q/x) / q^n, coefficients of x^0 .. x^2n.
std::vector<double> ProductPolynomial(int n, const AllPoleCoefficients& a, double k, double q) {
  std::vector<double> c(2 * n + 1, 0.0);
  c[0] = c[2 * n] = 1;
  const double q3 = Power(q, 3);
  switch (n) {
    case 1:
      c[1] = q + 1 / q;
      break;
    case 2:
      c[3] = a.a1 * (q + 1 / q);
      c[2] = a.a1 * a.a1 + k + 1 / k;
      break;
    case 3:
      c[5] = a.a2 * q + a.a1 / q;
      c[4] = a.a1 * k + a.a1 * a.a2 + a.a2 / k;
      c[3] = q3 + a.a1 * a.a1 * q + a.a2 * a.a2 / q + 1 / q3;
      break;
    case 4:
      c[7] = a.a3 * q + a.a1 / q;
      c[6] = a.a2 * k + a.a1 * a.a3 + a.a2 / k;
      c[5] = a.a1 * q3 + a.a1 * a.a2 * q + a.a2 * a.a3 / q + a.a3 / q3;
      c[4] = k * k + a.a1 * a.a1 * k + a.a2 * a.a2 + a.a3 * a.a3 / k + 1 / (k * k);
      break;
    default:
      break;
  }
  // Swapping x for 1/x only exchanges the two D factors, so P reads the same from both ends and
  // the lower half is copied from the upper.
  for (int j = 1; j < n; ++j) c[j] = c[2 * n - j];
  return c;
}

// One element of a cascade ladder: where it sits, what it is, which pair.
struct CascadeSlot {
  bool shunt;
  bool inductor;
  int pair;  // 1-based
};

// Source to load, as drawn.
const std::vector<CascadeSlot>& CascadeTopology(int n) {
  static const std::vector<CascadeSlot> kTables[3] = {
      {{false, false, 1}, {true, true, 1}, {false, true, 2}, {true, false, 2}},
      {{false, true, 1},
       {true, false, 1},
       {false, true, 2},
       {false, false, 2},
       {true, true, 3},
       {false, false, 3}},
      {{false, false, 1},
       {true, true, 1},
       {false, false, 2},
       {true, true, 2},
       {false, true, 3},
       {true, false, 3},
       {false, true, 4},
       {true, false, 4}},
  };
  // The tables hold orders 2, 3 and 4; other orders are clamped to the nearest one. Callers handle
  // order 1 themselves, as a single series LC branch.
  return kTables[n < 2 ? 0 : n > 4 ? 2 : n - 2];
}

// Polynomial with ascending coefficients.
using Poly = std::vector<double>;

// ExpandCascade reads the degree from the vector's length, so top coefficients that are zero or
// rounding residue must go. An all-zero polynomial becomes empty.
void TrimLeading(Poly& p) {
  double largest = 0;
  for (double v : p) largest = std::fmax(largest, std::fabs(v));
  while (!p.empty() && std::fabs(p.back()) <= 1e-12 * largest) p.pop_back();
}

// The cascade ladder's normalised element values by continued-fraction
// expansion of the impedance seen from the load terminals (source shorted).
// Fills L[pair-1] / C[pair-1]; a value that cannot be taken is NaN.
void ExpandCascade(int n, const std::vector<double>& P, std::array<double, 4>& L,
                   std::array<double, 4>& C) {
  Poly even(P.size(), 0.0), odd(P.size(), 0.0);
  for (size_t j = 0; j < P.size(); ++j) (j % 2 == 0 ? even : odd)[j] = P[j];
  TrimLeading(even);
  TrimLeading(odd);
  // The impedance is the ratio of P's odd and even parts. Which one is on top depends on the
  // order, to suit the element nearest the load: a shunt capacitor for even orders, a series
  // capacitor for order 3.
  Poly num = n % 2 == 0 ? odd : even;
  Poly den = n % 2 == 0 ? even : odd;
  bool admittance = false;
  const auto& slots = CascadeTopology(n);
  // The expansion begins at the load, so the source-to-load table is walked backwards. Each pass
  // removes one element and leaves the network seen behind it.
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
    // Series elements are subtracted from an impedance and shunt elements from an admittance, so
    // the fraction is inverted whenever the kind changes.
    if (it->shunt != admittance) {
      std::swap(num, den);
      admittance = it->shunt;
    }
    double value = std::nan("");
    const bool poleAtInfinity = it->inductor != it->shunt;  // series L or shunt C
    if (poleAtInfinity) {
      // Order 2 with a1 = 2 and k = 4 has the even part x⁴ + 8.25x² + 1 and the odd part 5x³ + 5x.
      // The shunt capacitor at the load takes 1 / 5 = 0.2 and leaves 7.25x² + 1; the series coil
      // then takes 5 / 7.25 = 0.69.
      if (!num.empty() && !den.empty() && num.size() == den.size() + 1) {
        value = num.back() / den.back();
        for (size_t j = 0; j < den.size(); ++j) num[j + 1] -= value * den[j];
        // The top coefficient cancels by the choice of value; it is dropped outright because
        // rounding could leave a trace.
        num.pop_back();
        TrimLeading(num);
      }
    } else if (den.size() >= 2 && !num.empty() && den[0] == 0.0) {
      // The exact comparison with 0.0 works because every other coefficient starts as an exact
      // zero and the subtractions keep it so.
      den.erase(den.begin());  // den / x
      const Poly& d1 = den;
      const double residue = num[0] / d1[0];
      value = 1 / residue;
      Poly rest(std::max(num.size(), d1.size()), 0.0);
      for (size_t j = 0; j < num.size(); ++j) rest[j] += num[j];
      for (size_t j = 0; j < d1.size(); ++j) rest[j] -= residue * d1[j];
      // The constant term cancels by the choice of residue, and removing it divides by the x taken
      // out of den.
      rest.erase(rest.begin());
      num = std::move(rest);
      TrimLeading(num);
    }
    (it->inductor ? L : C)[it->pair - 1] = value;
    // Elements not reached keep the caller's zeros; the stored NaN makes Buildable refuse the
    // design.
    if (std::isnan(value)) return;
  }
}

// Takes normalised values from DesignBandpass and physical ones from BandpassLadder, so the level
// is measured on the same topology that is later handed out.
Ladder MakeBandpassLadder(int n, bool cascade, const std::array<double, 4>& L,
                          const std::array<double, 4>& C) {
  Ladder ladder;
  if (!cascade || n == 1) {
    for (int i = 0; i < n; ++i) {
      const bool shunt = i % 2 == 1;
      ladder.push_back(
          {shunt, shunt ? Branch::Form::ParallelLC : Branch::Form::SeriesLC, L[i], C[i]});
    }
    return ladder;
  }
  for (const CascadeSlot& slot : CascadeTopology(n)) {
    const int p = slot.pair - 1;
    ladder.push_back({slot.shunt, slot.inductor ? Branch::Form::Inductor : Branch::Form::Capacitor,
                      slot.inductor ? L[p] : 0.0, slot.inductor ? 0.0 : C[p]});
  }
  return ladder;
}

}  // namespace

double Power(double base, double exponent) {
  // Small whole exponents use repeated squaring: 5 is binary 101, so the result collects base and
  // base⁴. A negative exponent takes the reciprocal last.
  if (std::fabs(exponent) < 11 && exponent == std::trunc(exponent)) {
    int e = static_cast<int>(std::fabs(exponent));
    double result = 1, b = base;
    while (e != 0) {
      if (e & 1) result *= b;
      b *= b;
      e >>= 1;
    }
    return exponent < 0 ? 1 / result : result;
  }
  return std::pow(base, exponent);
}

AllPoleCoefficients ComputeCoefficients(const CrossoverSetup& setup) {
  const int n = setup.N();
  if (!setup.ThreeWay()) return TwoWayTable(n, setup.FilterType, setup.Peak);
  // The formulas expect k above 1, which EditCrossoverPoints ensures by requiring fL < fH.
  const double k = setup.fH / setup.fL;
  if (setup.FilterType == kButterworth) {
    AllPoleCoefficients c = TwoWayTable(n, kButterworth, 0);
    c.g = std::sqrt(1 - Power(1 / k, 2 * n));
    return c;
  }
  if (setup.FilterType == kAllPass) return ThreeWayAllPass(n, k, setup.Polarity == kReverse);
  return {};
}

// Elements of a ladder from a zero-ohm source into 1 ohm, series coil first, then alternating with
// shunt capacitors. They follow from matching powers of s: order 3 with a1 = a2 = 2 gives 1.5,
// 1.3333 and 0.5, whose product is the leading 1.
std::array<double, 4> NormalisedLowpass(int n, double a1, double a2, double a3) {
  switch (n) {
    case 1:
      return {1, 0, 0, 0};
    case 2:
      return {a1, 1 / a1, 0, 0};
    case 3: {
      const double l1 = a2 - 1 / a1;
      return {l1, a1 / l1, 1 / a1, 0};
    }
    default: {
      const double b = a2 - a3 / a1;
      const double d = a3 - a1 / b;
      return {d, b / d, a1 / b, 1 / a1};
    }
  }
}

void DesignLowpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                   ComponentValues& values) {
  const int n = setup.N();
  const double fc = setup.ThreeWay() ? setup.fL : setup.fX;
  const double w = kTwoPi * fc, R = setup.Rw;
  const auto e = NormalisedLowpass(n, c.a1, c.a2, c.a3);
  for (int i = 0; i < 4; ++i) {
    const bool shunt = i % 2 == 1;
    // The load multiplies coils and divides capacitors, while w divides both. A first-order
    // section at 8 ohms and 2000 Hz needs 8 / 12566 = 0.637 mH.
    values.v[ComponentValues::kLpL1 + i] = i >= n ? 0.0 : shunt ? e[i] / (R * w) : e[i] * R / w;
  }
  values.v[ComponentValues::kLpLoad] = R;
}

void DesignHighpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                    ComponentValues& values) {
  const int n = setup.N();
  const double fc = setup.ThreeWay() ? setup.fH : setup.fX;
  const double w = kTwoPi * fc, R = setup.Rt;
  const auto e = NormalisedLowpass(n, c.a1, c.a2, c.a3);
  for (int i = 0; i < 4; ++i) {
    const bool shunt = i % 2 == 1;
    // The high-pass replaces s by 1/s, so coils and capacitors trade places and e[i] moves to the
    // denominator. Testing i >= n first avoids dividing by the unused zeros. First order at 8 ohms
    // and 2000 Hz gives 9.95 µF.
    values.v[ComponentValues::kHpC1 + i] = i >= n  ? 0.0
                                           : shunt ? R / (e[i] * w)
                                                   : 1 / (e[i] * R * w);
  }
  values.v[ComponentValues::kHpLoad] = R;
}

void DesignBandpass(const CrossoverSetup& setup, const AllPoleCoefficients& c,
                    ComponentValues& values) {
  for (int i = ComponentValues::kBpL1; i <= ComponentValues::kBpLoad; ++i) values.v[i] = 0;
  if (!setup.ThreeWay()) return;
  const int n = setup.N();
  const double k = setup.fH / setup.fL;
  const double q = std::sqrt(k);
  const double w0 = kTwoPi * std::sqrt(setup.fL * setup.fH);
  const std::vector<double> P = ProductPolynomial(n, c, k, q);
  // Only the size of g matters for the level, so its sign is dropped.
  const double gq = std::fabs(c.g) * Power(q, n);

  std::array<double, 4> L{}, C{};
  double E = 0;
  if (!setup.Cascade() || n == 1) {
    // Q(y) with y = x + 1/x, then the low-pass prototype of bandwidth b.
    double r[5] = {1, 0, 0, 0, 0};
    // Powers of y bring lower powers of x with them, which are subtracted: y² = x² + 2 + 1/x²,
    // hence P[2] - 2 at order 2.
    switch (n) {
      case 1:
        r[1] = P[1];
        break;
      case 2:
        r[1] = P[3], r[2] = P[2] - 2;
        break;
      case 3:
        r[1] = P[5], r[2] = P[4] - 3, r[3] = P[3] - 2 * P[5];
        break;
      default:
        r[1] = P[7], r[2] = P[6] - 4, r[3] = P[5] - 3 * P[7], r[4] = P[4] - 2 * P[6] + 2;
        break;
    }
    // Dividing y by b makes the constant term 1, the form NormalisedLowpass expects.
    const double b = Power(r[n], 1.0 / n);
    double ap[4] = {0, 0, 0, 0};
    for (int i = 1; i < n; ++i) ap[i] = r[i] / Power(b, i);
    const auto e = NormalisedLowpass(n, ap[1], ap[2], ap[3]);
    for (int i = 0; i < n; ++i) {
      const bool shunt = i % 2 == 1;
      // Each prototype element becomes a resonant pair with L · C = 1, tuned to the band centre
      // w0.
      L[i] = shunt ? b / e[i] : e[i] / b;
      C[i] = shunt ? e[i] / b : b / e[i];
    }
    E = r[n] / gq;
  } else {
    ExpandCascade(n, P, L, C);
    // The network's own transmission at x = j against the required one.
    const LadderResponse at = AnalyseLadder(MakeBandpassLadder(n, true, L, C), 1.0, 1.0);
    double pre = 0, pim = 0;
    for (int j = 0; j < static_cast<int>(P.size()); ++j) {
      // j^m cycles 1, j, -1, -j.
      const int m = j % 4;
      if (m == 0) pre += P[j];
      if (m == 1) pim += P[j];
      if (m == 2) pre -= P[j];
      if (m == 3) pim -= P[j];
    }
    E = core::ComplexAbs(at.H) * std::hypot(pre, pim) / gq;
  }
  // E is the network's level at band centre over the required one, and Ra divides the excess away.
  // First-order all-pass with Observe polarity, 200 and 2000 Hz and 8 ohms gives E = 11 / 9, so Ra
  // = 1.78 ohms. With E at or below 1 there is nothing to drop.
  const double Ra = E > 1 ? (E - 1) * setup.Rm : 0.0;
  const double R = setup.UsesRa() ? setup.Rm + Ra : setup.Rm;
  for (int i = 0; i < n; ++i) {
    values.v[ComponentValues::kBpL1 + 2 * i] = L[i] * R / w0;
    values.v[ComponentValues::kBpC1 + 2 * i] = C[i] / (R * w0);
  }
  // Stored for types without Ra as well; BandpassTermination leaves it out for them.
  values.v[ComponentValues::kBpRa] = Ra;
  values.v[ComponentValues::kBpGainDb] = 20 * std::log10(E);
  values.v[ComponentValues::kBpLoad] = setup.Rm;
}

Ladder LowpassLadder(const CrossoverSetup& setup, const ComponentValues& values) {
  Ladder ladder;
  for (int i = 0; i < setup.N(); ++i) {
    const double x = values.v[ComponentValues::kLpL1 + i];
    const bool shunt = i % 2 == 1;
    ladder.push_back({shunt, shunt ? Branch::Form::Capacitor : Branch::Form::Inductor,
                      shunt ? 0.0 : x, shunt ? x : 0.0});
  }
  return ladder;
}

Ladder HighpassLadder(const CrossoverSetup& setup, const ComponentValues& values) {
  Ladder ladder;
  for (int i = 0; i < setup.N(); ++i) {
    const double x = values.v[ComponentValues::kHpC1 + i];
    const bool shunt = i % 2 == 1;
    ladder.push_back({shunt, shunt ? Branch::Form::Inductor : Branch::Form::Capacitor,
                      shunt ? x : 0.0, shunt ? 0.0 : x});
  }
  return ladder;
}

Ladder BandpassLadder(const CrossoverSetup& setup, const ComponentValues& values) {
  if (!setup.ThreeWay()) return {};
  std::array<double, 4> L{}, C{};
  for (int i = 0; i < 4; ++i) L[i] = values.BpL(i + 1), C[i] = values.BpC(i + 1);
  return MakeBandpassLadder(setup.N(), setup.Cascade(), L, C);
}

// One entry per branch of BandpassLadder, in the same order. Cascade types name each pair twice,
// once per element: order 2 gives 1, 1, 2, 2.
std::vector<int> BandpassPairs(const CrossoverSetup& setup) {
  std::vector<int> pairs;
  if (!setup.ThreeWay()) return pairs;
  const int n = setup.N();
  if (!setup.Cascade() || n == 1) {
    for (int i = 1; i <= n; ++i) pairs.push_back(i);
    return pairs;
  }
  for (const CascadeSlot& slot : CascadeTopology(n)) pairs.push_back(slot.pair);
  return pairs;
}

double BandpassTermination(const CrossoverSetup& setup, const ComponentValues& values) {
  return setup.UsesRa() ? setup.Rm + values.v[ComponentValues::kBpRa] : setup.Rm;
}

// Does no checking, so an alignment that does not exist comes back with NaN or infinite values.
ComponentValues DesignNetwork(const CrossoverSetup& setup) {
  ComponentValues values;
  const AllPoleCoefficients c = ComputeCoefficients(setup);
  DesignLowpass(setup, c, values);
  DesignBandpass(setup, c, values);
  DesignHighpass(setup, c, values);
  return values;
}

bool Buildable(const CrossoverSetup& setup) {
  const AllPoleCoefficients c = ComputeCoefficients(setup);
  // Tested separately because a search that ran out of steps can still leave finite numbers.
  if (!c.converged) return false;
  for (double x : {c.a1, c.a2, c.a3, c.g}) {
    if (!std::isfinite(x)) return false;
  }
  ComponentValues values;
  DesignLowpass(setup, c, values);
  DesignBandpass(setup, c, values);
  DesignHighpass(setup, c, values);
  for (double x : values.v) {
    if (!std::isfinite(x)) return false;
  }
  // Every element the order uses must be a real, positive part; some narrow
  // third-order Reverse alignments ask for negative ones.
  const int n = setup.N();
  // The comparisons are negated so that NaN also fails them.
  for (int i = 0; i < n; ++i) {
    if (!(values.v[ComponentValues::kLpL1 + i] > 0) || !(values.v[ComponentValues::kHpC1 + i] > 0))
      return false;
    if (setup.ThreeWay() && (!(values.BpL(i + 1) > 0) || !(values.BpC(i + 1) > 0))) return false;
  }
  return true;
}

}  // namespace pellanor
