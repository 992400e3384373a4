#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/path_parts.h"

namespace platform {
namespace {

int OpenForAppend(const std::string& path, bool create) {
  if (path.empty()) return -1;
  // O_NONBLOCK keeps a device that is not there from stalling the program;
  // it is cleared again before writing.
  const int mode = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
  int fd = ::open(path.c_str(), mode, 0644);
  if (fd >= 0) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

// Ready without leaving an empty file behind: an existing destination must
// open for appending, a missing one must be creatable in its folder.
bool Printer::Ready() const {
  if (path_.empty()) return false;
  int fd = OpenForAppend(path_, false);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  const std::string dir = DirectoryOf(path_);
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK) == 0;
}

bool Printer::WriteRow(std::span<const uint8_t> row) const {
  std::string out;
  if (encoding_ == PrinterEncoding::Cp437) {
    out.assign(row.begin(), row.end());
  } else {
    for (uint8_t b : row) {
      if (b == '\n' || b == '\r')
        out.push_back(static_cast<char>(b));
      else
        out += Cp437ToUtf8(b);
    }
  }
  int fd = OpenForAppend(path_, true);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < out.size()) {
    ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace platform
