// The whole crossover program on the headless screen, driven by keys taken
// from the input: the first byte chooses the adapter, every further byte is
// one key (see fuzz/support/fuzz_keyboard.h); the run must end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/box_program.h"
#include "pellanor/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr platform::AdapterKind kAdapters[] = {
      platform::AdapterKind::VGA,     platform::AdapterKind::EGA,
      platform::AdapterKind::CGA,     platform::AdapterKind::EGA64,
      platform::AdapterKind::MCGA,    platform::AdapterKind::Hercules,
      platform::AdapterKind::EGAMono, platform::AdapterKind::VGAMono,
      platform::AdapterKind::MDA};
  if (size == 0) return 0;
  const size_t keys = size - 1 < fuzzing::kMaxKeys ? size - 1 : fuzzing::kMaxKeys;
  fuzzing::FuzzKeyboard keyboard(std::span<const uint8_t>(data + 1, keys));
  platform::MachineConfig config;
  config.adapter = kAdapters[data[0] % 9];
  platform::Machine machine(keyboard, config);
  keyboard.Attach(machine);
  pellanor::Program program(machine);
  const int status = program.Run();
  fuzzing::Require(status == 0, "the run ends with status " + std::to_string(status));
  return 0;
}
