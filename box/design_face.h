// A box program's designs (box/design.h) as the subcommands use them, on
// the session file's records: a design's text from four records, the four
// records of a design's text, and --set values applied to four records.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace box {

using Records = std::vector<std::vector<uint8_t>>;

// What reading a design gives: four records, or the line saying why the text
// is not a design of the program.
struct DesignRecords {
  Records records;
  std::string failure;
};

struct DesignFace {
  // The design of four whole records.
  std::function<std::string(const Records& records)> write;
  // The records of a design's text; `name` names the file in a refusal.
  std::function<DesignRecords(std::string_view text, std::string_view name)> read;
  // The records with `sets` ("A.VB=50") applied; empty, or the line that
  // refuses one.
  std::function<std::string(Records& records, std::span<const std::string> sets)> set;

  explicit operator bool() const { return static_cast<bool>(read); }
};

}  // namespace box
