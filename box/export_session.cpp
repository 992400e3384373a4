// The systems of `export` and `plot`, and the output that must not be the
// file they were read from.
#include "batch/output.h"
#include "box/export.h"
#include "box/systems_input.h"

namespace box {

SessionInput ReadSystemsOf(const BoxProgramDef& def, const batch::Args& args) {
  return ReadSystems({def.program, def.sessionFile, def.recordSize, def.defaults, {}}, def.design,
                     args);
}

std::string ApplySetsOf(const BoxProgramDef& def, const batch::Args& args,
                        std::vector<std::vector<uint8_t>>& records) {
  return ApplySetsOf(def.design, args, records);
}

bool IsTheSessionFile(const std::string& path, const SessionInput& session) {
  if (path.empty() || path == "-" || !session.file) return false;
  return batch::IsFile(path, session.file->device, session.file->inode);
}

}  // namespace box
