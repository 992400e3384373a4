// Exact little-endian records for the session files, written field by field.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RecordWriter {
 public:
  void Real(double v);    // 8 bytes, IEEE 754
  void Word(uint16_t v);  // 2 bytes
  void Int16(int16_t v);  // 2 bytes, two's complement
  void Byte(uint8_t v);
  // A fixed text of `size` bytes: the text's bytes, then NUL padding; a
  // longer text is cut.
  void Text(std::string_view text, size_t size);
  void Bytes(std::span<const uint8_t> bytes);
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// Reads fields in order; reading past the end yields zeros and marks the
// reader as short, so a damaged record never reads outside its bytes.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  double Real();
  uint16_t Word();
  int16_t Int16();
  uint8_t Byte();
  // Reads `size` bytes; the text ends at the first NUL.
  std::string Text(size_t size);
  // Reads `size` bytes as they are (NULs included).
  std::string RawText(size_t size);
  size_t Offset() const { return pos_; }
  bool Short() const { return short_; }

 private:
  uint8_t Next();
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool short_ = false;
};

}  // namespace platform
