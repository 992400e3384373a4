#include "batch/formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "batch/number_text.h"

namespace batch {

void TextBuffer::Reserve(size_t more) {
  if (capacity_ - size_ >= more) return;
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

void TextBuffer::Repeat(size_t at, size_t size) {
  Reserve(size);
  std::memcpy(data_.get() + size_, data_.get() + at, size);
  size_ += size;
}

void TextBuffer::Number(double v) {
  Reserve(kNumberTextSize);
  char* at = data_.get() + size_;
  size_ += static_cast<size_t>(WriteShortest(v, at) - at);
}

std::string CsvField(std::string_view text) {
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
  // Every field is a number and its separator at most, and the last number
  // has the room its writing takes.
  out.Reserve(frequencies.size() * (columns.size() + 1) * (TextBuffer::kNumberChars + 1) +
              kNumberTextSize);
  // The texts of the values written last, found by their bits in one place
  // each: curves repeat one another within a row (a system's combined
  // response where no equalizer shapes it, the same box in two systems), and
  // copying a text is cheaper than making it again. The start is a value no
  // field is written for (not finite).
  struct Written {
    uint64_t bits;
    size_t at, size;
  };
  std::array<Written, 256> written;
  written.fill({std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()), 0, 0});
  // Written in place: the room is reserved above, and at any field at least
  // kNumberTextSize characters are left, room for a number and for a copy
  // of fixed size, which is cheaper than one of the text's own size.
  static_assert(TextBuffer::kNumberChars <= kNumberTextSize);
  char* p = out.Free();
  const char* const base = p - out.Size();
  for (size_t k = 0; k < frequencies.size(); ++k) {
    p = WriteShortest(frequencies[k], p);
    for (const std::span<const double>& c : columns) {
      *p++ = ',';
      if (k >= c.size() || !std::isfinite(c[k])) continue;
      const uint64_t bits = std::bit_cast<uint64_t>(c[k]);
      Written& w = written[(bits * 0x9E3779B97F4A7C15) >> 56];
      if (w.bits == bits) {
        // The earlier text may end just before p: memmove reads it all
        // before writing.
        std::memmove(p, base + w.at, TextBuffer::kNumberChars);
        p += w.size;
      } else {
        char* const end = WriteShortest(c[k], p);
        w = {bits, static_cast<size_t>(p - base), static_cast<size_t>(end - p)};
        p = end;
      }
    }
    *p++ = '\n';
  }
  out.Wrote(p);
}

std::string WriteCsv(const std::vector<double>& frequencies, const std::vector<Column>& columns) {
  std::vector<std::string> names;
  std::vector<std::span<const double>> values;
  for (const Column& c : columns) {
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
  out.Reserve(frequencies.size() * 3 * (TextBuffer::kNumberChars + 1));
  leftOut = 0;
  for (size_t k = 0; k < frequencies.size(); ++k) {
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
