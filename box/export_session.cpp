// The session file of `export` and `plot`, and the output that must not be
// it.
#include "batch/output.h"
#include "box/export.h"

namespace box {

SessionInput ReadSessionOf(const BoxProgramDef& def, const batch::Args& args) {
  SessionRequest request{def.program, def.sessionFile, def.recordSize, def.defaults, {}};
  if (args.Has("session")) request.given = args.Text("session");
  return ReadSessionInput(request);
}

bool IsTheSessionFile(const std::string& path, const SessionInput& session) {
  if (path.empty() || path == "-" || !session.file) return false;
  return batch::IsFile(path, session.file->device, session.file->inode);
}

}  // namespace box
