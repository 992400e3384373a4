// A whole box program under the fuzzer: the input gives the display
// adapter, whether the title box is skipped, the session file the program
// starts from (or none) and the keys. After the run the session file holds
// exactly the four records of the program's slots, reads back to the same
// slots, and the damaged file found at the start is kept as the backup.
//
// Input: a byte for the adapter (bits 0-3), the title (bit 4) and a missing
// session file (bit 5); two bytes (little-endian) for the length of the
// session file; its bytes; then the keys, one per byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "box/box_session.h"
#include "fuzz/support/check.h"
#include "fuzz/support/files.h"
#include "fuzz/support/fuzz_keyboard.h"
#include "platform/machine.h"

namespace fuzzing {

struct ProgramInput {
  platform::AdapterKind adapter = platform::AdapterKind::VGA;
  bool skipTitle = false;
  std::optional<std::vector<uint8_t>> session;  // nothing: no file at the start
  std::span<const uint8_t> keys;
};

// At most this many keys of an input are used, so one input stays quick.
inline constexpr size_t kMaxKeys = 4096;

ProgramInput SplitProgramInput(const uint8_t* data, size_t size);

// What a fuzz target tells about its box program.
struct BoxProgram {
  std::string_view sessionName;
  size_t recordSize = 0;
};

// Runs the program P built by `make(machine, sessionPath, skipTitle)` to its
// end; `encode(slot)` gives a slot's record and `decode(bytes)` a slot.
template <class Make, class Encode, class Decode>
void FuzzBoxProgram(const uint8_t* data, size_t size, const BoxProgram& box,
                    std::span<const uint8_t> defaults, Make make, Encode encode, Decode decode) {
  const ProgramInput in = SplitProgramInput(data, size);
  ClearWorkDir();
  // The Driver window's S key saves into the user's driver library: under the
  // fuzzer that is a folder of the run's own, never the library of the user.
  setenv("XDG_DATA_HOME", (WorkDir() / "data").c_str(), 1);
  const std::filesystem::path path = WorkDir() / box.sessionName;
  const size_t whole = box::BoxSession::kSlotCount * box.recordSize;
  if (in.session) WriteFile(path, *in.session);

  FuzzKeyboard keyboard(in.keys);
  platform::MachineConfig config;
  config.adapter = in.adapter;
  platform::Machine machine(keyboard, config);
  keyboard.Attach(machine);
  auto program = make(machine, path.string(), in.skipTitle);
  const int status = program->Run();
  Require(status == 0,
          "the run ends with status " + std::to_string(status) + ": " + program->ErrorMessage());

  const auto saved = ReadFile(path);
  Require(saved.has_value(), "no session file after the run");
  Require(saved->size() == whole, "the session file has " + std::to_string(saved->size()) +
                                      " bytes, not " + std::to_string(whole));
  box::BoxSession reread(path.string(), box.recordSize);
  const auto records = reread.Load(defaults);
  for (size_t i = 0; i < box::BoxSession::kSlotCount; ++i) {
    const auto expected = encode(program->Slots()[i]);
    const std::vector<uint8_t> mine(expected.begin(), expected.end());
    const std::vector<uint8_t> stored(
        saved->begin() + static_cast<std::ptrdiff_t>(i * box.recordSize),
        saved->begin() + static_cast<std::ptrdiff_t>((i + 1) * box.recordSize));
    Require(stored == mine, "slot " + std::to_string(i) + " saved other than it stands");
    const auto again = encode(decode(records[i]));
    Require(std::vector<uint8_t>(again.begin(), again.end()) == mine,
            "slot " + std::to_string(i) + " reads back as another system");
  }
  const auto backup = ReadFile(path.string() + ".bak");
  if (in.session && in.session->size() != whole) {
    Require(backup == in.session, "the damaged file is not kept as the backup");
  } else {
    Require(!backup.has_value(), "a backup of a whole file, or of none");
  }
}

}  // namespace fuzzing
