// Pseudo-random key sequences (with short purposeful ones mixed in) through
// whole runs of morvelin, on every kind of display and from default, random
// and damaged session files. Before every key: no unconvertible number on the
// screen (text or graphics), every window inside the screen; at the main
// menu, no window left open and the screen following the displayed system.
// At the end of a run: the program ends on Esc or Quit from the main menu,
// the file written is a whole session file that reloads to the same systems,
// and a damaged original is kept beside it.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "morvelin/design.h"
#include "morvelin/fields.h"
#include "morvelin/layout.h"
#include "tests/morvelin/harness.h"
#include "tests/support/design_checks.h"
#include "tests/support/key_fuzz.h"
#include "tests/support/session_key_fuzz.h"

namespace morvelin_test {
namespace {

using testing_support::Random;
using testing_support::ScreenShows;

// Short purposeful sequences from the main menu, so that random runs also
// reach the states a few keys deep: a value entered, an equalizer chosen, a
// system shown or plotted, the air changed.
// clang-format off
constexpr std::string_view kMacros[] = {
    "l>#\r\r", "l\x1f>#\r\r", "l\x1f\x1f>#\r\r", "l\x1f\x1f\x1f\x1f>#\r\r",
    "f>#\r\r", "f\x1f\x1f\x1f\x1f>#\r\r", "d\x1f>#\r\r", "o2\r", "o3\ra>#\r\r",
    "vl", "vh", "vbe>#\r\r", "vn", "sb", "sa", "mt>#\r\r", "mi\x1b", "poa\r", "pl\r",
    "poa#\rm", "pl\rlq",
};
// clang-format on

constexpr testing_support::FuzzKeys kKeys{
    .typed = "dlfoavespmq nlhb abcd othl pit mpahsdlq 0123456789 .",
    .macros = kMacros,
    .mainLetters = "dlfoavespm",
    .quitItem = morvelin::Program::kMainMenu.IndexOfKey('q'),
};

// The screen follows the displayed system at the main menu.
std::string WrongAtMainMenu(const platform::Screen& screen, const morvelin::Program& p) {
  auto shows = [&](int col, int row, const std::string& text) {
    return ScreenShows(screen, col, row, text);
  };
  const morvelin::SystemSlot& shown = p.Current();
  const std::string letter(1, "ABCD"[p.Displayed() & 3]);
  if (!shows(0, 0, "MORVELIN MODEL v. 1.0, 1990") || !shows(57, 0, "Press F1 for Item Help."))
    return "the status line is gone";
  if (!shows(50, 18, "Current Displayed System: " + letter))
    return "the main menu names another system";
  if (!shows(27, 19, "Miscellaneous " + letter + " parameters"))
    return "the miscellaneous window names another system";
  const int type = morvelin::PassiveTypeOf(shown);
  if (!shows(20, 13 + type, "»")) return "the passive type is not marked";
  if (shows(32, 11, "pEq") != (type != core::kPassiveNone))
    return "the pEq item does not follow the passive type";
  if (shows(69, 3, "Aeq") != (morvelin::EqOrderOf(shown) != 0))
    return "the Aeq item does not follow the equalizer order";
  if (!shows(45, 22, "lambda = ")) return "the lambda line is gone";
  return "";
}

// Byte offsets of every real of the record.
constexpr size_t kRealOffsets[] = {15,  23,  31,  39,  47,  55,  63,  71,  79,  87,
                                   95,  103, 111, 122, 130, 138, 147, 155, 163, 171,
                                   179, 187, 195, 203, 211, 219, 227, 235, 243, 251};

void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  if (at + 8 > b.size()) return;
  const auto bits = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::vector<uint8_t> Encoded(const std::array<morvelin::SystemSlot, morvelin::kSlotCount>& s) {
  std::vector<uint8_t> bytes;
  for (const auto& slot : s) {
    const auto r = morvelin::EncodeSlot(slot);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Default records whose reals, equalizer orders and passive types are bad.
std::vector<uint8_t> BadValues(Random& rng, int perSlot) {
  std::array<morvelin::SystemSlot, morvelin::kSlotCount> slots;
  slots.fill(morvelin::kDefaultSystem);
  std::vector<uint8_t> bytes = Encoded(slots);
  for (size_t slot = 0; slot < morvelin::kSlotCount; ++slot) {
    const size_t o = slot * morvelin::kSlotSize;
    for (int i = 0; i < perSlot; ++i) {
      const size_t at = kRealOffsets[rng.Below(std::size(kRealOffsets))];
      PutReal(bytes, o + at, testing_support::BadReal(rng));
    }
    bytes[o + morvelin::kFields.Offset("PassiveType")] =
        static_cast<uint8_t>(rng.Below(4) == 0 ? rng.Below(256) : rng.Below(4));
    const uint32_t order = rng.Below(3) == 0 ? rng.Below(65536) : rng.Below(4);
    bytes[o + morvelin::kFields.Offset("EqOrder")] = static_cast<uint8_t>(order);
    bytes[o + morvelin::kFields.Offset("EqOrder") + 1] = static_cast<uint8_t>(order >> 8);
  }
  return bytes;
}

// The session file a run starts from; none: the program creates it.
std::optional<std::vector<uint8_t>> StartFile(int kind, Random& rng) {
  switch (kind) {
    case 0:
      return std::nullopt;
    case 1:
      return testing_support::RandomBytes(rng, morvelin::kSessionSize);
    case 2:
      return testing_support::RandomBytes(rng, rng.Below(morvelin::kSessionSize));
    case 3: {
      auto bytes = BadValues(rng, 30);  // most reals bad, many of them several times
      bytes.resize(morvelin::kSessionSize + 1 + rng.Below(200), 0xA5);  // and too long
      return bytes;
    }
    case 4:
      return BadValues(rng, 3);
    default: {
      auto bytes = BadValues(rng, 6);
      bytes.resize(rng.Below(morvelin::kSessionSize));  // cut inside a record
      return bytes;
    }
  }
}

TEST(ProgramFuzz, RandomKeysOnEveryAdapterFromAnySessionFile) {
  testing_support::SessionKeyFuzz<Session> plan{
      "morvelin.ses",
      morvelin::kSessionSize,
      20261223u,
      kKeys,
      StartFile,
      [](const platform::Screen& screen, const morvelin::Program& p) {
        return WrongAtMainMenu(screen, p);
      },
      [](const morvelin::Program& p) { return Encoded(p.Slots()); },
      {},
      // Each file written converts to a design and back byte for byte.
      [](const std::vector<uint8_t>& written) {
        testing_support::ExpectSessionRoundTrip(morvelin::Designs(), written);
      }};
  plan.Run();
}

}  // namespace
}  // namespace morvelin_test
