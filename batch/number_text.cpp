#include "batch/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace batch {

namespace {

__extension__ typedef unsigned __int128 u128;

// The values written here are c·2^q with a 53-bit c and q from kMinQ to
// kMaxQ (about 3.4e-21 to 9e15 in magnitude); everything else, zero,
// subnormal, infinite and NaN values included, goes to std::to_chars.
// Below 2^53 the closest digits of the shortest length are the ones fixed
// notation shows, so the choice between the notations is by length alone.
constexpr int kMinQ = -120;
constexpr int kMaxQ = 0;
constexpr uint64_t kHidden = uint64_t{1} << 52;
constexpr uint64_t kMask63 = (uint64_t{1} << 63) - 1;

// ⌊q·log10 2⌋, ⌊log10(¾·2^q)⌋ and ⌊e·log2 10⌋ for the exponents used here.
constexpr int Log10Pow2(int q) {
  return static_cast<int>((int64_t{q} * 661971961083) >> 41);
}
constexpr int Log10ThreeQuartersPow2(int q) {
  return static_cast<int>((int64_t{q} * 661971961083 - 274743187321) >> 41);
}
constexpr int Log2Pow10(int e) {
  return static_cast<int>((int64_t{e} * 913124641741) >> 38);
}

constexpr int kMinK = Log10ThreeQuartersPow2(kMinQ);
constexpr int kMaxK = Log10Pow2(kMaxQ);

// 10^-k scaled into [2^125, 2^126), plus 1, as its upper and lower 63 bits.
// For the k here 10^-k has at most 123 bits, so the scaling is exact.
struct Scale {
  uint64_t hi, lo;
};
constexpr std::array<Scale, kMaxK - kMinK + 1> kScales = [] {
  std::array<Scale, kMaxK - kMinK + 1> t{};
  for (int k = kMinK; k <= kMaxK; ++k) {
    u128 p = 1;
    for (int i = 0; i < -k; ++i) p *= 10;
    const u128 g = (p << (125 - Log2Pow10(-k))) + 1;
    t[static_cast<size_t>(k - kMinK)] = {static_cast<uint64_t>(g >> 63),
                                         static_cast<uint64_t>(g) & kMask63};
  }
  return t;
}();
static_assert(kMinK >= -37 && kMaxK <= 0, "10^-k must fit the 126-bit scale exactly");

// g·cp·2^-127 rounded to odd (the lowest bit set when anything was cut off).
uint64_t RoundToOdd(const Scale& g, uint64_t cp) {
  const u128 x = static_cast<u128>(g.lo) * cp;
  const u128 y = static_cast<u128>(g.hi) * cp;
  const uint64_t z = (static_cast<uint64_t>(y) >> 1) + static_cast<uint64_t>(x >> 64);
  const uint64_t vbp = static_cast<uint64_t>(y >> 64) + (z >> 63);
  return vbp | (((z & kMask63) + kMask63) >> 63);
}

struct Decimal {
  uint64_t digits;  // the value is digits·10^exponent
  int exponent;
};

// The shortest decimal in the rounding interval of c·2^q, the closest one
// if there are two (the even one on a tie).
Decimal ShortestOf(uint64_t c, int q) {
  // A whole number from 1 to 2^53 is its own shortest decimal. One test
  // for the range and one for the fraction, both rarely true: whether a
  // value is 1 or more changes from curve to curve, so it is no jump.
  const int shift = -q & 63;
  const uint64_t f = c >> shift;
  const uint64_t outside = static_cast<unsigned>(-q - 1) >= 52u;
  if (((c ^ (f << shift)) | outside) == 0) return {f, 0};
  const uint64_t out = c & 1;  // an odd c does not own its interval's ends
  const uint64_t cb = c << 2;
  const uint64_t cbr = cb + 2;
  uint64_t cbl;
  int k;
  if (c != kHidden) {
    cbl = cb - 2;
    k = Log10Pow2(q);
  } else {
    // The next lower double is half as far away as the next higher one.
    cbl = cb - 1;
    k = Log10ThreeQuartersPow2(q);
  }
  const int h = q + Log2Pow10(-k) + 2;
  const Scale& g = kScales[static_cast<size_t>(k - kMinK)];
  const uint64_t vb = RoundToOdd(g, cb << h);
  const uint64_t vbl = RoundToOdd(g, cbl << h);
  const uint64_t vbr = RoundToOdd(g, cbr << h);
  // The choices below are made by arithmetic, not by jumps: which way they
  // go depends on the value's last digits, which no branch predictor
  // foresees.
  const uint64_t s = vb >> 2;
  const uint64_t t = s + 1;
  // One digit fewer: the interval holds at most one of the two multiples of
  // ten around s.
  const uint64_t sp10 = s / 10 * 10;
  const uint64_t tp10 = sp10 + 10;
  const unsigned upin = vbl + out <= sp10 << 2;
  const unsigned wpin = (tp10 << 2) + out <= vbr;
  const unsigned fewer = static_cast<unsigned>(s >= 100) & (upin ^ wpin);
  // Else s or s + 1, whichever the interval holds, or the closer one (the
  // even one on a tie).
  const unsigned uin = vbl + out <= s << 2;
  const unsigned win = (t << 2) + out <= vbr;
  const int64_t cmp = static_cast<int64_t>(vb - ((s + t) << 1));
  const unsigned tie = static_cast<unsigned>(cmp > 0) | (static_cast<unsigned>(cmp == 0) & (s & 1));
  const unsigned differ = uin ^ win;
  const unsigned up = (differ & win) | ((differ ^ 1) & tie);
  // The one digit fewer as such, its last zero dropped.
  const uint64_t mask = 0 - static_cast<uint64_t>(fewer);
  return {((s / 10 + wpin) & mask) | ((s + up) & ~mask), k + static_cast<int>(fewer)};
}

// The eight decimal digits of v (below 10^8) as eight characters in memory
// order, each step on all of them at once: v as two halves of four digits
// in 32-bit lanes, those as pairs in 16-bit lanes, those as digits in bytes.
// The reciprocal multiplications are exact below the bounds they meet
// (10486/2^20 for a quotient by 100 below 43699, 103/2^10 for one by 10
// below 179).
uint64_t EightDigits(uint64_t v) {
  const uint64_t halves = v / 10000 | (v % 10000) << 32;
  const uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F;
  const uint64_t pairs = hundreds | (halves - 100 * hundreds) << 16;
  const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F;
  const uint64_t digits = tens | (pairs - 10 * tens) << 8;
  return digits + 0x3030303030303030;
}

// The seventeen places of d (below 10^17) at `at`, leading zeros included.
void WriteSeventeen(char* at, uint64_t d) {
  const uint64_t high = d / 100000000, low = d % 100000000;
  at[0] = static_cast<char>('0' + high / 100000000);
  const uint64_t middle = EightDigits(high % 100000000), last = EightDigits(low);
  std::memcpy(at + 1, &middle, 8);
  std::memcpy(at + 9, &last, 8);
}

constexpr std::array<uint64_t, 20> kPowers = [] {
  std::array<uint64_t, 20> p{};
  uint64_t v = 1;
  for (uint64_t& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// The number of digits of d (at least 1): from its bit length, then one
// comparison.
int DigitCount(uint64_t d) {
  const int guess = (static_cast<int>(std::bit_width(d | 1)) * 1233) >> 12;  // ⌊log10 2^bits⌋
  return guess + (d >= kPowers[static_cast<size_t>(guess)] ? 1 : 0);
}

}  // namespace

char* WriteShortest(double v, char* at) {
  static_assert(std::endian::native == std::endian::little, "the digits are stored as bytes");
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const int q = biased - 1075;
  if ((bits << 1) == 0) {
    // Zero, "0" or "-0".
    at[0] = '-';
    at[bits >> 63] = '0';
    return at + 1 + (bits >> 63);
  }
  if (biased == 0 || q < kMinQ || q > kMaxQ) return std::to_chars(at, at + kNumberTextSize, v).ptr;
  Decimal d = ShortestOf(kHidden | (bits & (kHidden - 1)), q);
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  *at = '-';
  at += bits >> 63;
  const int n = DigitCount(d.digits);
  const int x = d.exponent + n - 1;  // the exponent of scientific notation
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + (x <= -100 || x >= 100 ? 3 : 2);
  // x < 0 implies d.exponent < 0: "0." and -x - 1 zeros, or a point among
  // the digits, or trailing zeros.
  const int fixed = n + std::max(d.exponent, 0) + (d.exponent < 0 ? 1 + std::max(-x, 0) : 0);
  // Four zeros, the digits, then room for the fixed-size copies below to
  // read past them.
  char places[4 + 17 + 32] = {'0', '0', '0', '0'};
  WriteSeventeen(places + 4, d.digits);
  const char* digits = places + 21 - n;
  if (d.exponent >= 0 && fixed <= scientific) {
    // ddd000
    std::memcpy(at, digits, 16);
    std::memset(at + n, '0', static_cast<size_t>(d.exponent));
    return at + fixed;
  }
  if (fixed <= scientific) {
    // dd.ddd, or 0.000ddd with at most four zeros after the point (else
    // scientific notation is shorter): one way for both, the latter as the
    // digits after four zeros, so whether a value is below 1 is no jump.
    const int before = std::max(x, 0) + 1;  // the characters before the point
    const char* from = digits + std::min(x, 0);
    std::memcpy(at, from, 16);
    at[before] = '.';
    std::memcpy(at + before + 1, from + before, 24);
    return at + fixed;
  }
  // d.ddde±XX
  at[0] = digits[0];
  at[1] = '.';
  std::memcpy(at + 2, digits + 1, 16);
  char* p = at + n + (n > 1 ? 1 : 0);
  *p++ = 'e';
  *p++ = x < 0 ? '-' : '+';
  const int ax = x < 0 ? -x : x;
  if (ax >= 100) *p++ = static_cast<char>('0' + ax / 100);
  *p++ = static_cast<char>('0' + ax / 10 % 10);
  *p++ = static_cast<char>('0' + ax % 10);
  return p;
}

}  // namespace batch
