/*
 * Computes the in-line air density and the fibre drag from the values of a slot.
 */
#include "morvelin/misc_calc.h"

#include <cmath>

#include "box/derived.h"

namespace morvelin {

// With cL = 250 and a porosity of 0.8 this is 100000 / 50000 = 2.00.
double InLineAirDensity(double cL, double porosity) {
  return kLinePressure / (cL * cL * porosity);
}

double StoreInLineDensity(SystemSlot& slot) {
  const double rhoL = InLineAirDensity(slot.cL, slot.Porosity);
  box::StoreIfFinite(slot.rhoL, rhoL);
  return rhoL;
}

FibreDrag ComputeFibreDrag(const SystemSlot& slot) {
  FibreDrag drag;
  const double rhop = slot.PackingDensity;
  // The negated test also catches NaN; a density of 0 could otherwise make tau 0 / 0.
  if (!(rhop > 0.0)) return drag;
  const double d = slot.FiberDiameter;
  drag.lambda = slot.DragA * kAirViscosity * std::pow(rhop / slot.rhof, slot.DragExp) / (d * d);
  drag.tau = rhop / drag.lambda;
  return drag;
}

}  // namespace morvelin
