// Running a sweep on several threads: the combinations are cut into blocks
// that the threads evaluate and format in any order, while the calling
// thread writes the blocks in combination order, so the text is the same
// whatever the number of threads. With a top count only the best rows are
// kept and written at the end, best first.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "vortamen/sweep_design.h"
#include "vortamen/sweep_table.h"

namespace vortamen {

// The keys of --by: the usable cut-off (F3), the ripple, VB, the vent air
// speed or PR excursion, the maximum SPL. Smaller is better for all but the
// maximum SPL. Rows
// whose key has no value come after every row that has one; rows with equal
// keys keep combination order.
enum class SweepKey { F3, Ripple, Volume, VentSpeed, MaxSpl };

// The name --by gives the key ("f3", "ripple", "volume", "vent-speed", "max-spl").
std::string_view KeyName(SweepKey key);

// True when `a` ranks before `b`.
bool RanksBefore(const SweepRow& a, const SweepRow& b, SweepKey key);

struct SweepRequest {
  SweepPlan plan;
  SweepFormat format = SweepFormat::Csv;
  SweepHeading heading;
  std::optional<SweepKey> key;  // with a top count
  uint64_t top = 0;
  unsigned jobs = 1;
  bool exact = false;  // every row from the exact model (slower; for checks)
};

struct SweepControl {
  // Asked now and then by the writing thread; true stops the sweep after
  // the rows already written.
  std::function<bool()> stop;
  bool progress = false;  // a progress line on `err` for a sweep longer than a second
};

enum class SweepEnd { Complete, Stopped, WriteFailed };

// Writes the sweep to `out`: every row in order, or the best ones. A
// stopped sweep's text ends after a whole row (the JSON closed, "complete"
// false); with a top count it holds the best of the designs evaluated so far.
SweepEnd RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err,
                  const SweepControl& control);

// The rows of combinations [first, first + count) as the sweep computes them.
void ComputeRows(const SweepRequest& request, uint64_t first, size_t count, SweepRow* rows);

}  // namespace vortamen
