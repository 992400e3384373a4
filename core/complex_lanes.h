// Complex values at every point of the frequency grid, one array per part,
// for models that work each step of their formulas for all points before the
// next: the divisions and library calls of different points then overlap,
// and the compiler runs the arithmetic of several points in one instruction.
//
// The arrays are padded to a multiple of four points; the padding repeats a
// real point and its values are thrown away.
#pragma once
#include <array>
#include <cstddef>

#include "core/complex.h"
#include "core/grid.h"

namespace core {

inline constexpr size_t kLanes = (kGridPoints + 3) / 4 * 4;
using Lanes = std::array<double, kLanes>;

// Left uninitialised: every step writes all points before any reads them.
struct ComplexLanes {
  Lanes re;
  Lanes im;
  ComplexValue operator[](size_t k) const { return {re[k], im[k]}; }
};

}  // namespace core
