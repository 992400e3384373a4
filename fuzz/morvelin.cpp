// The whole morvelin program on the headless screen, from a session file and
// keys taken from the input (see fuzz/support/box_program.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/box_program.h"
#include "morvelin/fields.h"
#include "morvelin/program.h"

namespace {

platform::Options Options(bool skipTitle) {
  platform::Options o;
  if (skipTitle) o.args.push_back("d");
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using morvelin::SystemSlot;
  static const auto kDefaults = morvelin::EncodeSlot(morvelin::kDefaultSystem);
  fuzzing::FuzzBoxProgram(
      data, size, {morvelin::kSessionFileName, morvelin::kSlotSize}, kDefaults,
      [](platform::Machine& m, const std::string& path, bool skipTitle) {
        return std::make_unique<morvelin::Program>(m, path, Options(skipTitle));
      },
      [](const SystemSlot& s) { return morvelin::EncodeSlot(s); },
      [](const std::vector<uint8_t>& bytes) { return morvelin::DecodeSlot(bytes); });
  return 0;
}
