// The order of a sweep's best designs: by one column (--top, --by), or the
// designs no other design beats on two columns (--pareto). A design that is
// not a box, fails a constraint or has no value of the column has no rank:
// it comes after every design that has one (and is never on a front), as
// does a value that is not a finite number (written as none); equal
// values keep combination order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "box/sweep_row.h"

namespace box {

// A column to rank by, and which way is better.
struct SweepKey {
  size_t column = 0;
  bool larger = false;
};

// The row's value of the key with smaller better (larger-is-better values
// negated); NaN for a row that has no rank by it.
double RankValue(const SweepRow& r, SweepKey key);

// True when `a` ranks before `b`.
bool RanksBefore(const SweepRow& a, const SweepRow& b, SweepKey key);

// Keeps the best `top` of the rows (in no particular order).
void KeepBest(std::vector<SweepRow>& rows, uint64_t top, SweepKey key);
// The rows best first.
void SortBest(std::vector<SweepRow>& rows, SweepKey key);

// The rows on the front of `a` and `b`: those with a rank by both that no
// other row beats, as good on both and better on one; in order of a, then
// of b, then combination order (rows as good as each other on both stay).
std::vector<SweepRow> ParetoFront(std::vector<SweepRow> rows, SweepKey a, SweepKey b);

}  // namespace box
