// selvaran's part of the box programs' export: its record, its values in
// the units its windows show, and its model at any frequency.
#pragma once
#include "box/export.h"
#include "selvaran/system.h"

namespace selvaran {

// Slot `slot` (0 for A) as the program holds it after the start: the
// derived driver values and the acoustic elements brought up to date for the
// built-in air, as the start does for all four; A, the system displayed
// first, with a closed rear chamber in Cascade.
SystemSlot AsAtStart(const SystemSlot& stored, size_t slot);

// That system as the export takes it: its fields, the values of its
// miscellaneous window, and the plot's model at any frequency with the rear
// and front outlets the chambers have.
box::ExportSource ExportSourceOf(const SystemSlot& stored, size_t slot);

// The chosen systems for `selvaran plot`, as the plot command evaluates them.
box::PlotSource PlotSourceOf(std::span<const std::vector<uint8_t>> records, uint8_t plotSet);

// Everything `selvaran export` and `selvaran plot` need.
box::BoxProgramDef ExportDefinition();

}  // namespace selvaran
