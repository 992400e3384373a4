// A stored record written out by hand, field by field at its byte offsets, in
// the layout of the session files (reals 64-bit IEEE 754 little-endian, words
// 16-bit little-endian, text NUL-padded), so a test can compare what a
// program writes with the table of the record without using the program's
// own encoder.
//
//   const RecordLayout slot = RecordLayout(178)
//       .Text("ID", 0, 15, "Default").Real("RE", 15, 6.0) ... .Real("Dmp", 170, 1.0);
//   EXPECT_TRUE(slot.MatchesRepeated(ReadBytes(file), 4));
//
// The fields must cover the record exactly: a gap, an overlap or a field
// past the end fails the comparison.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class RecordLayout {
 public:
  explicit RecordLayout(size_t size) : size_(size) {}

  // `text` and NULs after it, `width` bytes in all (text longer than the
  // field is a fault of the table).
  RecordLayout& Text(std::string name, size_t offset, size_t width, std::string_view text);
  RecordLayout& Byte(std::string name, size_t offset, uint8_t value);
  RecordLayout& Word(std::string name, size_t offset, uint16_t value);
  RecordLayout& Real(std::string name, size_t offset, double value);

  size_t Size() const { return size_; }
  // Whether the fields cover every byte of the record once; the text says
  // where they do not.
  ::testing::AssertionResult Complete() const;
  // `bytes` is one record equal to the table byte for byte; the failure
  // names each field that differs.
  ::testing::AssertionResult Matches(std::span<const uint8_t> bytes) const;
  // `bytes` is `count` such records one after another (a session file).
  ::testing::AssertionResult MatchesRepeated(std::span<const uint8_t> bytes, size_t count) const;

 private:
  struct Field {
    std::string name;
    size_t offset;
    std::vector<uint8_t> bytes;
    std::string shown;  // the value as the table gives it
  };
  RecordLayout& Add(std::string name, size_t offset, std::vector<uint8_t> bytes, std::string shown);
  // The differences of one record, each on its own line; empty when equal.
  std::string Differences(std::span<const uint8_t> bytes) const;

  size_t size_;
  std::vector<Field> fields_;
};

}  // namespace testing_support
