// morvelin run in-process on the headless screen with its session file in a
// temporary folder (see tests/support/program_run.h).
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <span>

#include "morvelin/program.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace morvelin_test {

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

inline platform::MachineConfig Named(platform::MachineConfig c) {
  c.program = "morvelin";
  return c;
}

// One run of the program (a session of use) with its session file in `dir`.
// The first key pressed leaves the title box.
class Session : public testing_support::ProgramRun<morvelin::Program> {
 public:
  explicit Session(const fs::path& dir, platform::MachineConfig config = {})
      : ProgramRun(dir, morvelin::kSessionFileName, Named(config)) {
    Push(Char(' '));
  }
};

// The little-endian real at `offset` of a record or file.
inline double RealAt(std::span<const uint8_t> bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[offset + static_cast<size_t>(i)];
  return std::bit_cast<double>(bits);
}

}  // namespace morvelin_test
