// The text a number is written as in every exported file: the shortest
// text that reads back to the same double, in the notation the files have
// always had (plain, or exponent notation where that is shorter, with a sign
// and at least two exponent digits), within the room the writers reserve
// for it, and the text buffer keeping every append through its growth.
#include "batch/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "batch/formats.h"

namespace {

// The text and whether anything past the room was written.
struct Written {
  std::string text;
  bool withinRoom;
};

Written Write(double v) {
  char buf[batch::kNumberTextSize + 16];
  std::memset(buf, '#', sizeof buf);
  char* end = batch::WriteShortest(v, buf);
  bool within = end - buf <= batch::kNumberTextSize;
  for (size_t i = batch::kNumberTextSize; i < sizeof buf; ++i) within = within && buf[i] == '#';
  return {std::string(buf, static_cast<size_t>(end - buf)), within};
}

TEST(NumberText, TheNotationOfTheFiles) {
  using limits = std::numeric_limits<double>;
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {20.0, "20"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100.0 / 7.0, "14.285714285714286"},
      {65.00000000000001, "65.00000000000001"},
      {123.456, "123.456"},
      {-273.15, "-273.15"},
      {1e4, "10000"},
      {1e5, "1e+05"},       // exponent notation where it is shorter
      {12e5, "1200000"},    // plain on a tie ("1.2e+06")
      {123e5, "12300000"},  // plain on a tie ("1.23e+07")
      {1e-3, "0.001"},      // plain on a tie ("1e-03")
      {1e-4, "1e-04"},      // two exponent digits at least
      {1.5e-4, "0.00015"},  // plain on a tie
      {1.2345e-5, "1.2345e-05"},
      {1e15, "1e+15"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},  // three where it needs them
      {1.2345e-100, "1.2345e-100"},
      {123456789012345680.0, "123456789012345680"},  // plain, shorter than its exponent form
      {9007199254740992.0, "9007199254740992"},
      {limits::denorm_min(), "5e-324"},
      {limits::max(), "1.7976931348623157e+308"},
      {-limits::min(), "-2.2250738585072014e-308"},  // the longest text
      {limits::infinity(), "inf"},
      {-limits::infinity(), "-inf"},
      {limits::quiet_NaN(), "nan"},
      {-limits::quiet_NaN(), "-nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Written w = Write(c.value);
    EXPECT_EQ(w.text, c.text);
    EXPECT_TRUE(w.withinRoom);
  }
}

// Any double, of every magnitude and of the magnitudes curves have, reads
// back to the same bits and stays within the room.
TEST(NumberText, EveryValueReadsBackWithinTheRoom) {
  std::mt19937_64 rng(13);
  std::uniform_int_distribution<uint64_t> exponent(940, 1080);  // 1e-25 to 1e17
  int wrong = 0;
  for (int i = 0; i < 400'000; ++i) {
    uint64_t bits = rng();
    if (i % 2 == 1) bits = (bits & ~(uint64_t{0x7ff} << 52)) | exponent(rng) << 52;
    const double v = std::bit_cast<double>(bits);
    const Written w = Write(v);
    double back = 0.0;
    const auto read = std::from_chars(w.text.data(), w.text.data() + w.text.size(), back);
    const bool same = v != v ? back != back : std::bit_cast<uint64_t>(back) == bits;
    if ((!w.withinRoom || read.ptr != w.text.data() + w.text.size() || !same) && ++wrong <= 5)
      ADD_FAILURE() << std::hexfloat << v << " written as " << w.text;
  }
  EXPECT_EQ(wrong, 0);
}

// The buffer holds exactly what was appended, through growth by doubling.
TEST(NumberText, TextBufferKeepsEveryAppend) {
  batch::TextBuffer buffer;
  std::string expected;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 20'000; ++i) {
    const double v = std::bit_cast<double>(rng());
    buffer.Number(v);
    expected += Write(v).text;
    buffer.Append(i % 7 == 0 ? std::string_view("\"a,b\"") : std::string_view());
    expected += i % 7 == 0 ? "\"a,b\"" : "";
    buffer.Append(',');
    expected += ',';
  }
  EXPECT_EQ(buffer.View(), expected);
}

}  // namespace
