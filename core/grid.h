// The frequency grids every curve is computed on: points evenly spaced on a
// logarithmic scale, the same function for the box programs' 65 points and
// for any other range (the crossover program's, the subcommands' --points).
#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace core {

inline constexpr size_t kGridPoints = 65;
using GridArray = std::array<double, kGridPoints>;

// `count` points from `from` to `to` (both above 0), each the one before
// times r = (to/from)^(1/(count - 1)). The first point is exactly `from`
// and the last exactly `to`. When `to` is `from` times a power of ten, a
// point that lies a whole number of decades above `from` is exactly that
// (200, not 199.99999999999997), and the points after it go on from it. One
// point is `from`; no points, none.
std::vector<double> LogGrid(double from, double to, size_t count);

// The box programs' grid: 65 points from 10 Hz to 400 Hz (LogGrid).
const GridArray& FrequencyGrid();

}  // namespace core
