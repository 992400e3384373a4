// vortamen run in-process on the headless screen with its session file in a
// temporary folder (see tests/support/program_run.h).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "vortamen/program.h"

namespace vortamen_test {

namespace fs = std::filesystem;
using platform::keys::Char;
using platform::keys::Down;
using platform::keys::Enter;
using platform::keys::Esc;
using platform::keys::F1;
using platform::keys::Right;
using platform::keys::Up;

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// One run of the program (a session of use) with its session file in `dir`.
// The first key pressed leaves the title box.
class Session : public testing_support::ProgramRun<vortamen::Program> {
 public:
  explicit Session(const fs::path& dir, platform::MachineConfig config = {})
      : ProgramRun(dir, vortamen::kSessionFileName, Named(config)) {
    Push(Char(' '));
  }

 private:
  static platform::MachineConfig Named(platform::MachineConfig c) {
    c.program = "vortamen";
    return c;
  }
};

}  // namespace vortamen_test
