// The CSV of `PROGRAM export`: the chosen systems' curves side by side, one
// row per frequency.
#pragma once
#include <span>

#include "batch/output.h"
#include "box/export.h"

namespace box {

// Writes the table to `file`: the header row, then the rows in blocks,
// computed on up to `threads` threads and written in order as soon as each
// block and those before it are done, so only a few blocks' text is held at
// a time. The text is the same for any number of threads.
void WriteCsvOfSystems(batch::ResultFile& file, std::span<const ExportSource> sources,
                       std::span<const char> letters, std::span<const double> grid, double V,
                       size_t threads);

}  // namespace box
