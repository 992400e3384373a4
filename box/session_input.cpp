#include "box/session_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace box {

namespace {

// Reads up to `limit` bytes; false (errno set) when a read fails.
bool ReadUpTo(int fd, size_t limit, std::vector<uint8_t>& out) {
  out.assign(limit, 0);
  size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, out.data() + got, limit - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

std::string CannotRead(const std::string& path, const std::string& reason) {
  return "cannot read " + path + ": " + reason;
}

// Why `size` bytes are not a session file of `program`, which has `whole`.
std::string WrongSize(const std::string& path, std::string_view program, size_t size,
                      size_t whole) {
  const std::string own =
      std::string(program) + " session file (" + std::to_string(whole) + " bytes)";
  if (size == 0) return path + " is empty, not a " + own;
  for (const SessionSize& other : kSessionSizes)
    if (other.bytes == size && other.program != program)
      return path + " is a " + std::string(other.program) + " session file (" +
             std::to_string(size) + " bytes), not a " + own;
  return path + " holds " + std::to_string(size) + " bytes, not those of a " + own;
}

}  // namespace

SessionInput ReadSessionInput(const SessionRequest& request) {
  SessionInput input;
  const std::string path = request.given.value_or(std::string(request.defaultFile));
  const size_t whole = 4 * request.recordSize;
  std::vector<uint8_t> fallback(request.recordSize, 0);
  std::copy_n(request.defaults.begin(), std::min(request.defaults.size(), request.recordSize),
              fallback.begin());

  // Without waiting: a FIFO in the file's place would otherwise hold the run
  // until something writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    struct stat link {};
    // Only the default file may be missing (a dangling link is not missing).
    if (!request.given && err == ENOENT && ::lstat(path.c_str(), &link) != 0) {
      input.records.assign(4, fallback);
      input.note = "no " + path + " here; using the built-in systems";
      return input;
    }
    input.failure = CannotRead(path, std::strerror(err));
    return input;
  }
  struct stat st {};
  std::vector<uint8_t> bytes;
  if (::fstat(fd, &st) != 0) {
    input.failure = CannotRead(path, std::strerror(errno));
  } else if (S_ISDIR(st.st_mode)) {
    input.failure = CannotRead(path, std::strerror(EISDIR));
  } else if (!S_ISREG(st.st_mode)) {
    input.failure = CannotRead(path, "not a regular file");
  } else if (!ReadUpTo(fd, whole + 1, bytes)) {
    // One byte more than a whole file tells a longer file from a whole one.
    input.failure = CannotRead(path, std::strerror(errno));
  } else if (bytes.size() != whole) {
    const size_t size = bytes.size() < whole ? bytes.size() : static_cast<size_t>(st.st_size);
    input.failure = WrongSize(path, request.program, size, whole);
  }
  ::close(fd);
  if (!input.failure.empty()) return input;
  input.file =
      FileIdentity{static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
  for (size_t i = 0; i < 4; ++i) {
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(i * request.recordSize);
    input.records.emplace_back(from, from + static_cast<std::ptrdiff_t>(request.recordSize));
  }
  return input;
}

}  // namespace box
