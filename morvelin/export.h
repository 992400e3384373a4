// morvelin's part of the box programs' export: its record, its values in
// the units its windows show, and its model at any frequency.
#pragma once
#include "box/export.h"
#include "morvelin/system.h"

namespace morvelin {

// Slot `slot` (0 for A) as the program plots it after the start: A, the
// system displayed first, with the derived driver values and the in-line
// air density its windows store for the built-in air (a value that cannot
// be computed keeps the stored one); the others with their stored values,
// as a system not yet displayed plots.
SystemSlot AsAtStart(const SystemSlot& stored, size_t slot);

// That system as the export takes it: its fields, the values its
// miscellaneous window shows, and the plot's model at any frequency with
// the air speed at the line's exit.
box::ExportSource ExportSourceOf(const SystemSlot& stored, size_t slot);

// Everything `morvelin export` and `morvelin plot` need.
box::BoxProgramDef ExportDefinition();

}  // namespace morvelin
