// `vortamen export ...` run in-process: the exit status and what it wrote
// to standard output and standard error.
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "box/export.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"
#include "vortamen/export.h"
#include "vortamen/fields.h"

namespace vortamen_test {

using ExportRun = testing_support::SubcommandRun;

inline ExportRun Export(const std::vector<std::string>& args) {
  return testing_support::RunBoxSubcommand(vortamen::ExportDefinition(), "export", args);
}

// A session file holding `systems` in A, B, ... (the rest default).
inline void WriteExportSession(const std::filesystem::path& file,
                               const std::vector<vortamen::SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < vortamen::kSlotCount; ++i) {
    const auto rec =
        vortamen::EncodeSlot(i < systems.size() ? systems[i] : vortamen::DefaultSystem());
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  testing_support::WriteBytes(file, bytes);
}

// A session file of the built-in systems in `dir` (what the program takes
// where it finds none), as the option that names it.
inline std::string BuiltInSession(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "built-in.ses";
  WriteExportSession(file, {});
  return "--session=" + file.string();
}

// A lossless box of the default driver: closed, or vented at `fB`.
inline vortamen::SystemSlot LosslessBox(vortamen::BoxKind kind, double VB, double fB = 0.0) {
  vortamen::SystemSlot s = vortamen::DefaultSystem();
  s.BoxType = static_cast<uint8_t>(kind);
  s.QAS = s.QLS = s.QPS = vortamen::kLossless;
  s.VB = VB;
  if (fB > 0.0) s.fB = fB;
  s.eq.EqOrder = 0;
  return s;
}

}  // namespace vortamen_test
