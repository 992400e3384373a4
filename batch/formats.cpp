/*
 * Turns curves into CSV tables and frequency files, all through TextBuffer. The writers reserve
 * the most their numbers can take and then append, so a long table is not copied again and again
 * as it grows. AppendCsvRows goes further and writes through a bare pointer, telling the buffer
 * the new end once at the close.
 */
#include "batch/formats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace batch {

void TextBuffer::Reserve(size_t more) {
  // size_ never exceeds capacity_, so the subtraction cannot wrap.
  if (capacity_ - size_ >= more) return;
  // With 90 of 100 characters used and 20 more wanted, this gives max(110, 200) = 200; a request
  // beyond twice the capacity gets exactly what it needs.
  const size_t capacity = std::max(size_ + more, 2 * capacity_);
  // Not value-initialised: only the written part is ever read.
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void TextBuffer::Append(std::string_view text) {
  Reserve(text.size());
  if (!text.empty()) std::memcpy(data_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

void TextBuffer::Number(double v) {
  // Room for the longest number is reserved, but size_ grows only by what was written.
  Reserve(kNumberTextSize);
  char* at = data_.get() + size_;
  size_ += static_cast<size_t>(WriteShortest(v, at) - at);
}

std::string CsvField(std::string_view text) {
  // Text without special characters passes unchanged; otherwise it is wrapped in quotes and inner
  // quotes are doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvHeader(std::span<const std::string> names) {
  std::string out = "frequency (Hz)";
  for (const std::string& name : names) out += "," + CsvField(name);
  out += "\n";
  return out;
}

void AppendCsvRows(TextBuffer& out, std::span<const double> frequencies,
                   std::span<const std::span<const double>> columns) {
  // Written in place after one reservation: every field is a number and its
  // separator at most.
  out.Reserve(frequencies.size() * (columns.size() + 1) * (kNumberTextSize + 1));
  char* p = out.Free();
  for (size_t k = 0; k < frequencies.size(); ++k) {
    p = WriteShortest(frequencies[k], p);
    for (const std::span<const double>& c : columns) {
      *p++ = ',';
      // The comma is already out, so a skipped value keeps later columns in place: 100 with NaN
      // and 5 gives "100,,5".
      if (k < c.size() && std::isfinite(c[k])) p = WriteShortest(c[k], p);
    }
    *p++ = '\n';
  }
  out.Wrote(p);
}

std::string WriteCsv(const std::vector<double>& frequencies, const std::vector<Column>& columns) {
  std::vector<std::string> names;
  std::vector<std::span<const double>> values;
  for (const Column& c : columns) {
    // The spans in `values` point into the caller's columns, which must outlive the call below.
    names.push_back(c.name);
    values.emplace_back(c.values);
  }
  TextBuffer out;
  out.Append(CsvHeader(names));
  AppendCsvRows(out, frequencies, values);
  return std::string(out.View());
}

std::string WriteFrequencyFile(const std::vector<std::string>& comments,
                               const std::vector<double>& frequencies,
                               const std::vector<double>& values, const std::vector<double>& phases,
                               size_t& leftOut) {
  TextBuffer out;
  for (const std::string& c : comments) {
    out.Append("* ");
    out.Append(c);
    out.Append('\n');
  }
  out.Reserve(frequencies.size() * 3 * (kNumberTextSize + 1));
  leftOut = 0;
  for (size_t k = 0; k < frequencies.size(); ++k) {
    // The length tests come first, so a short `values` or `phases` is never read past its end.
    if (k >= values.size() || k >= phases.size() || !std::isfinite(values[k]) ||
        !std::isfinite(phases[k])) {
      ++leftOut;
      continue;
    }
    out.Number(frequencies[k]);
    out.Append(' ');
    out.Number(values[k]);
    out.Append(' ');
    out.Number(phases[k]);
    out.Append('\n');
  }
  return std::string(out.View());
}

}  // namespace batch
