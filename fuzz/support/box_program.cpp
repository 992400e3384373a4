/*
 * Cuts the bytes of one input into the adapter, the flags, the session file and the keys, clamping
 * each length to what is left so that any input gives a run.
 */
#include "fuzz/support/box_program.h"

namespace fuzzing {

ProgramInput SplitProgramInput(const uint8_t* data, size_t size) {
  static constexpr platform::AdapterKind kAdapters[] = {
      platform::AdapterKind::VGA,     platform::AdapterKind::EGA,
      platform::AdapterKind::CGA,     platform::AdapterKind::EGA64,
      platform::AdapterKind::MCGA,    platform::AdapterKind::Hercules,
      platform::AdapterKind::EGAMono, platform::AdapterKind::VGAMono,
      platform::AdapterKind::MDA};
  ProgramInput in;
  if (size == 0) return in;
  in.adapter = kAdapters[(data[0] & 0x0F) % 9];
  in.skipTitle = (data[0] & 0x10) != 0;
  const bool noFile = (data[0] & 0x20) != 0;
  size_t at = 1;
  size_t length = 0;
  if (size >= 3) {
    length = data[1] | (static_cast<size_t>(data[2]) << 8);
    at = 3;
  }
  // A length past the end takes what is left: five bytes claiming 300 leave a two-byte session
  // file and no keys.
  if (length > size - at) length = size - at;
  if (!noFile) in.session.emplace(data + at, data + at + length);
  at += length;
  const size_t keys = size - at < kMaxKeys ? size - at : kMaxKeys;
  in.keys = std::span<const uint8_t>(data + at, keys);
  return in;
}

}  // namespace fuzzing
