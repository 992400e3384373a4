// Running a design sweep on several threads: the combinations are cut into
// blocks that the threads evaluate and format in any order, and each block
// is written in combination order once it and those before it are done
// (batch::RunInOrder), so the text is the same whatever the number of
// threads. With a top count only the best rows are kept and written at the
// end, best first; with a front, the designs on it, in order of its first
// column.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "box/sweep_rank.h"
#include "box/sweep_row.h"
#include "box/sweep_table.h"

namespace box {

struct SweepSelection {
  enum class Mode { All, Top, Pareto };
  Mode mode = Mode::All;
  uint64_t top = 0;  // Top: how many
  SweepKey by;       // Top: the key
  SweepKey a, b;     // Pareto: the two columns
};

// What a run evaluates and writes.
struct SweepWork {
  uint64_t first = 0, count = 0;  // the combinations [first, first + count)
  // Fills rows[i] with the row of combination first + i.
  std::function<void(uint64_t first, size_t count, SweepRow* rows)> compute;
  // Whether a row is written (and ranked): its constraints (which may mark
  // it `failed` and keep it). Empty: every row.
  std::function<bool(SweepRow& row)> keep;
  SweepSelection selection;
  unsigned jobs = 1;
  const SweepTable* table = nullptr;
  SweepHeader header;
  std::string name;  // "vortamen sweep", for the progress line
  // The rows whose curves follow the table (the first ones written), and
  // what writes them once the table is complete: JSON members for the
  // tail ("" for none), or an empty text when it writes them elsewhere.
  size_t curveRows = 0;
  std::function<std::string(std::span<const SweepRow> rows)> curves;
};

struct SweepControl {
  // Asked after each block written; true stops the sweep after the rows
  // already written.
  std::function<bool()> stop;
  bool progress = false;  // a progress line on `err` for a sweep longer than a second
};

enum class SweepEnd { Complete, Stopped, WriteFailed };

// Writes the sweep to `out`. A stopped sweep's text ends after a whole row
// and says how many designs were evaluated (the JSON closed, "complete"
// false); with a top count or a front it holds the best of the designs
// evaluated so far. Curves are written only for a complete sweep.
SweepEnd RunSweepWork(const SweepWork& work, std::ostream& out, std::ostream& err,
                      const SweepControl& control);

}  // namespace box
