// The table of a design sweep in every box program: its columns (the box
// values that identify a design, then the values computed for it) and its
// rows, one per design.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace box {

// The most columns a sweep's table has (its note aside).
inline constexpr size_t kMaxSweepColumns = 32;

struct SweepColumn {
  std::string key;   // the CSV header's name before the unit, and the JSON key: "usable f3"
  std::string unit;  // "Hz"
  // What --by, --pareto and --where call it: "f3".
  std::string name;
  bool larger = false;    // larger values are better (a maximum SPL, a gain)
  bool airSpeed = false;  // a vent's or line's air speed (what --max-air-speed limits)
};

struct SweepRow {
  uint64_t index = 0;  // the combination
  // One value per column; a value that is not a finite number has none (CSV:
  // an empty field, JSON: null).
  std::array<double, kMaxSweepColumns> values{};
  // Why the design is not a box (its computed values are then left out), or
  // empty. The text lives as long as the sweep.
  std::string_view note;
  // The constraints the design fails, bit i for the i-th (kept in the table
  // with a note only under --keep-all).
  uint32_t failed = 0;
};

}  // namespace box
