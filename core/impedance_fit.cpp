#include "core/impedance_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
// The band fitted reaches this factor below and above the resonance.
constexpr double kBandFactor = 8.0;
// The least peak the three-point reading can work with: |Z| at the peak
// over the lowest |Z| above it.
constexpr double kLeastPeakRatio = 1.5;
constexpr int kMaxIterations = 200;

struct Point {
  double f, magnitude, phase;  // Hz, ohm, radians
};

// The points that can be used (finite, frequency and |Z| above 0), in
// increasing frequency, one per frequency.
std::vector<Point> UsablePoints(const ImpedanceCurve& c) {
  std::vector<Point> points;
  const size_t n = std::min(
      {c.frequency.size(), c.magnitude.size(), c.hasPhase ? c.phase.size() : c.magnitude.size()});
  for (size_t k = 0; k < n; ++k) {
    const double f = c.frequency[k], m = c.magnitude[k];
    const double p = c.hasPhase ? c.phase[k] * kPi / 180.0 : 0.0;
    if (std::isfinite(f) && std::isfinite(m) && std::isfinite(p) && f > 0.0 && m > 0.0)
      points.push_back({f, m, p});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.f < b.f; });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Point& a, const Point& b) { return a.f == b.f; }),
               points.end());
  return points;
}

