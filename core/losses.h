// The loss Qs of a box (absorption QAS, leakage QLS, vent or passive-radiator
// QPS) and their combination QBS, on plain numbers.
#pragma once

namespace core {

// A loss Q at or above this value means "lossless" (shown as "∞").
inline constexpr double kLossless = 99999.0;

// QBS = 1/(1/QAS + 1/QLS + 1/QPS) from the stored Qs (a lossless 99999 counts
// as 1/99999); without `withQPS` (a closed box) the QPS term is left out.
double ComputeQBS(double QAS, double QLS, double QPS, bool withQPS);

// True when a QBS is shown as "∞": at or above 33333, with a small tolerance
// for the rounding of three lossless Qs.
bool QBSIsInfinite(double qbs);

// True when a loss Q is shown as "∞" (99999 or more).
bool LossIsInfinite(double q);

// The value a losses window stores for an entered Q: 99999 or more is stored
// as 99999, 0 or less as 0.1, anything else as entered (NaN included).
double StoreLossQ(double entered);

}  // namespace core
