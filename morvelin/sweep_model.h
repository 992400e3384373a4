// morvelin's designs in the box programs' sweep (box/sweep_command.h): the
// columns of a transmission line and the rows of any combinations.
#pragma once
#include "box/sweep_command.h"
#include "morvelin/system.h"

namespace morvelin {

box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs);

// The volume of the line and the coupling volume in litres: the exponential
// taper from S0 at the driver to S0/F at the exit over its length,
// S0·L·(1 − 1/F)/ln F (S0·L for F = 1).
double TotalVolume(const SystemSlot& s);

}  // namespace morvelin
