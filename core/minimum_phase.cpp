#include "core/minimum_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/complex.h"
#include "core/fft.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
const double kLn10 = std::log(10.0);

// The least-squares slope of y over x for the points [first, last).
double Slope(std::span<const double> x, std::span<const double> y, size_t first, size_t last) {
  double mx = 0, my = 0;
  const double n = static_cast<double>(last - first);
  for (size_t i = first; i < last; ++i) mx += x[i], my += y[i];
  mx /= n, my /= n;
  double sxy = 0, sxx = 0;
  for (size_t i = first; i < last; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  return sxx > 0 ? sxy / sxx : 0.0;
}

// ln(1 + e^x) without overflow.
double SoftPlus(double x) {
  return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}

// The part that rises at the end slopes, and its phase.
struct Reference {
  double low = 0, change = 0, middle = 0;  // s1, s2 - s1, ln ωm
  double Level(double u) const {
    const double x = u - middle;
    return low * x + 0.5 * change * SoftPlus(2 * x);
  }
  double Phase(double u) const { return low * kPi / 2 + change * std::atan(std::exp(u - middle)); }
};

}  // namespace

std::vector<double> MinimumPhase(std::span<const double> frequency,
                                 std::span<const double> lnMagnitude) {
  const size_t n = frequency.size();
  std::vector<double> phase(n, 0.0);
  if (n < 2 || lnMagnitude.size() != n) return phase;
  std::vector<double> u(n);
  for (size_t i = 0; i < n; ++i) u[i] = std::log(frequency[i]);
  const std::span<const double> a = lnMagnitude;
  const double uLow = u.front(), uHigh = u.back();
  if (!(uHigh > uLow)) return phase;

  // The end slopes, each over the points within a third of a decade of its
  // end (two at least).
  const double fitSpan = kMinimumPhaseSlopeDecades * kLn10;
  size_t lowEnd = 2, highBegin = n - 2;
  while (lowEnd < n && u[lowEnd] - uLow <= fitSpan) ++lowEnd;
  while (highBegin > 0 && uHigh - u[highBegin - 1] <= fitSpan) --highBegin;
  const double slopeLow = Slope(u, a, 0, lowEnd);
  const double slopeHigh = Slope(u, a, highBegin, n);
  const Reference ref{slopeLow, slopeHigh - slopeLow, 0.5 * (uLow + uHigh)};

  // The grid: the range and four decades beyond each end, one period.
  const double tail = kMinimumPhaseTailDecades * kLn10;
  const double hold = kMinimumPhaseHoldDecades * kLn10;
  const double period = (uHigh - uLow) + 2 * tail;
  size_t points = kMinimumPhaseMinPoints;
  while (points < kMinimumPhaseMaxPoints &&
         static_cast<double>(points) < period * kMinimumPhasePointsPerNeper)
    points <<= 1;
  const double step = period / static_cast<double>(points);
  const double start = uLow - tail;

  // The rest beyond each end on its straight line, and its levels where it
  // is held.
  auto below = [&](double x) { return a[0] + slopeLow * (x - uLow) - ref.Level(x); };
  auto above = [&](double x) { return a[n - 1] + slopeHigh * (x - uHigh) - ref.Level(x); };
  const double levelLow = below(uLow - hold), levelHigh = above(uHigh + hold);
  const double blend = 2 * (tail - hold);
  auto joined = [&](double t) {  // t from 0 (after the top end) to 1 (before the bottom end)
    return levelHigh + (levelLow - levelHigh) * 0.5 * (1 - std::cos(kPi * t));
  };

  std::vector<ComplexValue> rest(points);
  size_t k = 0;  // the given point at or below the grid point
  for (size_t g = 0; g < points; ++g) {
    const double x = start + static_cast<double>(g) * step;
    double r;
    if (x < uLow) {
      const double d = uLow - x;
      r = d <= hold ? below(x) : joined(1 - (d - hold) / blend);
    } else if (x > uHigh) {
      const double d = x - uHigh;
      r = d <= hold ? above(x) : joined((d - hold) / blend);
    } else {
      while (k + 2 < n && u[k + 1] <= x) ++k;
      const double t = (x - u[k]) / (u[k + 1] - u[k]);
      r = a[k] + t * (a[k + 1] - a[k]) - ref.Level(x);
    }
    rest[g] = {r, 0.0};
  }

  // θ = IFFT(j·tanh(πk/2)·FFT(rest)), k in radians per neper.
  Fft(rest, false);
  const double perBin = 2 * kPi / period;
  for (size_t m = 0; m < points; ++m) {
    double factor = 0.0;
    if (m != points / 2) {
      const double signedBin = m < points / 2
                                   ? static_cast<double>(m)
                                   : static_cast<double>(m) - static_cast<double>(points);
      factor = std::tanh(kPi * signedBin * perBin / 2);
    }
    rest[m] = {-factor * rest[m].im, factor * rest[m].re};
  }
  Fft(rest, true);

  for (size_t i = 0; i < n; ++i) {
    const double position = (u[i] - start) / step;
    const size_t g = std::min(static_cast<size_t>(position), points - 2);
    const double t = position - static_cast<double>(g);
    phase[i] = ref.Phase(u[i]) + rest[g].re + t * (rest[g + 1].re - rest[g].re);
  }
  return phase;
}

}  // namespace core
