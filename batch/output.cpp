#include "batch/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace batch {

namespace {

std::string Failure(const std::string& path, int err) {
  return "cannot write " + path + ": " + std::strerror(err);
}

}  // namespace

std::string BesidePath(const std::string& path) {
  const std::filesystem::path p(path);
  std::filesystem::path dir = p.parent_path();
  return (dir / ("." + p.filename().string() + ".tmp-" + std::to_string(::getpid()))).string();
}

std::string MoveIntoPlace(const std::string& temporary, const std::string& path) {
  // A file already at `path` is exchanged with the new one in one step, and
  // then removed under the temporary name. A rename onto it would be the
  // same one step for anyone reading `path`, but ext4 then starts writing
  // the whole new file to the disk and the rename waits for that (longer
  // than making a large table). A folder at `path` is left to the rename,
  // which refuses it.
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && !S_ISDIR(old.st_mode) &&
      ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    // The result is in place; an old file that cannot be removed stays
    // beside it.
    std::remove(temporary.c_str());
    return {};
  }
  // Nothing there, or a file system without the exchange.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::remove(temporary.c_str());
    return Failure(path, err);
  }
  return {};
}

// The result is not synced to the disk before the rename: an export is made
// again from its session file at any time, and waiting for the disk took
// longer than computing and writing a large table. Every error the writes,
// the close or the rename report still leaves the old file as it was.
ResultFile::ResultFile(const std::string& path, std::ostream& out) : path_(path), out_(out) {
  toStream_ = path.empty() || path == "-";
  if (toStream_) return;
  if (std::filesystem::is_directory(path)) {
    failure_ = Failure(path, EISDIR);
    return;
  }
  temp_ = BesidePath(path);
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    failure_ = Failure(path, errno);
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
    if (!out_) failure_ = "cannot write to standard output";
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
      if (!out_) failure_ = "cannot write to standard output";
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
  const std::string temp = std::move(temp_);
  temp_.clear();
  return MoveIntoPlace(temp, path_);
}

std::string WriteResult(const std::string& path, std::string_view content, std::ostream& out) {
  ResultFile file(path, out);
  file.Write(content);
  return file.Commit();
}

}  // namespace batch
