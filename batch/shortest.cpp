#include "batch/shortest.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace batch {

namespace {

__extension__ typedef unsigned __int128 u128;

// The values written here are c·2^q with a 53-bit c and q from kMinQ to
// kMaxQ (about 7.5e-22 to 9e15 in magnitude); everything else, zero,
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
  if (q < 0 && q > -53) {
    // A whole number below 2^53 is its own shortest decimal.
    const uint64_t f = c >> -q;
    if (f << -q == c) return {f, 0};
  }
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
  const uint64_t s = vb >> 2;
  if (s >= 100) {
    // One digit fewer: the interval holds at most one of the two.
    const uint64_t sp10 = s / 10 * 10;
    const uint64_t tp10 = sp10 + 10;
    const bool upin = vbl + out <= sp10 << 2;
    const bool wpin = (tp10 << 2) + out <= vbr;
    if (upin != wpin) return {upin ? sp10 : tp10, k};
  }
  const uint64_t t = s + 1;
  const bool uin = vbl + out <= s << 2;
  const bool win = (t << 2) + out <= vbr;
  if (uin != win) return {uin ? s : t, k};
  const int64_t cmp = static_cast<int64_t>(vb - ((s + t) << 1));
  return {cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k};
}

constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> p{};
  for (int i = 0; i < 100; ++i) {
    p[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    p[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return p;
}();

void WritePair(char* at, uint64_t twoDigits) {
  std::memcpy(at, &kPairs[static_cast<size_t>(twoDigits * 2)], 2);
}

// Exactly eight digits of v (below 10^8) at `at`, in two independent halves.
void WriteEight(char* at, uint64_t v) {
  const uint64_t hi = v / 10000, lo = v % 10000;
  WritePair(at, hi / 100);
  WritePair(at + 2, hi % 100);
  WritePair(at + 4, lo / 100);
  WritePair(at + 6, lo % 100);
}

// The n digits of d (n at most 17) at `at`.
void WriteDigits(char* at, uint64_t d, int n) {
  char* p = at + n;
  while (p - at >= 8) {
    p -= 8;
    WriteEight(p, d % 100000000);
    d /= 100000000;
  }
  while (p - at >= 2) {
    p -= 2;
    WritePair(p, d % 100);
    d /= 100;
  }
  if (p != at) *at = static_cast<char>('0' + d);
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

char* WriteShortest(char* at, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const int q = biased - 1075;
  if (biased == 0 || q < kMinQ || q > kMaxQ) return std::to_chars(at, at + 24, v).ptr;
  Decimal d = ShortestOf(kHidden | (bits & (kHidden - 1)), q);
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  if (bits >> 63) *at++ = '-';
  const int n = DigitCount(d.digits);
  const int x = d.exponent + n - 1;  // the exponent of scientific notation
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + (x <= -100 || x >= 100 ? 3 : 2);
  const int fixed = x >= 0 ? (d.exponent >= 0 ? n + d.exponent : n + 1) : n + 1 - x;
  if (fixed <= scientific) {
    if (x < 0) {
      // 0.000ddd
      at[0] = '0';
      at[1] = '.';
      std::memset(at + 2, '0', static_cast<size_t>(-x - 1));
      WriteDigits(at + 1 - x, d.digits, n);
      return at + fixed;
    }
    if (d.exponent >= 0) {
      // ddd000
      WriteDigits(at, d.digits, n);
      std::memset(at + n, '0', static_cast<size_t>(d.exponent));
      return at + fixed;
    }
    // dd.ddd: the digits one place further on, the first x + 1 moved back.
    WriteDigits(at + 1, d.digits, n);
    std::memmove(at, at + 1, static_cast<size_t>(x + 1));
    at[x + 1] = '.';
    return at + fixed;
  }
  // d.ddde±XX
  WriteDigits(at + 1, d.digits, n);
  at[0] = at[1];
  if (n > 1) at[1] = '.';
  char* p = at + n + (n > 1 ? 1 : 0);
  *p++ = 'e';
  *p++ = x < 0 ? '-' : '+';
  const int ax = x < 0 ? -x : x;
  if (ax >= 100) {
    *p++ = static_cast<char>('0' + ax / 100);
    std::memcpy(p, &kPairs[static_cast<size_t>(ax % 100 * 2)], 2);
  } else {
    std::memcpy(p, &kPairs[static_cast<size_t>(ax * 2)], 2);
  }
  return p + 2;
}

}  // namespace batch