// A number for a reason's text: up to four significant digits.
std::string Short(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// The frequency between points a and b (log scale) where |Z| is `level`,
// |Z| taken as linear between them.
double Crossing(const Point& a, const Point& b, double level) {
  const double t = (level - a.magnitude) / (b.magnitude - a.magnitude);
  return std::exp(std::log(a.f) + t * (std::log(b.f) - std::log(a.f)));
}

struct Start {
  double RE, fS, QMS, QES;
};

// The classic three-point reading, or why there is no peak to read.
std::optional<Start> ThreePoints(const std::vector<Point>& p, std::string& reason) {
  const size_t n = p.size();
  // The resonance is the point highest above the lowest |Z| after it: the
  // inductive rise at the top has nothing lower after it.
  std::vector<double> lowestAfter(n);
  lowestAfter[n - 1] = p[n - 1].magnitude;
  for (size_t k = n - 1; k-- > 0;) lowestAfter[k] = std::min(lowestAfter[k + 1], p[k].magnitude);
  size_t peak = 0;
  double best = 0.0;
  for (size_t k = 1; k + 1 < n; ++k) {
    const double ratio = p[k].magnitude / lowestAfter[k + 1];
    if (ratio > best) best = ratio, peak = k;
  }
  if (peak == 0 || best < kLeastPeakRatio) {
    reason = "no resonance peak in range: |Z| nowhere rises to " + Short(kLeastPeakRatio) +
             " times its lowest value above it";
    return std::nullopt;
  }
  const double RE = lowestAfter[peak + 1];
  const double r0 = p[peak].magnitude / RE;
  const double level = RE * std::sqrt(r0);
  size_t lo = peak, hi = peak;
  while (lo > 0 && p[lo].magnitude > level) --lo;
  while (hi + 1 < n && p[hi].magnitude > level) ++hi;
  if (p[lo].magnitude > level || p[hi].magnitude > level) {
    reason = "no resonance peak in range: |Z| does not fall to " + Short(level) +
             " ohm on both sides of its peak at " + Short(p[peak].f) + " Hz";
    return std::nullopt;
  }
  const double f1 = Crossing(p[lo], p[lo + 1], level);
  const double f2 = Crossing(p[hi - 1], p[hi], level);
  Start s;
  s.RE = RE;
  s.fS = std::sqrt(f1 * f2);
  s.QMS = s.fS * std::sqrt(r0) / (f2 - f1);
  s.QES = s.QMS / (r0 - 1.0);
  if (!(std::isfinite(s.QMS) && s.QMS > 0.0 && std::isfinite(s.QES) && s.QES > 0.0)) {
    reason = "no resonance peak in range: the peak at " + Short(p[peak].f) + " Hz has no width";
    return std::nullopt;
  }
  return s;
}

// The parameters the fit moves: the logarithms of RE, fS, QMS and QES, the
// coil's size k (its |Z| at the starting fS in units of the starting RE)
// and its exponent n.
constexpr size_t kParams = 6;
using Params = std::array<double, kParams>;

struct Model {
  double RE0, fS0;  // the scales of k
  bool freeExponent;
  size_t count() const { return freeExponent ? 6 : 5; }

  std::complex<double> At(const Params& x, double f) const {
    const double RE = std::exp(x[0]), fS = std::exp(x[1]);
    const double QMS = std::exp(x[2]), QES = std::exp(x[3]);
    const std::complex<double> s(0.0, f / fS);
    const std::complex<double> z =
        RE * (s * s + (1.0 / QES + 1.0 / QMS) * s + 1.0) / (s * s + s / QMS + 1.0);
    const double n = x[5];
    return z + std::polar(RE0 * x[4] * std::pow(f / fS0, n), n * kPi / 2.0);
  }

  void Clamp(Params& x) const {
    x[4] = std::max(x[4], 0.0);
    x[5] = freeExponent ? std::clamp(x[5], 0.0, 1.0) : 1.0;
  }

  // True when parameter i stands at a bound and the descent direction `g`
  // points beyond it: the step leaves it where it is.
  bool Held(const Params& x, const Params& g, size_t i) const {
    if (i == 4) return x[4] <= 0.0 && g[4] < 0.0;
    if (i == 5) return (x[5] >= 1.0 && g[5] > 0.0) || (x[5] <= 0.0 && g[5] < 0.0);
    return false;
  }
};

double Wrap(double radians) {
  return std::remainder(radians, 2.0 * kPi);
}

void Residuals(const Model& m, const Params& x, const std::vector<Point>& p, bool phase,
               std::vector<double>& r) {
  r.clear();
  for (const Point& q : p) {
    const std::complex<double> z = m.At(x, q.f);
    r.push_back(std::log(std::abs(z) / q.magnitude));
    if (phase) r.push_back(Wrap(std::arg(z) - q.phase));
  }
}

double Cost(const std::vector<double>& r) {
  double sum = 0.0;
  for (double v : r) sum += v * v;
  return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

// Solves a·x = b (size n) by elimination with partial pivoting; false when
// a is singular.
bool Solve(std::array<std::array<double, kParams>, kParams> a, Params& b, size_t n) {
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    if (!(std::abs(a[pivot][c]) > 0.0)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (size_t r = c + 1; r < n; ++r) {
      const double k = a[r][c] / a[c][c];
      for (size_t j = c; j < n; ++j) a[r][j] -= k * a[c][j];
      b[r] -= k * b[c];
    }
  }
  for (size_t c = n; c-- > 0;) {
    double v = b[c];
    for (size_t j = c + 1; j < n; ++j) v -= a[c][j] * b[j];
    b[c] = v / a[c][c];
  }
  for (size_t c = 0; c < n; ++c)
    if (!std::isfinite(b[c])) return false;
  return true;
}

struct Minimum {
  Params x;
  bool converged = false;
  int iterations = 0;
};

// Levenberg-Marquardt with a Jacobian of central differences.
Minimum Minimise(const Model& m, Params x, const std::vector<Point>& p, bool phase) {
  const size_t n = m.count();
  std::vector<double> r, rPlus, rMinus, rTry;
  Residuals(m, x, p, phase, r);
  double cost = Cost(r);
  double lambda = 1e-3;
  std::vector<std::array<double, kParams>> J(r.size());
  for (int it = 1; it <= kMaxIterations; ++it) {
    for (size_t i = 0; i < n; ++i) {
      const double h = i == 4 ? 1e-6 * std::max(x[4], 1e-3) : 1e-6;
      Params up = x, down = x;
      up[i] += h;
      down[i] -= h;
      Residuals(m, up, p, phase, rPlus);
      Residuals(m, down, p, phase, rMinus);
      for (size_t k = 0; k < r.size(); ++k) {
        // The phase's difference the short way round.
        const double d = phase && k % 2 == 1 ? Wrap(rPlus[k] - rMinus[k]) : rPlus[k] - rMinus[k];
        J[k][i] = d / (2.0 * h);
      }
    }
    std::array<std::array<double, kParams>, kParams> A{};
    Params g{};
    for (size_t k = 0; k < r.size(); ++k)
      for (size_t i = 0; i < n; ++i) {
        g[i] -= J[k][i] * r[k];
        for (size_t j = 0; j < n; ++j) A[i][j] += J[k][i] * J[k][j];
      }
    // A parameter held at its bound takes no part in the step.
    for (size_t i = 0; i < n; ++i) {
      if (!m.Held(x, g, i)) continue;
      for (size_t j = 0; j < n; ++j) A[i][j] = A[j][i] = 0.0;
      A[i][i] = 1.0;
      g[i] = 0.0;
    }
    double largest = 0.0;
    for (size_t i = 0; i < n; ++i) largest = std::max(largest, A[i][i]);
    bool improved = false;
    while (lambda < 1e12) {
      auto damped = A;
      for (size_t i = 0; i < n; ++i)
        damped[i][i] += lambda * std::max(A[i][i], 1e-12 * largest + 1e-300);
      Params step = g;
      if (Solve(damped, step, n)) {
        Params next = x;
        for (size_t i = 0; i < n; ++i) next[i] += step[i];
        m.Clamp(next);
        Residuals(m, next, p, phase, rTry);
        const double tried = Cost(rTry);
        if (tried < cost) {
          double moved = 0.0;
          for (size_t i = 0; i < n; ++i) moved = std::max(moved, std::abs(next[i] - x[i]));
          const bool settled = (cost - tried) <= 1e-10 * cost || moved < 1e-11;
          x = next;
          r.swap(rTry);
          cost = tried;
          lambda = std::max(lambda / 3.0, 1e-12);
          improved = true;
          if (settled) return {x, true, it};
          break;
        }
      }
      lambda *= 4.0;
    }
    // No step lowers the cost: the minimum is where the fit stands.
    if (!improved) return {x, std::isfinite(cost), it};
  }
  return {x, false, kMaxIterations};
}

}  // namespace

std::complex<double> FittedImpedance(const ImpedanceFit& fit, double f) {
  const std::complex<double> s(0.0, f / fit.fS);
  const std::complex<double> z =
      fit.RE * (s * s + (1.0 / fit.QES + 1.0 / fit.QMS) * s + 1.0) / (s * s + s / fit.QMS + 1.0);
  return z + std::polar(fit.K * std::pow(2.0 * kPi * f, fit.n), fit.n * kPi / 2.0);
}

FitOutcome FitImpedance(const ImpedanceCurve& curve, CoilModel coil) {
  FitOutcome out;
  const std::vector<Point> all = UsablePoints(curve);
  auto refuse = [&](FitRefusal why, std::string reason) {
    out.refusal = why;
    out.reason = std::move(reason);
    return out;
  };
  if (all.size() < kFitMinimumPoints)
    return refuse(FitRefusal::TooFewPoints, std::to_string(all.size()) +
                                                " points, a fit needs at least " +
                                                std::to_string(kFitMinimumPoints));
  std::string reason;
  const std::optional<Start> start = ThreePoints(all, reason);
  if (!start) return refuse(FitRefusal::NoPeak, reason);

  const double from = std::max(all.front().f, start->fS / kBandFactor);
  const double to = std::min(all.back().f, start->fS * kBandFactor);
  std::vector<Point> band;
  for (const Point& q : all)
    if (q.f >= from && q.f <= to) band.push_back(q);
  if (band.size() < kFitMinimumPoints)
    return refuse(FitRefusal::TooFewPoints, std::to_string(band.size()) + " points from " +
                                                Short(from) + " to " + Short(to) +
                                                " Hz (fS/8 to 8·fS), a fit needs at least " +
                                                std::to_string(kFitMinimumPoints));

  const Model model{start->RE, start->fS, coil == CoilModel::SemiInductance};
  Params x{std::log(start->RE),
           std::log(start->fS),
           std::log(start->QMS),
           std::log(start->QES),
           0.0,
           1.0};
  // The coil's start: what the top point has above the motional model.
  {
    const Point& top = band.back();
    const double without = std::abs(model.At(x, top.f));
    const double above =
        std::sqrt(std::max(top.magnitude * top.magnitude - without * without, 0.0));
    x[4] = above / (start->RE * (top.f / start->fS));
  }
  const Minimum min = Minimise(model, x, band, curve.hasPhase);
  x = min.x;

  ImpedanceFit fit;
  fit.RE = std::exp(x[0]);
  fit.fS = std::exp(x[1]);
  fit.QMS = std::exp(x[2]);
  fit.QES = std::exp(x[3]);
  fit.n = x[5];
  fit.K = start->RE * x[4] / std::pow(2.0 * kPi * start->fS, fit.n);
  fit.from = band.front().f;
  fit.to = band.back().f;
  fit.points = band.size();
  fit.iterations = min.iterations;
  double mag = 0.0, phase = 0.0;
  for (const Point& q : band) {
    const std::complex<double> z = FittedImpedance(fit, q.f);
    const double dm = 100.0 * (std::abs(z) / q.magnitude - 1.0);
    const double dp = Wrap(std::arg(z) - q.phase) * 180.0 / kPi;
    mag += dm * dm;
    phase += dp * dp;
  }
  fit.magnitudeResidual = std::sqrt(mag / static_cast<double>(band.size()));
  fit.phaseResidual = curve.hasPhase ? std::sqrt(phase / static_cast<double>(band.size())) : 0.0;

  const bool sound = std::isfinite(fit.RE) && std::isfinite(fit.fS) && std::isfinite(fit.QMS) &&
                     std::isfinite(fit.QES) && std::isfinite(fit.K) && fit.fS >= fit.from &&
                     fit.fS <= fit.to && std::isfinite(fit.magnitudeResidual);
  if (!min.converged)
    return refuse(FitRefusal::NoConvergence,
                  "the fit does not converge in " + std::to_string(kMaxIterations) + " steps");
  if (!sound)
    return refuse(FitRefusal::NoConvergence,
                  "the fit does not converge: its resonance leaves the band of " + Short(from) +
                      " to " + Short(to) + " Hz");
  if (fit.magnitudeResidual > kFitLargestResidual)
    return refuse(FitRefusal::NoConvergence,
                  "the fit does not converge to the curve: |Z| differs by " +
                      Short(fit.magnitudeResidual) + " % (RMS), more than " +
                      Short(kFitLargestResidual) + " %; is it a driver's impedance?");
  out.fit = fit;
  return out;
}

}  // namespace core
