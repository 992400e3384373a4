// The systems a subcommand (export, plot, sweep, convert) works on: a
// session file (--session, or the program's own here; box/session_input.h)
// or a design (--design, box/design.h), and the --set values applied on top
// of either (after a driver of the library, which --set may change). A
// design that is not one, or a --set that cannot be applied, is refused with
// one line and status 2; a design that cannot be read, with status 1.
#pragma once
#include <optional>
#include <string>

#include "batch/args.h"
#include "box/design_face.h"
#include "box/session_input.h"
#include "platform/file_read.h"

namespace box {

// The options every subcommand that reads systems takes besides --session.
inline constexpr batch::ArgSpec kDesignOption{
    "design",
    batch::ArgKind::Text,
    0,
    0,
    "",
    "design file (JSON, as convert or export --format=json writes it) to read in place of the "
    "session file"};
inline constexpr batch::ArgSpec kSetOption{
    "set",
    batch::ArgKind::Text,
    0,
    0,
    "",
    "a field of a system by its export name and unit, as its window takes it (A.VB=50); any "
    "number of times, in order",
    "SYSTEM.NAME=VALUE",
    true};

// The largest design file read: an export of a few thousand points per
// curve is well below it.
inline constexpr size_t kLargestDesign = size_t{256} << 20;

// A design file's records; its identity is kept to refuse an output that
// is it. A session file of `session`'s program given as a design is told
// apart in the refusal.
// The file `path` a design is read from, or nothing with the line that says
// why (and its status) in `input`.
std::optional<platform::FileRead> ReadDesignFileBytes(const std::string& path, SessionInput& input);

SessionInput ReadDesignFile(const std::string& path, const DesignFace& design,
                            const SessionRequest& session);

// The systems of --session or --design (not both: a usage error, status
// 2).
SessionInput ReadSystems(const SessionRequest& session, const DesignFace& design,
                         const batch::Args& args);

// The --set values of `args` applied to four records (none: nothing):
// empty, or the line that refuses one (status 2).
std::string ApplySetsOf(const DesignFace& design, const batch::Args& args, Records& records);

}  // namespace box
