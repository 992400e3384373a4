/*
 * Computes a vent's length and flags one too short.
 */
#include "core/vent.h"

#include <numbers>

namespace core {

double VentLength(double fB, double radius, double VB, double soundSpeed) {
  const double c = soundSpeed, a = radius;
  // Needs nonzero fB and VB; a small radius makes this negative.
  return 5.0 * c * c * a * a / (2.0 * std::numbers::pi * fB * fB * VB) - 1.463 * a;
}

bool VentTooShort(double length) {
  return length <= 0.01;
}

}  // namespace core
