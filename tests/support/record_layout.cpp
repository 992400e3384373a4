/*
 * Holds the expected bytes of a fixed-size record as a table of named fields and compares real
 * bytes with it. The typed methods encode a value, numbers with the lowest byte first, and pass it
 * to Add with a readable form for messages; each returns the layout, so calls can be chained.
 * MatchesRepeated checks the table with Complete, then the total length, and only then compares,
 * which keeps the reads in Differences within bounds.
 */
#include "tests/support/record_layout.h"

#include <bit>
#include <sstream>

namespace testing_support {

namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Shown(double v) {
  std::ostringstream out;
  // 17 significant digits tell any two different doubles apart; 0.1 shows as 0.10000000000000001.
  out.precision(17);
  out << v;
  return out.str();
}

}  // namespace

RecordLayout& RecordLayout::Add(std::string name, size_t offset, std::vector<uint8_t> bytes,
                                std::string shown) {
  fields_.push_back({std::move(name), offset, std::move(bytes), std::move(shown)});
  return *this;
}

RecordLayout& RecordLayout::Text(std::string name, size_t offset, size_t width,
                                 std::string_view text) {
  // Short text is padded with zeros: "AB" in width 4 is 41 42 00 00. Longer text is cut to the
  // width and fails the test; text that just fits has no zero after it.
  std::vector<uint8_t> bytes(width, 0);
  for (size_t i = 0; i < text.size() && i < width; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  if (text.size() > width) ADD_FAILURE() << name << ": \"" << text << "\" is wider than " << width;
  std::string quoted(1, '"');
  quoted.append(text).append(1, '"');
  return Add(std::move(name), offset, std::move(bytes), std::move(quoted));
}

RecordLayout& RecordLayout::Byte(std::string name, size_t offset, uint8_t value) {
  return Add(std::move(name), offset, {value}, std::to_string(value));
}

// 0x1234 is stored as 34 12.
RecordLayout& RecordLayout::Word(std::string name, size_t offset, uint16_t value) {
  return Add(std::move(name), offset,
             {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)},
             std::to_string(value));
}

RecordLayout& RecordLayout::Real(std::string name, size_t offset, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  std::vector<uint8_t> bytes(8);
  // Shifting the bits gives the same order on any host: 1.0 becomes six zero bytes, then f0 3f.
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  return Add(std::move(name), offset, std::move(bytes), Shown(value));
}

::testing::AssertionResult RecordLayout::Complete() const {
  // Counts the fields that claim each byte; a complete table has exactly one for each.
  std::vector<int> owners(size_, 0);
  std::string faults;
  for (const Field& f : fields_) {
    if (f.offset + f.bytes.size() > size_) {
      faults += f.name + " runs past the end of the " + std::to_string(size_) + " bytes\n";
      // Skipped so that the counting stays inside owners; the bytes it would have covered may then
      // be reported as in no field too.
      continue;
    }
    for (size_t i = 0; i < f.bytes.size(); ++i) ++owners[f.offset + i];
  }
  for (size_t i = 0; i < size_; ++i)
    if (owners[i] != 1)
      faults += "byte " + std::to_string(i) +
                (owners[i] == 0 ? " is in no field\n"
                                : " is in " + std::to_string(owners[i]) + " fields\n");
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the record table is not complete:\n" << faults;
}

// Needs at least a whole record in bytes and a table that passed Complete, since subspan does not
// check its range.
std::string RecordLayout::Differences(std::span<const uint8_t> bytes) const {
  std::string out;
  for (const Field& f : fields_) {
    const std::span<const uint8_t> got = bytes.subspan(f.offset, f.bytes.size());
    if (!std::equal(got.begin(), got.end(), f.bytes.begin()))
      out += f.name + " at " + std::to_string(f.offset) + ": " + Hex(got) + " where " + f.shown +
             " is " + Hex(f.bytes) + "\n";
  }
  return out;
}

::testing::AssertionResult RecordLayout::Matches(std::span<const uint8_t> bytes) const {
  return MatchesRepeated(bytes, 1);
}

::testing::AssertionResult RecordLayout::MatchesRepeated(std::span<const uint8_t> bytes,
                                                         size_t count) const {
  if (::testing::AssertionResult complete = Complete(); !complete) return complete;
  if (bytes.size() != size_ * count)
    return ::testing::AssertionFailure() << bytes.size() << " bytes where " << count
                                         << " records of " << size_ << " are " << size_ * count;
  std::string faults;
  // With records of 10 bytes, record 2 is bytes 20 to 29. Every record is compared, so one failure
  // lists all differences.
  for (size_t r = 0; r < count; ++r)
    if (const std::string d = Differences(bytes.subspan(r * size_, size_)); !d.empty())
      faults += "record " + std::to_string(r) + ":\n" + d;
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults;
}

}  // namespace testing_support
