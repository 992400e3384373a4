// batch::WriteShortest against std::to_chars: the same characters for
// every kind of double (random bit patterns over all exponents, decimals
// as ranges name them, computed values of table size, and the edges of the
// notations and of the double format).
#include "batch/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Library(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Ours(double v) {
  char buf[batch::kNumberTextSize];
  return std::string(buf, batch::WriteShortest(v, buf));
}

TEST(NumberText, EdgesAreWrittenAsTheLibraryWritesThem) {
  using limits = std::numeric_limits<double>;
  const double cases[] = {0.0,
                          -0.0,
                          limits::infinity(),
                          -limits::infinity(),
                          limits::quiet_NaN(),
                          limits::min(),
                          limits::denorm_min(),
                          limits::max(),
                          limits::epsilon(),
                          0x1p53,
                          0x1p53 - 1.0,
                          0x1p52 + 0.5,
                          1.0,
                          -1.0,
                          0.1,
                          0.2,
                          0.3,
                          1.5,
                          10.3,
                          123.456,
                          9999.99,
                          1e-3,
                          1e-4,
                          1.5e-4,
                          1e-5,
                          1e4,
                          1e5,
                          1.5e5,
                          12e5,
                          123e5,
                          1e15,
                          1e16,
                          1e22,
                          1e-100,
                          1e100,
                          1.2345e-100,
                          5e-324,
                          2.5e-308,
                          4503599627370495.5,
                          1.0 / 3.0,
                          2.0 / 3.0,
                          100.0 / 7.0,
                          9007199254740991.0};
  for (double v : cases) {
    EXPECT_EQ(Ours(v), Library(v)) << Library(v);
    EXPECT_EQ(Ours(-v), Library(-v)) << Library(-v);
  }
  // Every power of ten and of two in the format, and its neighbours.
  for (int p = -324; p <= 308; ++p) {
    const double v = std::pow(10.0, p);
    for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, limits::infinity())})
      EXPECT_EQ(Ours(w), Library(w)) << Library(w);
  }
  for (int p = -1074; p <= 1023; ++p) {
    const double v = std::ldexp(1.0, p);
    for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, limits::infinity())})
      EXPECT_EQ(Ours(w), Library(w)) << Library(w);
  }
}

TEST(NumberText, RandomNumbersAreWrittenAsTheLibraryWritesThem) {
  std::mt19937_64 random(20261223);
  int differ = 0;
  auto check = [&](double v) {
    if (Ours(v) != Library(v) && ++differ <= 10) ADD_FAILURE() << Library(v) << " " << Ours(v);
  };
  // Any bit pattern: every exponent, NaNs and infinities among them.
  for (int i = 0; i < 300000; ++i) check(std::bit_cast<double>(random()));
  // Values of the size a sweep's table holds, computed and decimal.
  std::uniform_real_distribution<double> wide(-6.0, 6.0);
  for (int i = 0; i < 300000; ++i) check(std::pow(10.0, wide(random)));
  for (int places = 0; places <= 9; ++places) {
    const double unit = std::pow(10.0, places);
    for (int i = 0; i < 20000; ++i) check(static_cast<double>(random() % 100000000) / unit);
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
