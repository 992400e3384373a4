// `vortamen sweep ...` run in-process, and its CSV read back by column name.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csv.h"
#include "tests/vortamen/export_harness.h"
#include "vortamen/sweep_command.h"

namespace vortamen_test {

struct SweepResult {
  int status = -1;
  std::string out, err;
};

inline SweepResult Sweep(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  SweepResult r;
  r.status = vortamen::RunSweepCommand(views, out, err, {});
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The text without its comment lines (the header block and the closing
// line, each beginning with '#'), as a CSV reader told that '#' starts a
// comment reads it.
inline std::string WithoutComments(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[start] != '#') out.append(text, start, end - start);
    start = end;
  }
  return out;
}

// The rows of a sweep's CSV, each a map from the header's names ("f3B
// (Hz)") to the field.
using SweepCsvRow = std::map<std::string, std::string>;
inline std::vector<SweepCsvRow> SweepCsv(const std::string& text) {
  const auto rows = testing_support::ReadCsv(WithoutComments(text));
  std::vector<SweepCsvRow> out;
  if (!rows || rows->empty()) {
    ADD_FAILURE() << "not CSV: " << text;
    return out;
  }
  const testing_support::CsvRow& head = rows->front();
  for (size_t i = 1; i < rows->size(); ++i) {
    const testing_support::CsvRow& row = (*rows)[i];
    EXPECT_EQ(row.size(), head.size()) << "row " << i;
    SweepCsvRow m;
    for (size_t c = 0; c < head.size() && c < row.size(); ++c) m[head[c]] = row[c];
    out.push_back(std::move(m));
  }
  return out;
}

// A field as a number (NaN when empty); a field that is no number fails.
inline double Field(const SweepCsvRow& row, const std::string& name) {
  const auto it = row.find(name);
  if (it == row.end()) {
    ADD_FAILURE() << "no column " << name;
    return 0.0;
  }
  const auto v = testing_support::CsvNumber(it->second);
  EXPECT_TRUE(v.has_value()) << name << ": " << it->second;
  return v.value_or(0.0);
}

}  // namespace vortamen_test
