#include "core/lanes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/complex_lanes.h"
#include "core/maths.h"
#include "core/poly.h"

namespace core {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The same bits, any NaN counting as any other.
bool SameValue(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Every point of a grid of magnitudes, the padding repeating the last point
// as the models fill it.
Lanes Filled(const std::vector<double>& values) {
  Lanes m;
  for (size_t k = 0; k < m.size(); ++k) m[k] = values[std::min(k, values.size() - 1)];
  return m;
}

std::vector<double> Magnitudes(uint64_t seed, double lowExponent, double highExponent) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> exponent(lowExponent, highExponent);
  std::vector<double> v(kGridPoints);
  for (double& x : v) x = std::pow(10.0, exponent(random));
  return v;
}

TEST(DecibelsOfMagnitudes, EveryPointHasTheBitsOfTwentyTimesLog10) {
  struct Case {
    std::string name;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  cases.push_back({"levels of a response", Magnitudes(1, -6.0, 3.0)});
  cases.push_back({"far from 1 both ways", Magnitudes(2, -300.0, 300.0)});
  cases.push_back({"close to 1", Magnitudes(3, -1e-6, 1e-6)});
  std::vector<double> binades;
  for (size_t k = 0; k < kGridPoints; ++k) {
    const double p = std::ldexp(1.0, static_cast<int>(k) - 32);
    binades.push_back(k % 3 == 0 ? p : k % 3 == 1 ? std::nextafter(p, 0.0) : 1.0);
  }
  cases.push_back({"powers of two, just below them, and 1", binades});
  // Each kind of argument Log10 does not reduce, in the first and the second
  // lane of a pack and in the last point.
  const double unreduced[] = {0.0, -0.0, 1e-310, -2.5, kInf, -kInf, kNaN};
  for (const double u : unreduced) {
    std::vector<double> v = Magnitudes(4, -3.0, 3.0);
    v[0] = u;
    v[7] = u;
    v[kGridPoints - 1] = u;
    cases.push_back({"with " + std::to_string(u), v});
  }
  for (const Case& c : cases) {
    const Lanes m = Filled(c.values);
    GridArray dB;
    dB.fill(-1.0);
    DecibelsOfMagnitudes(m, dB);
    int differing = 0;
    for (size_t k = 0; k < kGridPoints; ++k) {
      if (!SameValue(dB[k], 20.0 * Log10(m[k])) && differing++ < 3)
        ADD_FAILURE() << c.name << ": point " << k << " of magnitude " << m[k];
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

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
