#include "core/lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/complex_lanes.h"
#include "core/maths.h"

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

}  // namespace
}  // namespace core
