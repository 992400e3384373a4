// vortamen's designs in the box programs' sweep (box/sweep_command.h): the
// columns of each box type and the rows of any combinations, four at a time
// from the vectorised evaluation or one at a time from the exact model.
#pragma once
#include <cstdint>
#include <vector>

#include "box/sweep_command.h"
#include "box/sweep_row.h"
#include "vortamen/sweep_design.h"

namespace vortamen {

// The rows of combinations [first, first + count) as the sweep computes
// them.
void ComputeRows(const SweepPlan& plan, bool exact, uint64_t first, size_t count, SweepRow* rows);

// The sweep's model of the designs of `inputs`.
box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs);

}  // namespace vortamen
