// selvaran's designs in the box programs' sweep (box/sweep_command.h): the
// columns of its rear and front chambers and the rows of any combinations.
#pragma once
#include "box/sweep_command.h"
#include "selvaran/system.h"

namespace selvaran {

box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs);

}  // namespace selvaran
