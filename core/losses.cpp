#include "core/losses.h"

namespace core {

namespace {
// Three lossless Qs combine to 33333 only up to rounding.
constexpr double kQBSInfinite = 33333.0 - 1e-6;
constexpr double kMinStoredLoss = 0.1;
}  // namespace

double ComputeQBS(double QAS, double QLS, double QPS, bool withQPS) {
  double sum = 1.0 / QAS + 1.0 / QLS;
  if (withQPS) sum += 1.0 / QPS;
  return 1.0 / sum;
}

bool QBSIsInfinite(double qbs) {
  return qbs >= kQBSInfinite;
}

bool LossIsInfinite(double q) {
  return q >= kLossless;
}

double StoreLossQ(double entered) {
  if (entered >= kLossless) return kLossless;
  if (entered <= 0.0) return kMinStoredLoss;
  return entered;
}

}  // namespace core
