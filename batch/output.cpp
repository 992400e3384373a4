#include "batch/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "batch/descriptor_stream.h"
#include "platform/file_replace.h"
#include "platform/path_parts.h"

namespace batch {

namespace {

std::string Failure(const std::string& path, int err) {
  return "cannot write " + path + ": " + std::strerror(err);
}

// Creates the temporary file, never through a link or over a file already
// there: a name left by a run that was killed is removed first (a folder
// there is not, and refuses the write).
int CreateTemporary(const std::string& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  if (::unlink(temp.c_str()) != 0) {
    errno = EEXIST;
    return -1;
  }
  return ::open(temp.c_str(), kFlags, 0644);
}

// Puts the written `temporary` in the place of `target`; failures name
// `shown`, the path as it was given.
std::string MoveIntoPlace(const std::string& temporary, const std::string& target,
                          const std::string& shown) {
  // A file already at `target` is exchanged with the new one in one step,
  // and then removed under the temporary name. A rename onto it would be the
  // same one step for anyone reading `target`, but ext4 then starts writing
  // the whole new file to the disk and the rename waits for that (longer
  // than making a large table). A folder at `target` is left to the rename,
  // which refuses it.
  struct stat old {};
  if (::lstat(target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode) &&
      ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // The result is in place; an old file that cannot be removed stays
    // beside it.
    std::remove(temporary.c_str());
    return {};
  }
  // Nothing there, or a file system without the exchange.
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    const int err = errno;
    std::remove(temporary.c_str());
    return Failure(shown, err);
  }
  return {};
}

}  // namespace

std::string BesidePath(const std::string& target) {
  constexpr size_t kNameMax = 255;
  const std::string folder = platform::FolderOf(target);
  const std::string suffix = ".tmp-" + std::to_string(::getpid());
  std::string name = target.substr(folder.size());
  if (1 + name.size() + suffix.size() > kNameMax) name.resize(kNameMax - 1 - suffix.size());
  return folder + "." + name + suffix;
}

bool IsFile(const std::string& path, unsigned long device, unsigned long inode) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

// The result is not synced to the disk before the rename: an export is made
// again from its session file at any time, and waiting for the disk took
// longer than computing and writing a large table. Every error the writes,
// the close or the rename report still leaves the old file as it was.
ResultFile::ResultFile(const std::string& path, std::ostream& out) : path_(path), out_(out) {
  toStream_ = path.empty() || path == "-";
  if (toStream_) return;
  // What the path names, its links followed as open(2) follows them (also
  // the links of /proc/self/fd to a pipe or terminal, which name no path).
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    Fail(errno);
    return;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    Fail(EISDIR);
    return;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device, FIFO or socket takes the result as a redirection gives it
    // (a FIFO waits for its reader; a socket cannot be opened).
    direct_ = true;
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return;
  }
  // A file to replace or to make: where the links lead, as for a session
  // file's save.
  int err = 0;
  const std::optional<std::string> target = platform::FileToReplace(path, err);
  if (!target) {
    Fail(err);
    return;
  }
  if (!exists) {
    OpenBeside(*target);
    return;
  }
  // A file the process may not write is not replaced either.
  if (::access(target->c_str(), W_OK) != 0) {
    Fail(errno);
    return;
  }
  OpenBeside(*target);
  if (fd_ < 0) return;
  // The owner first: changing it clears the set-id bits the mode then sets.
  if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
    (void)!::fchown(fd_, st.st_uid, st.st_gid);
  ::fchmod(fd_, st.st_mode & 07777);
}

void ResultFile::OpenBeside(const std::string& target) {
  target_ = target;
  temp_ = BesidePath(target);
  // Guarded before it exists, so no signal can leave it behind.
  cleanup_ = std::make_unique<RemovalOnSignal>(temp_);
  fd_ = CreateTemporary(temp_);
  if (fd_ < 0) {
    Fail(errno);
    cleanup_.reset();
    temp_.clear();
  }
}

ResultFile::~ResultFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) std::remove(temp_.c_str());
}

void ResultFile::Fail(int err) {
  if (failure_.empty()) failure_ = Failure(path_, err);
}

bool ResultFile::Write(std::string_view piece) {
  if (Failed()) return false;
  if (toStream_) {
    out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (!out_) failure_ = StandardOutputFailure(out_);
    return !Failed();
  }
  size_t done = 0;
  while (done < piece.size()) {
    const ssize_t n = ::write(fd_, piece.data() + done, piece.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ResultFile::Commit() {
  if (toStream_) {
    if (!Failed()) {
      out_.flush();
      if (!out_) failure_ = StandardOutputFailure(out_);
    }
    return failure_;
  }
  if (Failed()) return failure_;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(errno);
    return failure_;
  }
  if (direct_) return {};
  const std::string temp = std::move(temp_);
  temp_.clear();
  const std::string failure = MoveIntoPlace(temp, target_, path_);
  cleanup_.reset();
  return failure;
}

std::string WriteResult(const std::string& path, std::string_view content, std::ostream& out) {
  ResultFile file(path, out);
  file.Write(content);
  return file.Commit();
}

}  // namespace batch
