/*
 * Writes and reads fixed-layout binary fields one byte at a time, low byte first, so the layout
 * does not depend on the host's byte order. Records carry no tags or lengths: the reader must ask
 * for the same fields in the same order and sizes as they were written.
 */
#include "platform/records.h"

#include <bit>
#include <cstring>

namespace platform {

void RecordWriter::Real(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) data_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void RecordWriter::Word(uint16_t v) {
  data_.push_back(static_cast<uint8_t>(v & 0xFF));
  data_.push_back(static_cast<uint8_t>(v >> 8));
}

// The cast keeps the bit pattern, so -2 is stored as FE FF.
void RecordWriter::Int16(int16_t v) {
  Word(static_cast<uint16_t>(v));
}

void RecordWriter::Byte(uint8_t v) {
  data_.push_back(v);
}

void RecordWriter::Text(std::string_view text, size_t size) {
  for (size_t i = 0; i < size; ++i)
    data_.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0});
}

void RecordWriter::Bytes(std::span<const uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
}

uint8_t RecordReader::Next() {
  if (pos_ >= bytes_.size()) {
    short_ = true;
    // The position moves on even past the end, so Offset counts the bytes asked for, not those
    // found.
    ++pos_;
    return 0;
  }
  return bytes_[pos_++];
}

double RecordReader::Real() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Next()) << (8 * i);
  return std::bit_cast<double>(bits);
}

uint16_t RecordReader::Word() {
  uint16_t lo = Next();
  uint16_t hi = Next();
  return static_cast<uint16_t>(lo | (hi << 8));
}

int16_t RecordReader::Int16() {
  return static_cast<int16_t>(Word());
}

uint8_t RecordReader::Byte() {
  return Next();
}

std::string RecordReader::RawText(size_t size) {
  std::string s;
  for (size_t i = 0; i < size; ++i) s.push_back(static_cast<char>(Next()));
  return s;
}

std::string RecordReader::Text(size_t size) {
  // All `size` bytes are consumed before the cut at the NUL, which keeps the next field aligned.
  std::string s = RawText(size);
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

}  // namespace platform
