// atan2, log10 and exp for the models, which call them hundreds of times per
// curve set. glibc's atan2, log10 and exp are wrappers around the functions
// that compute them: they only test the arguments and the result to set errno
// (atan2 also spills its arguments around a second call through the PLT) and
// return that function's result unchanged. Where the C library exports the
// computing functions themselves (glibc on x86-64, as __atan2_finite,
// __log10_finite, __log_finite and __exp_finite of version GLIBC_2.15; the
// build checks that they link), they are called directly: the same function,
// the same bits, without the wrapper. Elsewhere these are std::atan2,
// std::log10 and std::exp.
//
// glibc's log10 of a positive normal number is itself a few steps around its
// natural logarithm: x = 2^k·m with m in [1, 2) (in [0.5, 1) and k one more
// for x < 1), then (k·log10(2)_lo + log(m)/ln(10)) + k·log10(2)_hi with its
// three constants. Log10 takes those steps inline around the same log, so
// they run beside other work; every other argument goes to glibc's log10.
//
// The one difference: for a negative argument log10 gives a NaN from the
// wrapper's error path and the computing function a NaN of the other sign.
// No model tells NaNs apart.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(SUITE_LIBM_FINITE_ENTRIES)
extern "C" double __atan2_finite(double, double);
extern "C" double __log10_finite(double);
extern "C" double __log_finite(double);
extern "C" double __exp_finite(double);
__asm__(".symver __atan2_finite,__atan2_finite@GLIBC_2.15");
__asm__(".symver __log10_finite,__log10_finite@GLIBC_2.15");
__asm__(".symver __log_finite,__log_finite@GLIBC_2.15");
__asm__(".symver __exp_finite,__exp_finite@GLIBC_2.15");
#endif

namespace core {

inline double Atan2(double y, double x) {
#if defined(SUITE_LIBM_FINITE_ENTRIES)
  return __atan2_finite(y, x);
#else
  return std::atan2(y, x);
#endif
}

#if defined(SUITE_LIBM_FINITE_ENTRIES)
// The constants of glibc's log10 steps: log10(2) in a high part with its
// last bits clear and the rest, and 1/ln(10); and the bits of the arguments
// it reduces, the positive normal numbers.
struct Log10Steps {
  static constexpr double kLog10Of2High = std::bit_cast<double>(uint64_t{0x3fd34413509f6000});
  static constexpr double kLog10Of2Low = std::bit_cast<double>(uint64_t{0x3d59fef311f12b36});
  static constexpr double kReciprocalLn10 = std::bit_cast<double>(uint64_t{0x3fdbcb7b1526e50e});
  static constexpr uint64_t kSmallestNormal = 0x0010000000000000;
  static constexpr uint64_t kInfinity = 0x7ff0000000000000;
  static constexpr uint64_t kMantissa = 0x000fffffffffffff;

  // The last step, from k (or k + 1) and the natural logarithm of m.
  static double Combine(double y, double logM) {
    const double z = y * kLog10Of2Low + kReciprocalLn10 * logM;
    return z + y * kLog10Of2High;
  }
};
#endif

inline double Log10(double x) {
#if defined(SUITE_LIBM_FINITE_ENTRIES)
  using S = Log10Steps;
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  // Zero, subnormal, negative, infinite or NaN.
  if (bits - S::kSmallestNormal >= S::kInfinity - S::kSmallestNormal) return __log10_finite(x);
  const int64_t k = static_cast<int64_t>(bits >> 52) - 1023;
  const int64_t below1 = k < 0 ? 1 : 0;
  const double y = static_cast<double>(k + below1);
  const double m =
      std::bit_cast<double>((bits & S::kMantissa) | static_cast<uint64_t>(1023 - below1) << 52);
  return S::Combine(y, __log_finite(m));
#else
  return std::log10(x);
#endif
}

inline double Exp(double x) {
#if defined(SUITE_LIBM_FINITE_ENTRIES)
  return __exp_finite(x);
#else
  return std::exp(x);
#endif
}

}  // namespace core
