#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

FileRead Unreadable(FileRead r, int err) {
  r.status = FileRead::Status::Unreadable;
  r.reason = std::strerror(err);
  return r;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, size_t limit) {
  FileRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? r : Unreadable(std::move(r), errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Unreadable(std::move(r), err);
  }
  r.size = static_cast<uint64_t>(st.st_size);
  r.mode = st.st_mode & 07777;
  r.device = static_cast<uint64_t>(st.st_dev);
  r.inode = static_cast<uint64_t>(st.st_ino);
  r.kind = S_ISREG(st.st_mode)   ? FileRead::Kind::Regular
           : S_ISDIR(st.st_mode) ? FileRead::Kind::Folder
                                 : FileRead::Kind::Other;
  if (r.kind != FileRead::Kind::Regular) {
    ::close(fd);
    if (r.kind == FileRead::Kind::Folder) return Unreadable(std::move(r), EISDIR);
    r.status = FileRead::Status::Unreadable;
    r.reason = "not a regular file";
    return r;
  }
  // One byte more than the limit tells a longer file from one of the limit.
  // The buffer grows with what is read, so a large limit costs nothing for
  // a small file; the size the file system gives is where it starts.
  const size_t want = limit == SIZE_MAX ? limit : limit + 1;
  std::string bytes;
  bytes.resize(std::min(want, std::max<size_t>(static_cast<size_t>(r.size) + 1, 4096)));
  size_t got = 0;
  while (got < want) {
    if (got == bytes.size()) bytes.resize(std::min(want, 2 * bytes.size()));
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return Unreadable(std::move(r), err);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  r.status = got > limit ? FileRead::Status::TooLong : FileRead::Status::Read;
  bytes.resize(std::min(got, limit));
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace platform
