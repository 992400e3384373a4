// Runs selvaran in-process on the headless screen in a temporary folder,
// with its session file "selvaran.ses" there. The first key pressed leaves
// the title box (a Session made with `skipTitle` starts at the main menu, as
// the argument "d" does).
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/options.h"
#include "selvaran/fields.h"
#include "selvaran/program.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace selvaran_test {

namespace fs = std::filesystem;
namespace k = platform::keys;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The program as the command line makes it: with the arguments given.
template <bool kSkipTitle>
class ProgramWithArgs : public selvaran::Program {
 public:
  ProgramWithArgs(platform::Machine& machine, std::string sessionPath)
      : selvaran::Program(machine, std::move(sessionPath), Options()) {}

 private:
  static platform::Options Options() {
    platform::Options o;
    if (kSkipTitle) o.args = {"d"};
    return o;
  }
};

template <bool kSkipTitle>
class SessionOf : public testing_support::ProgramRun<ProgramWithArgs<kSkipTitle>> {
 public:
  explicit SessionOf(const fs::path& dir, platform::MachineConfig config = {})
      : testing_support::ProgramRun<ProgramWithArgs<kSkipTitle>>(dir, "selvaran.ses",
                                                                 WithName(config)) {
    if (!kSkipTitle) this->Push(k::Char(' '));
  }

 private:
  static platform::MachineConfig WithName(platform::MachineConfig c) {
    c.program = "selvaran";
    return c;
  }
};

// A run whose first key leaves the title box.
using Session = SessionOf<false>;
// A run started with the argument "d": no title box.
using DirectSession = SessionOf<true>;

// The four default records, as the program creates the file.
inline std::vector<uint8_t> DefaultFile() {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < selvaran::kSlotCount; ++i) {
    const auto r = selvaran::EncodeSlot(selvaran::DefaultSystem());
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

inline std::vector<uint8_t> FileOf(const std::array<selvaran::SystemSlot, 4>& slots) {
  std::vector<uint8_t> bytes;
  for (const auto& s : slots) {
    const auto r = selvaran::EncodeSlot(s);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

inline double RealAt(const std::vector<uint8_t>& b, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[at + static_cast<size_t>(i)];
  return std::bit_cast<double>(bits);
}

inline void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace selvaran_test
