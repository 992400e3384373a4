/*
 * Builds the frequency grid on the first call and returns the same array afterwards.
 */
#include "core/grid.h"

#include <cmath>

namespace core {

namespace {
GridArray BuildGrid() {
  GridArray f{};
  const double step = std::pow(40.0, 1.0 / 64.0);
  f[0] = 10.0;
  // Rounding accumulates along the products, so the loop stops before the last point.
  for (size_t k = 1; k + 1 < kGridPoints; ++k) f[k] = f[k - 1] * step;
  f[kGridPoints - 1] = 400.0;
  return f;
}
}  // namespace

const GridArray& FrequencyGrid() {
  static const GridArray grid = BuildGrid();
  return grid;
}

}  // namespace core
