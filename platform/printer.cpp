#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace platform {
namespace {

int OpenForAppend(const std::string& path) {
  if (path.empty()) return -1;
  // O_NONBLOCK keeps a device that is not there from stalling the program;
  // it is cleared again before writing.
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd >= 0) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

bool Printer::Ready() const {
  int fd = OpenForAppend(path_);
  if (fd < 0) return false;
  ::close(fd);
  return true;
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
  int fd = OpenForAppend(path_);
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
