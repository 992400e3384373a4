// The two numbers of the line that the miscellaneous window shows besides the
// driver quantities: the effective in-line air density and the fibre drag
// coefficient lambda, with the relaxation time of the fibres that follows
// from it.
#pragma once

#include "morvelin/system.h"

namespace morvelin {

// The atmospheric pressure the in-line density is based on, a fixed
// constant (not the pressure of the air conditions), Pa.
inline constexpr double kLinePressure = 100000.0;
// Viscosity of air in the fibre-drag model, Pa·s.
inline constexpr double kAirViscosity = 1.81e-5;

// The lambda line: "lambda = " followed by lambda in this many decimals and
// width (the real writer's field, one character wider than the width).
inline constexpr int kLambdaDecimals = 4;
inline constexpr int kLambdaWidth = 9;
// The rhoL value in the in-line density area: column 13 of its row 2.
inline constexpr int kRhoLDecimals = 2;
inline constexpr int kRhoLWidth = 3;

// rhoL = 100000 / (cL · cL · Porosity), kg/m³. A zero cL or porosity gives
// an infinity (or NaN), which the screen shows blank.
double InLineAirDensity(double cL, double porosity);
// The in-line density the line and fibre windows store in the record after
// a run: rhoL when it is a number, the stored one kept otherwise. Returns
// the density computed, for the window to show.
double StoreInLineDensity(SystemSlot& slot);

struct FibreDrag {
  double lambda = 0.0;  // drag coefficient A·μ·(ρp/ρf)^n / d²
  double tau = 0.0;     // relaxation time ρp / lambda, s
};

// Both 0 when the packing density is not positive (no filling: no drag, and
// no power evaluated). A fibre diameter or fibre density of zero makes lambda
// infinite (shown blank); the line model then has no valid response.
FibreDrag ComputeFibreDrag(const SystemSlot& slot);

}  // namespace morvelin
