// The whole selvaran program on the headless screen, from a session file and
// keys taken from the input (see fuzz/support/box_program.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/box_program.h"
#include "selvaran/fields.h"
#include "selvaran/program.h"

namespace {

platform::Options Options(bool skipTitle) {
  platform::Options o;
  if (skipTitle) o.args.push_back("d");
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using selvaran::SystemSlot;
  static const auto kDefaults = selvaran::EncodeSlot(selvaran::DefaultSystem());
  fuzzing::FuzzBoxProgram(
      data, size, {selvaran::kSessionFileName, selvaran::kSlotSize}, kDefaults,
      [](platform::Machine& m, const std::string& path, bool skipTitle) {
        return std::make_unique<selvaran::Program>(m, path, Options(skipTitle));
      },
      [](const SystemSlot& s) { return selvaran::EncodeSlot(s); },
      [](const std::vector<uint8_t>& bytes) { return selvaran::DecodeSlot(bytes); });
  return 0;
}
