// selvaran's part of the box programs' export: its record, its values in
// the units its windows show, and its model at any frequency.
#pragma once
#include "box/export.h"
#include "selvaran/system.h"

namespace selvaran {

// That system as the export takes it: its fields, the values of its
// miscellaneous window, and the plot's model at any frequency with the rear
// and front outlets the chambers have.
box::ExportSource ExportSourceOf(const SystemSlot& stored, size_t slot);

// Everything `selvaran export` and `selvaran plot` need.
box::BoxProgramDef ExportDefinition();

}  // namespace selvaran
