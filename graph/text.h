// Fixed-length texts of the graph framework: code page 437 bytes up to the
// first NUL and at most a given length.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace graph {

inline std::string FixedText(std::string_view utf8, size_t maxLength) {
  std::string bytes = platform::Utf8ToCp437(utf8.substr(0, utf8.find('\0')));
  if (bytes.size() > maxLength) bytes.resize(maxLength);
  return bytes;
}

}  // namespace graph
