// The printer that the screen print writes to: a file or a device, appended to.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class PrinterEncoding {
  Utf8,   // each code page 437 character as the UTF-8 form of its glyph
  Cp437,  // the bytes as they are, for a real printer with the PC character set
};

class Printer {
 public:
  Printer(std::string path, PrinterEncoding encoding)
      : path_(std::move(path)), encoding_(encoding) {}

  // Ready when the destination can be opened for appending.
  bool Ready() const;
  // Appends one print row (screen characters then LF, CR) in the chosen
  // encoding; false when it could not be written.
  bool WriteRow(std::span<const uint8_t> row) const;

  const std::string& Path() const { return path_; }
  PrinterEncoding Encoding() const { return encoding_; }

 private:
  std::string path_;
  PrinterEncoding encoding_;
};

}  // namespace platform
