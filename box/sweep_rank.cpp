#include "box/sweep_rank.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace box {

double RankValue(const SweepRow& r, SweepKey key) {
  if (!r.note.empty() || r.failed != 0) return std::numeric_limits<double>::quiet_NaN();
  const double v = r.values[key.column];
  // A value that is not finite is written as none, and ranks as none.
  if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
  return key.larger ? -v : v;
}

bool RanksBefore(const SweepRow& a, const SweepRow& b, SweepKey key) {
  const double ka = RankValue(a, key), kb = RankValue(b, key);
  const bool na = std::isnan(ka), nb = std::isnan(kb);
  if (na != nb) return nb;
  if (!na && ka != kb) return ka < kb;
  return a.index < b.index;
}

void KeepBest(std::vector<SweepRow>& rows, uint64_t top, SweepKey key) {
  if (rows.size() <= top) return;
  const auto before = [key](const SweepRow& a, const SweepRow& b) {
    return RanksBefore(a, b, key);
  };
  std::nth_element(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(top), rows.end(), before);
  rows.resize(static_cast<size_t>(top));
}

void SortBest(std::vector<SweepRow>& rows, SweepKey key) {
  std::sort(rows.begin(), rows.end(),
            [key](const SweepRow& x, const SweepRow& y) { return RanksBefore(x, y, key); });
}

std::vector<SweepRow> ParetoFront(std::vector<SweepRow> rows, SweepKey a, SweepKey b) {
  std::erase_if(rows, [&](const SweepRow& r) {
    return std::isnan(RankValue(r, a)) || std::isnan(RankValue(r, b));
  });
  std::sort(rows.begin(), rows.end(), [&](const SweepRow& x, const SweepRow& y) {
    const double xa = RankValue(x, a), ya = RankValue(y, a);
    if (xa != ya) return xa < ya;
    const double xb = RankValue(x, b), yb = RankValue(y, b);
    if (xb != yb) return xb < yb;
    return x.index < y.index;
  });
  // Rows of equal a: only those with the group's best b can be on the
  // front, and only when that b is better than every b of a better a.
  std::vector<SweepRow> front;
  double bestB = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < rows.size();) {
    const double groupA = RankValue(rows[i], a);
    const double groupB = RankValue(rows[i], b);
    size_t end = i;
    while (end < rows.size() && RankValue(rows[end], a) == groupA) ++end;
    if (groupB < bestB) {
      for (size_t j = i; j < end && RankValue(rows[j], b) == groupB; ++j) front.push_back(rows[j]);
      bestB = groupB;
    }
    i = end;
  }
  return front;
}

}  // namespace box
