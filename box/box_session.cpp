#include "box/box_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/path_parts.h"

namespace box {

BoxSession::BoxSession(std::string path, size_t recordSize)
    : path_(std::move(path)), recordSize_(recordSize) {}

void BoxSession::Fail(const std::string& what, int err) {
  if (!error_.empty()) return;
  error_ = what + " " + path_ + ": " + std::strerror(err);
}

std::string BoxSession::BackupPath() const {
  int err = 0;
  return platform::FileToReplace(path_, err).value_or(path_) + ".bak";
}

std::string BoxSession::WriteProblem() const {
  // The save replaces the file the session file's links lead to by a new one
  // written beside it: that folder must take a new file.
  int err = 0;
  const std::optional<std::string> target = platform::FileToReplace(path_, err);
  if (!target) return std::strerror(err);
  struct stat st {};
  if (::stat(target->c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    // A file its owner made read-only is not written over.
    if (::access(target->c_str(), W_OK) != 0) return std::strerror(errno);
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  if (::access(platform::DirectoryOf(*target).c_str(), W_OK | X_OK) != 0)
    return std::strerror(errno);
  return {};
}

std::vector<BoxSession::Record> BoxSession::Load(std::span<const uint8_t> defaults,
                                                 bool createMissing) {
  Record fallback(recordSize_, 0);
  std::copy_n(defaults.begin(), std::min(defaults.size(), recordSize_), fallback.begin());
  std::vector<Record> records(kSlotCount, fallback);
  const size_t whole = kSlotCount * recordSize_;

  const platform::FileRead file = platform::ReadRegularFile(path_, whole);
  if (file.status == platform::FileRead::Status::Missing) {
    if (!createMissing) return records;
    std::vector<uint8_t> bytes;
    for (const Record& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    // A dangling link: the file it names is created, and the link stays.
    int err = 0;
    const std::optional<std::string> target = platform::FileToReplace(path_, err);
    if (target)
      thereAtStart_ = WriteAtomically(*target, bytes, false, startMode_);
    else
      Fail("cannot write", err);
    return records;
  }
  thereAtStart_ = true;
  if (file.kind == platform::FileRead::Kind::Regular) startMode_ = file.mode;
  if (file.status == platform::FileRead::Status::Unreadable) {
    // The defaults, and nothing saved over it. Not a file (a folder, a
    // FIFO) is damaged as it is; one there but not to be opened or read is
    // kept at the end, and why it could not be read is told.
    if (file.kind == platform::FileRead::Kind::Unknown ||
        file.kind == platform::FileRead::Kind::Regular)
      readProblem_ = file.reason;
    damaged_ = true;
    return records;
  }
  // A file longer than a whole one gives its whole records, and is damaged.
  const std::string& bytes = file.bytes;
  damaged_ = file.status == platform::FileRead::Status::TooLong || bytes.size() != whole;
  loaded_ = std::min(bytes.size(), whole) / recordSize_;
  for (size_t i = 0; i < loaded_; ++i) {
    auto from = bytes.begin() + static_cast<std::ptrdiff_t>(i * recordSize_);
    std::copy(from, from + static_cast<std::ptrdiff_t>(recordSize_), records[i].begin());
  }
  return records;
}

bool BoxSession::Save(const std::vector<Record>& records) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < kSlotCount; ++i) {
    Record r(recordSize_, 0);
    if (i < records.size()) {
      std::copy_n(records[i].begin(), std::min(records[i].size(), recordSize_), r.begin());
    }
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  // A session file that is a link is replaced where its links lead, so the
  // links and the file they name all stay.
  int err = 0;
  const std::optional<std::string> target = platform::FileToReplace(path_, err);
  if (!target) {
    Fail("cannot save", err);
    return false;
  }
  struct stat st {};
  if (::stat(target->c_str(), &st) != 0) {
    if (errno != ENOENT) {
      Fail("cannot save", errno);
      return false;
    }
    // Removed during the run, or never created: written anew, so that the
    // work of the run is not lost.
    if (!WriteAtomically(*target, bytes, false, startMode_)) return false;
    if (thereAtStart_)
      recreated_ = true;
    else
      error_.clear();  // what could not be created at start now is
    return true;
  }
  if (S_ISDIR(st.st_mode)) {
    Fail("cannot save", EISDIR);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error_.empty()) error_ = "cannot save " + path_ + ": not a regular file";
    return false;
  }
  if (::access(target->c_str(), W_OK) != 0) {
    Fail("cannot save", errno);
    return false;
  }
  // The new file keeps the old one's mode.
  return WriteAtomically(*target, bytes, damaged_, st.st_mode & 07777);
}

bool BoxSession::WriteAtomically(const std::string& target, const std::vector<uint8_t>& bytes,
                                 bool keepBackup, unsigned mode) {
  const int err = platform::ReplaceFile(target, bytes, keepBackup ? target + ".bak" : "", mode);
  if (err != 0) Fail("cannot write", err);
  return err == 0;
}

}  // namespace box
