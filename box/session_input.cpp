/*
 * Turns a request or raw bytes into a SessionInput holding either four records of equal size or a
 * one-line failure. ReadSessionInput settles the path, reads the file and passes its bytes to
 * SessionOfBytes, which cuts them into records. Both test for the exact size and leave the wording
 * of a mismatch to WrongSize. Test `failure` before using the result: `status` stays 1 even on
 * success.
 */
#include "box/session_input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_read.h"

namespace box {

namespace {

std::string CannotRead(const std::string& path, const std::string& reason) {
  return "cannot read " + path + ": " + reason;
}

// Why `size` bytes are not a session file of `program`, which has `whole`.
std::string WrongSize(const std::string& path, std::string_view program, size_t size,
                      size_t whole) {
  const std::string own =
      std::string(program) + " session file (" + std::to_string(whole) + " bytes)";
  if (size == 0) return path + " is empty, not a " + own;
  // The sizes in the table all differ, so at most one entry matches. With 712 bytes (4 * 178)
  // where selvaran needs 1492, the message names a vortamen session file.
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
  input.source = "the session file being read (" + path + ")";
  const size_t whole = 4 * request.recordSize;
  // Zero-filled first, so defaults shorter than a record are padded with zeros; longer ones are
  // cut by the copy.
  std::vector<uint8_t> fallback(request.recordSize, 0);
  std::copy_n(request.defaults.begin(), std::min(request.defaults.size(), request.recordSize),
              fallback.begin());

  const platform::FileRead file = platform::ReadRegularFile(path, whole);
  switch (file.status) {
    case platform::FileRead::Status::Missing: {
      // Only the default file may be missing (a dangling link is not missing).
      struct stat link {};
      // lstat looks at the name itself, so it succeeds on a dangling link and control reaches the
      // failure below; stat would follow the link, fail, and let the built-in systems in.
      if (!request.given && ::lstat(path.c_str(), &link) != 0) {
        input.records.assign(4, fallback);
        input.note = "no " + path + " here; using the built-in systems";
        return input;
      }
      // ENOENT is given directly because errno need not hold it here: lstat may have succeeded or
      // not been called.
      input.failure = CannotRead(path, std::strerror(ENOENT));
      return input;
    }
    case platform::FileRead::Status::Unreadable:
      input.failure = CannotRead(path, file.reason);
      return input;
    case platform::FileRead::Status::TooLong:
      input.failure = WrongSize(path, request.program, static_cast<size_t>(file.size), whole);
      return input;
    case platform::FileRead::Status::Read:
      if (file.bytes.size() != whole) {
        input.failure = WrongSize(path, request.program, file.bytes.size(), whole);
        return input;
      }
      break;
  }
  input = SessionOfBytes(
      std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()), path,
      request.program, request.recordSize);
  // Set after SessionOfBytes, whose result replaces the whole of `input` and would wipe an
  // identity stored earlier.
  input.file =
      FileIdentity{static_cast<unsigned long>(file.device), static_cast<unsigned long>(file.inode)};
  return input;
}

SessionInput SessionOfBytes(std::span<const uint8_t> bytes, const std::string& path,
                            std::string_view program, size_t recordSize) {
  SessionInput input;
  input.source = "the session file being read (" + path + ")";
  const size_t whole = 4 * recordSize;
  if (bytes.size() != whole) {
    input.failure = WrongSize(path, program, bytes.size(), whole);
    return input;
  }
  // With 178-byte records, i = 2 takes bytes 356 up to, not including, 534.
  for (size_t i = 0; i < 4; ++i) {
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(i * recordSize);
    input.records.emplace_back(from, from + static_cast<std::ptrdiff_t>(recordSize));
  }
  return input;
}

}  // namespace box
