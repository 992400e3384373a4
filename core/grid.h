// The frequency grid of the box programs: every curve is computed at these
// 65 frequencies.
#pragma once
#include <array>
#include <cstddef>

namespace core {

inline constexpr size_t kGridPoints = 65;
using GridArray = std::array<double, kGridPoints>;

// 65 points from 10 Hz to 400 Hz, evenly spaced on a logarithmic scale: each
// point 40^(1/64) times the one before, the last exactly 400 Hz.
const GridArray& FrequencyGrid();

}  // namespace core
