#include "core/poly.h"

#include "base/fatal.h"

namespace core {

ComplexValue PolyAtJw(std::span<const double> coefficients, unsigned n, double x) {
  if (n > kMaxPolyDegree) {
    // Thrown rather than exiting here, so the terminal is given back before
    // the message is written.
    throw base::FatalError("Degree must be <= 10.  Program terminating.");
  }
  const auto a = [&](unsigned i) { return i < coefficients.size() ? coefficients[i] : 0.0; };
  double r = a(0);
  double im = 0.0;
  for (unsigned i = 1; i <= n; ++i) {
    const double nextR = a(i) - im * x;
    im = r * x;
    r = nextR;
  }
  return MakeComplex(r, im);
}

}  // namespace core
