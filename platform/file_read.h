// A whole text or data file read at once, without waiting: a FIFO or a
// device in the file's place is refused rather than read (it could hold the
// program until something writes to it), and so is a folder.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

struct FileRead {
  enum class Status { Read, Missing, Unreadable, TooLong };
  Status status = Status::Missing;
  std::string bytes;   // the file's bytes when read
  std::string reason;  // why it is unreadable ("Permission denied", "not a regular file")
};

// Reads `path` when it is a regular file of at most `limit` bytes.
FileRead ReadRegularFile(const std::string& path, size_t limit);

}  // namespace platform
