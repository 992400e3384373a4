// atan2, log10 and exp for the models, which call them hundreds of times per
// curve set. glibc's atan2, log10 and exp are wrappers around the functions
// that compute them: they only test the arguments and the result to set errno
// (atan2 also spills its arguments around a second call through the PLT) and
// return that function's result unchanged. Where the C library exports the
// computing functions themselves (glibc on x86-64, as __atan2_finite,
// __log10_finite and __exp_finite of version GLIBC_2.15; the build checks
// that they link), they are called directly: the same function, the same
// bits, without the wrapper. Elsewhere these are std::atan2, std::log10 and
// std::exp.
//
// Kept for what it was measured to buy (bench/README.md, "The C library's
// maths functions"): with the public names selvaran's curves
// (BM_SystemCurves) take 5 % longer, morvelin's (BM_SetupAndCurves) 3.5 %
// and vortamen's EvaluateSystem 9 %; together with the plain log10 these
// were 10.6 %, 9.4 % and 16 % longer than before, beyond the 10 % that
// selvaran's figure may grow.
//
// The one difference: for a negative argument log10 gives a NaN from the
// wrapper's error path and the computing function a NaN of the other sign.
// No model tells NaNs apart.
#pragma once
#include <cmath>

#if defined(SUITE_LIBM_FINITE_ENTRIES)
extern "C" double __atan2_finite(double, double);
extern "C" double __log10_finite(double);
extern "C" double __exp_finite(double);
__asm__(".symver __atan2_finite,__atan2_finite@GLIBC_2.15");
__asm__(".symver __log10_finite,__log10_finite@GLIBC_2.15");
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

inline double Log10(double x) {
#if defined(SUITE_LIBM_FINITE_ENTRIES)
  return __log10_finite(x);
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
