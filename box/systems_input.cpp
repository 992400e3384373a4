/*
 * Reads the systems a command works on, from a design file or a session file, into one
 * SessionInput. ReadSystems picks the source; ReadDesignFile loads the bytes through
 * ReadDesignFileBytes and has the program's DesignFace parse them. Problems are reported as text
 * in the input's failure, so callers check that before using the records.
 */
#include "box/systems_input.h"

#include <cerrno>
#include <cstring>

#include "box/design_text.h"
#include "platform/file_read.h"

namespace box {

// On failure the reason goes into input and the result is empty. Only a file that is too long sets
// status to 2; a missing or unreadable one leaves the status as it was.
std::optional<platform::FileRead> ReadDesignFileBytes(const std::string& path,
                                                      SessionInput& input) {
  const platform::FileRead file = platform::ReadRegularFile(path, kLargestDesign);
  switch (file.status) {
    case platform::FileRead::Status::Missing:
      input.failure = "cannot read " + path + ": " + std::strerror(ENOENT);
      return std::nullopt;
    case platform::FileRead::Status::Unreadable:
      input.failure = "cannot read " + path + ": " + file.reason;
      return std::nullopt;
    case platform::FileRead::Status::TooLong:
      // The shift by 20 turns bytes into whole MiB: 3145728 would show as 3.
      input.failure = path + " is longer than a design (" + std::to_string(kLargestDesign >> 20) +
                      " MiB at most)";
      input.status = 2;
      return std::nullopt;
    case platform::FileRead::Status::Read:
      break;
  }
  return file;
}

SessionInput ReadDesignFile(const std::string& path, const DesignFace& design,
                            const SessionRequest& session) {
  SessionInput input;
  input.source = "the design being read (" + path + ")";
  const std::optional<platform::FileRead> opened = ReadDesignFileBytes(path, input);
  if (!opened) return input;
  const platform::FileRead& file = *opened;
  const DesignRecords read = design.read(file.bytes, path);
  if (!read.failure.empty()) {
    input.failure = read.failure;
    // A file of exactly four records that does not look like JSON is probably a session file given
    // to the wrong option, so the message adds a hint.
    if (file.bytes.size() == 4 * session.recordSize && !LooksLikeJson(file.bytes))
      input.failure += " (it is the size of a " + std::string(session.program) +
                       " session file: give that with --session)";
    input.status = 2;
    return input;
  }
  input.records = read.records;
  input.file =
      FileIdentity{static_cast<unsigned long>(file.device), static_cast<unsigned long>(file.inode)};
  return input;
}

// Without any --set the records are left alone and the result is empty; otherwise it is whatever
// design.set returns.
std::string ApplySetsOf(const DesignFace& design, const batch::Args& args, Records& records) {
  const std::vector<std::string> sets = args.All("set");
  return sets.empty() ? std::string() : design.set(records, sets);
}

SessionInput ReadSystems(const SessionRequest& session, const DesignFace& design,
                         const batch::Args& args) {
  SessionInput input;
  if (args.Has("design") && args.Has("session")) {
    input.failure = "--design and --session name two sources of the systems: give one";
    input.status = 2;
    return input;
  }
  if (args.Has("design")) {
    input = ReadDesignFile(args.Text("design"), design, session);
  } else {
    // The caller's request is const, so a copy takes the --session path; without that option,
    // given stays as the caller set it.
    SessionRequest request = session;
    if (args.Has("session")) request.given = args.Text("session");
    input = ReadSessionInput(request);
  }
  return input;
}

}  // namespace box
