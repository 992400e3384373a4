#include "core/lanes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/poly.h"
#include "tests/support/ieee.h"

namespace core {
namespace {

using testing_support::kInf;
using testing_support::kNaN;
using testing_support::SameValue;

// Parts that take every path of the division: zeros of both signs, equal
// magnitudes, the smallest and largest numbers, infinities, NaN, and
// ordinary values of either sign.
std::vector<double> Parts() {
  std::vector<double> v = {0.0,    -0.0,   1.0,   -1.0,   2.0,  -3.5,  1e-160, -1e-170,
                           1e-310, 5e-324, 1e200, -1e300, kInf, -kInf, kNaN,   0.75};
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> ordinary(-10.0, 10.0);
  for (int i = 0; i < 8; ++i) v.push_back(ordinary(random));
  return v;
}

std::vector<ComplexValue> Values() {
  std::vector<ComplexValue> z;
  for (const double re : Parts())
    for (const double im : Parts()) z.push_back({re, im});
  return z;
}

// Lane i of a pack against the value of point i alone; false (and a
// failure) where they differ.
bool ExpectLane(ComplexPack got, size_t lane, ComplexValue want, const char* what) {
  if (SameValue(got.re[lane], want.re) && SameValue(got.im[lane], want.im)) return true;
  ADD_FAILURE() << what << " lane " << lane << ": " << got.re[lane] << "+" << got.im[lane]
                << "j, alone " << want.re << "+" << want.im << "j";
  return false;
}

// Every operation on a pack of two points gives each lane the bits of the
// same operation on its point alone, whatever the other lane holds; the
// division takes the other branch of Smith's method in each lane.
TEST(PackedComplex, EveryLaneHasTheBitsOfItsPointAlone) {
  const std::vector<ComplexValue> z = Values();
  std::mt19937_64 random(7);
  int failures = 0;
  for (size_t i = 0; i < z.size() && failures < 10; ++i) {
    for (size_t j = 0; j < z.size(); j += 7) {
      const ComplexValue a0 = z[i], b0 = z[j];
      const ComplexValue a1 = z[random() % z.size()], b1 = z[random() % z.size()];
      const ComplexPack a{Pack{a0.re, a1.re}, Pack{a0.im, a1.im}};
      const ComplexPack b{Pack{b0.re, b1.re}, Pack{b0.im, b1.im}};
      const struct {
        const char* what;
        ComplexPack got;
        ComplexValue want0, want1;
      } cases[] = {
          {"a + b", a + b, a0 + b0, a1 + b1},
          {"a - b", a - b, a0 - b0, a1 - b1},
          {"a * b", a * b, a0 * b0, a1 * b1},
          {"a / b", a / b, a0 / b0, a1 / b1},
          {"re(b) * a", b.re * a, b0.re * a0, b1.re * a1},
          {"1/b", ComplexRecip(b), ComplexRecip(b0), ComplexRecip(b1)},
      };
      for (const auto& c : cases) {
        failures += !ExpectLane(c.got, 0, c.want0, c.what);
        failures += !ExpectLane(c.got, 1, c.want1, c.what);
      }
      const Pack abs = ComplexAbs(a);
      if (!SameValue(abs[0], ComplexAbs(a0)) || !SameValue(abs[1], ComplexAbs(a1))) {
        ADD_FAILURE() << "|a| of " << a0.re << "+" << a0.im << "j";
        ++failures;
      }
    }
  }
}

// The fixed-degree polynomial at jx in each lane is the point's own.
TEST(PackedComplex, PolynomialAtJwHasEachPointsBits) {
  const std::array<double, 6> p{1.0, -0.5, 2.25, -0.0, 3.0, 1e-3};
  const double xs[] = {0.0, -0.0, 0.3, 1.0, 7.5, 1e155, kInf, kNaN, -2.0, 40.0};
  for (const double x0 : xs) {
    for (const double x1 : xs) {
      SCOPED_TRACE(testing::Message() << "x = " << x0 << ", " << x1);
      const ComplexPack got = PolyAtJwFixed<5>(p, Pack{x0, x1});
      ExpectLane(got, 0, PolyAtJwFixed<5>(p, x0), "degree 5");
      ExpectLane(got, 1, PolyAtJwFixed<5>(p, x1), "degree 5");
      const ComplexValue runtime = PolyAtJw(p, 5, x0);
      ExpectLane(got, 0, runtime, "against the run-time degree");
    }
  }
}

}  // namespace
}  // namespace core
