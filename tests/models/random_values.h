// A small pseudo-random source whose values are the same with every compiler
// and standard library (splitmix64, and uniform reals from its top 53 bits),
// so systems drawn from it can stand in a committed file of results.
#pragma once
#include <cstdint>

namespace models_test {

class RandomValues {
 public:
  explicit RandomValues(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Real(double lo, double hi) {
    const double u = static_cast<double>(Next() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
  }
  // Uniform in [0, n).
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  // A lossless Q (99999) one time in five, else a Q from lo to hi.
  double Q(double lo, double hi) { return Below(5) == 0 ? 99999.0 : Real(lo, hi); }

 private:
  uint64_t state_;
};

}  // namespace models_test
