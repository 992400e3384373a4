// A whole text or data file read at once, without waiting: a FIFO or a
// device in the file's place is refused rather than read (it could hold the
// program until something writes to it, or become its controlling
// terminal), and so is a folder. Every reader of a whole file (session
// files, driver libraries, measurements) comes through here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct FileRead {
  enum class Status { Read, Missing, Unreadable, TooLong };
  // What stands at the path, once it could be opened.
  enum class Kind { Unknown, Regular, Folder, Other };
  Status status = Status::Missing;  // Missing: nothing of that name (ENOENT)
  Kind kind = Kind::Unknown;
  std::string bytes;   // the file's bytes when read; its first `limit` bytes when too long
  std::string reason;  // why it is unreadable ("Permission denied", "not a regular file")
  // Of a file that could be opened: its size as the file system gives it
  // (also of one too long), its permission bits, and which file it is.
  uint64_t size = 0;
  unsigned mode = 0;
  uint64_t device = 0, inode = 0;
};

// Reads `path` when it is a regular file of at most `limit` bytes.
FileRead ReadRegularFile(const std::string& path, size_t limit);

}  // namespace platform
