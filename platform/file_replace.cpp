#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/path_parts.h"
#include "platform/signals.h"

namespace platform {

namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                const std::string& backup, unsigned mode) {
  // A signal that would end the program (SIGTERM, a file-size limit's
  // SIGXFSZ) waits until the new file is in place or removed.
  const DeferredSignals deferred;
  std::string tmp = target + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno;
  ::fchmod(fd, static_cast<mode_t>(mode));
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && !backup.empty()) {
    // The original is kept beside the new file under the backup name: a hard
    // link keeps the name in place until the rename below replaces it.
    ::unlink(backup.c_str());
    if (::link(target.c_str(), backup.c_str()) != 0 &&
        ::rename(target.c_str(), backup.c_str()) != 0) {
      ok = false;
      err = errno;
    }
  }
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return err;
  }
  int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

std::optional<std::string> FileToReplace(const std::string& path, int& err) {
  // As many links as open(2) follows: a chain of 40 leads to its file, one
  // more is a loop.
  constexpr int kMaxLinks = 40;
  std::string at = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    // What is no link, or cannot be looked at, is the file: a save of it
    // then meets the same error the look met.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (links == kMaxLinks) {
      err = ELOOP;
      return std::nullopt;
    }
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
    if (n < 0) {
      err = errno;
      return std::nullopt;
    }
    if (static_cast<size_t>(n) == to.size()) {
      err = ENAMETOOLONG;  // the link grew while it was read
      return std::nullopt;
    }
    to.resize(static_cast<size_t>(n));
    at = !to.empty() && to[0] == '/' ? to : FolderOf(at) + to;
  }
}

}  // namespace platform
