// The session file a subcommand (export, plot, sweep) reads: the one
// --session names, or the program's own file in the current folder. It must
// be a whole session file of this program; the subcommand stops with one
// line naming the file and the reason otherwise. Only the default file may
// be missing: the built-in systems are used then, and said so.
//
// A session file is four records of the program's fixed size and nothing
// else (no header, no mark), and the three box programs' files have three
// different sizes, so the size tells this program's file from another's.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace box {

// The size of each box program's session file.
struct SessionSize {
  std::string_view program;
  size_t bytes;
};
inline constexpr std::array<SessionSize, 3> kSessionSizes{{
    {"vortamen", 4 * 178},
    {"selvaran", 4 * 373},
    {"morvelin", 4 * 259},
}};
// The bytes of `program`'s session file; 0 for a program that keeps none.
constexpr size_t SessionBytesOf(std::string_view program) {
  for (const SessionSize& s : kSessionSizes)
    if (s.program == program) return s.bytes;
  return 0;
}

// What a subcommand reads its systems from.
struct SessionRequest {
  std::string_view program;      // "vortamen"
  std::string_view defaultFile;  // "vortamen.ses", looked for in the current folder
  size_t recordSize = 0;
  std::span<const uint8_t> defaults;  // the encoded built-in system
  std::optional<std::string> given;   // the file --session names
};

// The file a session was read from, to tell it apart from an output.
struct FileIdentity {
  unsigned long device = 0, inode = 0;
};

struct SessionInput {
  std::vector<std::vector<uint8_t>> records;  // four, when it can be used
  std::optional<FileIdentity> file;           // none for the built-in systems
  std::string note;     // a line to say once the subcommand has done its work, or empty
  std::string failure;  // why the session cannot be used (one line), or empty
  // The exit status that goes with the failure: 1 for a file that cannot be
  // read or is not a session file, 2 for a design that is not one (box/
  // systems_input.h).
  int status = 1;
  // What was read, as a refusal to write over it says it: "the session file
  // being read (vortamen.ses)".
  std::string source;
};

SessionInput ReadSessionInput(const SessionRequest& request);

// The session of `bytes` read from `path`: four records of `recordSize`
// when they are exactly a session file of `program`, else the failure that
// says what they are.
SessionInput SessionOfBytes(std::span<const uint8_t> bytes, const std::string& path,
                            std::string_view program, size_t recordSize);

}  // namespace box
