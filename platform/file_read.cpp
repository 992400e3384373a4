#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

FileRead ReadRegularFile(const std::string& path, size_t limit) {
  FileRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) {
      r.status = FileRead::Status::Unreadable;
      r.reason = std::strerror(errno);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = FileRead::Status::Unreadable;
    r.reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return r;
  }
  // One byte more than the limit tells a longer file from one of the limit.
  std::string bytes(limit + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = FileRead::Status::Unreadable;
      r.reason = std::strerror(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > limit) {
    r.status = FileRead::Status::TooLong;
    return r;
  }
  bytes.resize(got);
  r.status = FileRead::Status::Read;
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace platform
