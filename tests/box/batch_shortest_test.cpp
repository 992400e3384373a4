// The export's number writer gives exactly the text of std::to_chars (the
// shortest text that reads back to the same double) for every kind of
// value: random bit patterns of every magnitude, whole numbers, powers of
// two and ten and their neighbours, short decimals, the values around each
// switch between fixed and scientific notation, and the special values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "batch/formats.h"
#include "batch/number_text.h"

namespace {

std::string Reference(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Written(double v) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  char* end = batch::WriteShortest(v, buf);
  EXPECT_LE(end - buf, 24);
  return std::string(buf, end);
}

// Counts the values that differ and shows the first few.
class Compare {
 public:
  void operator()(double v) {
    const std::string want = Reference(v), got = Written(v);
    if (want != got && ++wrong_ <= 5)
      ADD_FAILURE() << std::hexfloat << v << ": want " << want << ", got " << got;
  }
  void operator()(double v, int neighbours) {
    (*this)(v);
    double up = v, down = v;
    for (int i = 0; i < neighbours; ++i) {
      up = std::nextafter(up, std::numeric_limits<double>::infinity());
      down = std::nextafter(down, -std::numeric_limits<double>::infinity());
      (*this)(up);
      (*this)(down);
    }
  }
  int Wrong() const { return wrong_; }

 private:
  int wrong_ = 0;
};

TEST(Shortest, RandomBitsOfEveryMagnitude) {
  std::mt19937_64 rng(13);
  Compare check;
  for (int i = 0; i < 1'000'000; ++i) check(std::bit_cast<double>(rng()));
  // Magnitudes from 1e-25 to 1e17, the range curves have, more densely.
  std::uniform_int_distribution<uint64_t> exponent(940, 1080);
  for (int i = 0; i < 2'000'000; ++i) {
    const uint64_t bits =
        (rng() & ((uint64_t{1} << 52) - 1)) | (exponent(rng) << 52) | (rng() & (uint64_t{1} << 63));
    check(std::bit_cast<double>(bits));
  }
  EXPECT_EQ(check.Wrong(), 0);
}

TEST(Shortest, WholeNumbersPowersAndShortDecimals) {
  Compare check;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200'000; ++i) {
    check(static_cast<double>(rng() >> (rng() % 64)));
    check(-static_cast<double>(rng() % 100000));
  }
  for (int e = -1074; e <= 1023; ++e) check(std::ldexp(1.0, e), 3);
  for (int e = -30; e <= 25; ++e) {
    check(std::pow(10.0, e), 5);
    check(5.0 * std::pow(10.0, e), 2);
    check(9.5 * std::pow(10.0, e), 2);
  }
  // Short decimals as a user or a grid gives them: d.ddd·10^e.
  for (int i = 0; i < 300'000; ++i) {
    const std::string text =
        std::to_string(rng() % 100000) + "e" + std::to_string(static_cast<int>(rng() % 40) - 25);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    check(v, 1);
  }
  // Where fixed and scientific notation are equally long or one longer.
  for (double v :
       {1e-5, 1.2e-5, 1.23e-4, 1.234e-5, 1e-4, 0.0001234, 1e15, 1.5e15, 123456789012345.0,
        9007199254740991.0, 9007199254740992.0, 9007199254740993.0, 1e16, 1e21, 1e22})
    check(v, 4);
  EXPECT_EQ(check.Wrong(), 0);
}

TEST(Shortest, SpecialValues) {
  Compare check;
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                   -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()})
    check(v, 2);
  EXPECT_EQ(check.Wrong(), 0);
}

// The buffer holds exactly what was appended, through growth by doubling.
TEST(Shortest, TextBufferKeepsEveryAppend) {
  batch::TextBuffer buffer;
  std::string expected;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 20'000; ++i) {
    const double v = std::bit_cast<double>(rng());
    buffer.Number(v);
    expected += Reference(v);
    buffer.Append(i % 7 == 0 ? std::string_view("\"a,b\"") : std::string_view());
    expected += i % 7 == 0 ? "\"a,b\"" : "";
    buffer.Append(',');
    expected += ',';
  }
  EXPECT_EQ(buffer.View(), expected);
}

}  // namespace
