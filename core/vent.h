// The length of a Helmholtz vent, on plain numbers.
#pragma once

namespace core {

// Vent length in cm of a vent of radius `radius` cm tuning a box of `VB`
// litres to `fB` Hz with sound speed `soundSpeed` m/s:
// 5·c²·a²/(2π·fB²·VB) − 1.463·a (end corrections of one flanged and one
// unflanged end).
double VentLength(double fB, double radius, double VB, double soundSpeed);

// True when a vent length calls for the warning "Vent length <= 0! Increase
// vent diameter.": a length of 0.01 cm or less.
bool VentTooShort(double length);

}  // namespace core
