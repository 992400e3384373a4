#include "core/maths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/ieee.h"

namespace core {
namespace {

using testing_support::kInf;
using testing_support::kNaN;
using testing_support::SameValue;

// Zeros of both signs, the smallest and largest numbers, infinities, NaN and
// values from a random bit pattern of every exponent.
std::vector<double> Arguments() {
  std::vector<double> v = {0.0,    -0.0,  1.0,  -1.0,  0.5,  10.0, 1e-310, -1e-310,
                           5e-324, 1e308, kInf, -kInf, kNaN, 3.0,  -7.25};
  std::mt19937_64 random(20261223);
  for (int i = 0; i < 4000; ++i) v.push_back(std::bit_cast<double>(random()));
  std::uniform_real_distribution<double> ordinary(-1e3, 1e3);
  for (int i = 0; i < 4000; ++i) v.push_back(ordinary(random));
  return v;
}

TEST(LibraryMaths, Atan2HasTheBitsOfStdAtan2) {
  const std::vector<double> args = Arguments();
  int differing = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    for (size_t j : {i, (i * 7 + 3) % args.size(), (i + 1) % args.size()}) {
      const double y = args[i], x = args[j];
      if (!SameValue(Atan2(y, x), std::atan2(y, x))) {
        if (differing++ < 5) ADD_FAILURE() << "atan2(" << y << ", " << x << ")";
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// Positive numbers as the models' levels are: every binade of the normal
// numbers at both of its ends, values close to 1 on both sides (where log10
// takes other steps), and many magnitudes spread evenly in the logarithm.
std::vector<double> PositiveArguments() {
  std::vector<double> v;
  for (int e = -1022; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, kInf), 1.5 * p});
  }
  for (int i = 1; i <= 2000; ++i) v.insert(v.end(), {1.0 + i * 1e-6, 1.0 - i * 1e-6});
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> exponent(-40.0, 40.0);
  for (int i = 0; i < 200000; ++i) v.push_back(std::pow(10.0, exponent(random)));
  return v;
}

TEST(LibraryMaths, Log10HasTheBitsOfStdLog10) {
  int differing = 0;
  std::vector<double> args = Arguments();
  const std::vector<double> positive = PositiveArguments();
  args.insert(args.end(), positive.begin(), positive.end());
  for (const double x : args) {
    if (!SameValue(Log10(x), std::log10(x))) {
      if (differing++ < 5) ADD_FAILURE() << "log10(" << x << ")";
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Log10(0.0), -kInf);
  EXPECT_TRUE(std::isnan(Log10(-1.0)));
  EXPECT_EQ(Log10(1000.0), 3.0);
}

TEST(LibraryMaths, ExpHasTheBitsOfStdExp) {
  int differing = 0;
  std::vector<double> args = Arguments();
  // Both ends of the range, where the result overflows or becomes subnormal.
  for (const double x : {709.78, 709.79, -708.39, -745.13, -745.14, 1e-300, -1e-300})
    args.push_back(x);
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> ordinary(-50.0, 50.0);
  for (int i = 0; i < 100000; ++i) args.push_back(ordinary(random));
  for (const double x : args) {
    if (!SameValue(Exp(x), std::exp(x))) {
      if (differing++ < 5) ADD_FAILURE() << "exp(" << x << ")";
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(Exp(0.0), 1.0);
  EXPECT_EQ(Exp(-kInf), 0.0);
  EXPECT_EQ(Exp(kInf), kInf);
}

}  // namespace
}  // namespace core
