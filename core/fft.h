// The discrete Fourier transform of a power-of-two number of complex points,
// in place (iterative radix 2). The twiddle factors come from cos and sin of
// each angle itself, not from repeated products, so the error stays at a
// few units of the last place whatever the size.
#pragma once
#include <cstddef>
#include <span>

#include "core/complex.h"

namespace core {

// True when `n` is a power of two (1 included).
constexpr bool PowerOfTwo(size_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

// Forward: X[m] = sum of x[n]·e^(-2πj·mn/N); inverse: the sum with
// e^(+2πj·mn/N), divided by N. A size that is not a power of two leaves
// `data` as it is and gives false.
bool Fft(std::span<ComplexValue> data, bool inverse);

}  // namespace core
