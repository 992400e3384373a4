// vortamen's part of the box programs' export: its record, its values in
// the units its windows show, and its model at any frequency.
#pragma once
#include "box/export.h"
#include "vortamen/system.h"

namespace vortamen {

// The chosen slot as the export takes it, prepared as the plot prepares its
// copy (the box window's tuning rule).
box::ExportSource ExportSourceOf(const SystemSlot& slot);

// Everything `vortamen export` and `vortamen plot` need.
box::BoxProgramDef ExportDefinition();

}  // namespace vortamen
