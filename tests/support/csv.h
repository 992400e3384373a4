// A CSV reader for tests of written files (RFC 4180: comma-separated
// fields, double quotes around fields that hold commas, quotes or line
// breaks, a doubled quote inside them), independent of the writer.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using CsvRow = std::vector<std::string>;

// Every record of `text`; nothing when a quoted field is not closed.
std::optional<std::vector<CsvRow>> ReadCsv(std::string_view text);

// A field as a number with strtod in the C locale; an empty field is NaN;
// nothing when the field is not a whole number.
std::optional<double> CsvNumber(const std::string& field);

}  // namespace testing_support
