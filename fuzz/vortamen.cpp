// The whole vortamen program on the headless screen, from a session file and
// keys taken from the input (see fuzz/support/box_program.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/box_program.h"
#include "vortamen/fields.h"
#include "vortamen/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vortamen::SystemSlot;
  static const auto kDefaults = vortamen::EncodeSlot(vortamen::DefaultSystem());
  fuzzing::FuzzBoxProgram(
      data, size, {vortamen::kSessionFileName, vortamen::kSlotSize}, kDefaults,
      [](platform::Machine& m, const std::string& path,
         bool /*skipTitle: the program always shows its title box*/) {
        return std::make_unique<vortamen::Program>(m, path);
      },
      [](const SystemSlot& s) { return vortamen::EncodeSlot(s); },
      [](const std::vector<uint8_t>& bytes) { return vortamen::DecodeSlot(bytes); });
  return 0;
}
