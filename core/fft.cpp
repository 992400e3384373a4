/*
 * Transforms the points in place: they are first reordered by reversed index bits, then merged in
 * stages of doubling length that share one twiddle table.
 */
#include "core/fft.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace core {

bool Fft(std::span<ComplexValue> data, bool inverse) {
  const size_t n = data.size();
  if (!PowerOfTwo(n)) return false;
  // Bit-reversed order.
  for (size_t i = 1, j = 0; i < n; ++i) {
    // j counts with its bits reversed, the carry running downwards: for n = 8 it takes 4, 2, 6, 1,
    // 5, 3, 7. Swapping only when i < j keeps a pair from being swapped back.
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  // The twiddles of the largest stage; a smaller stage takes every
  // (n / length)-th of them.
  std::vector<ComplexValue> twiddle(n / 2);
  const double sign = inverse ? 1.0 : -1.0;
  for (size_t k = 0; k < n / 2; ++k) {
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    twiddle[k] = {std::cos(angle), sign * std::sin(angle)};
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const size_t half = length / 2, stride = n / length;
    for (size_t start = 0; start < n; start += length) {
      for (size_t k = 0; k < half; ++k) {
        // Both inputs are read before either is overwritten. With n = 8 and length 4, the stride 2
        // picks twiddles 0 and 2.
        const ComplexValue t = twiddle[k * stride] * data[start + k + half];
        const ComplexValue u = data[start + k];
        data[start + k] = u + t;
        data[start + k + half] = u - t;
      }
    }
  }
  if (inverse) {
    const double scale = 1.0 / static_cast<double>(n);
    for (ComplexValue& z : data) z = scale * z;
  }
  return true;
}

}  // namespace core
