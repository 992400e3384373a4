// vortamen's part of the box programs' export: its record, its values in
// the units its windows show, and its model at any frequency.
#pragma once
#include "box/export.h"
#include "vortamen/system.h"

namespace vortamen {

// The chosen slot as the export takes it, prepared as the plot prepares its
// copy (the box window's tuning rule).
box::ExportSource ExportSourceOf(const SystemSlot& slot);

// The chosen systems for `vortamen plot`, as the plot command evaluates them.
box::PlotSource PlotSourceOf(std::span<const std::vector<uint8_t>> records, uint8_t plotSet);

// Everything `vortamen export` and `vortamen plot` need.
box::BoxProgramDef ExportDefinition();

}  // namespace vortamen
