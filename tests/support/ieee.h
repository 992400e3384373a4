// The IEEE special values and the bitwise comparison that the tests of the
// numerical code share.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace testing_support {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The same value: the same bits, or both NaN (whatever their payloads).
inline bool SameValue(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace testing_support
