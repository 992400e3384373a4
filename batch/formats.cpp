#include "batch/formats.h"

#include <cmath>

#include "batch/args.h"

namespace batch {

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string WriteCsv(const std::vector<double>& frequencies, const std::vector<Column>& columns) {
  std::string out = "frequency (Hz)";
  for (const Column& c : columns) out += "," + Field(c.name);
  out += "\n";
  for (size_t k = 0; k < frequencies.size(); ++k) {
    out += FormatNumber(frequencies[k]);
    for (const Column& c : columns) {
      out += ',';
      if (k < c.values.size() && std::isfinite(c.values[k])) out += FormatNumber(c.values[k]);
    }
    out += "\n";
  }
  return out;
}

std::string WriteFrequencyFile(const std::vector<std::string>& comments,
                               const std::vector<double>& frequencies,
                               const std::vector<double>& values, const std::vector<double>& phases,
                               size_t& leftOut) {
  std::string out;
  for (const std::string& c : comments) out += "* " + c + "\n";
  leftOut = 0;
  for (size_t k = 0; k < frequencies.size(); ++k) {
    if (k >= values.size() || k >= phases.size() || !std::isfinite(values[k]) ||
        !std::isfinite(phases[k])) {
      ++leftOut;
      continue;
    }
    out += FormatNumber(frequencies[k]) + " " + FormatNumber(values[k]) + " " +
           FormatNumber(phases[k]) + "\n";
  }
  return out;
}

}  // namespace batch
