#include "core/grid.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// 10^k for k = 0 to 22, each exact (10^22 is the largest power of ten a
// double holds exactly).
double PowerOfTen(size_t k) {
  double p = 1.0;
  for (size_t i = 0; i < k; ++i) p *= 10.0;
  return p;
}
constexpr size_t kExactPowersOfTen = 22;

// The whole number of decades from `from` to `to`, or 0 when `to` is not
// `from` times a power of ten (as the product of the two doubles rounds).
size_t WholeDecades(double from, double to) {
  for (size_t k = 1; k <= kExactPowersOfTen; ++k)
    if (from * PowerOfTen(k) == to) return k;
  return 0;
}

}  // namespace

std::vector<double> LogGrid(double from, double to, size_t count) {
  std::vector<double> f;
  if (count == 0) return f;
  f.reserve(count);
  f.push_back(from);
  if (count == 1) return f;
  const size_t steps = count - 1;
  const double r = std::pow(to / from, 1.0 / static_cast<double>(steps));
  const size_t decades = WholeDecades(from, to);
  for (size_t i = 1; i < steps; ++i) {
    // Point i lies i·decades/steps decades above `from`: a decade point when
    // that is a whole number.
    if (decades > 0 && i * decades % steps == 0)
      f.push_back(from * PowerOfTen(i * decades / steps));
    else
      f.push_back(f.back() * r);
  }
  f.push_back(to);
  return f;
}

const GridArray& FrequencyGrid() {
  static const GridArray grid = [] {
    GridArray a{};
    const std::vector<double> f = LogGrid(10.0, 400.0, kGridPoints);
    std::copy(f.begin(), f.end(), a.begin());
    return a;
  }();
  return grid;
}

}  // namespace core
