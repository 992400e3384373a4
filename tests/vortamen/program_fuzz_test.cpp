// Pseudo-random key sequences (with short purposeful ones mixed in) through
// whole runs of vortamen, on every kind of display and from default, random
// and damaged session files. Before every key: no unconvertible number on the
// screen (text or graphics), every window inside the screen; at the main
// menu, no window left open and the screen following the displayed system.
// At the end of a run: the program ends on Esc or Quit from the main menu,
// the file written is a whole session file that reloads to the same systems,
// and a damaged original is kept beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/design_checks.h"
#include "tests/support/key_fuzz.h"
#include "tests/support/session_key_fuzz.h"
#include "tests/vortamen/harness.h"
#include "vortamen/design.h"
#include "vortamen/layout.h"

namespace vortamen_test {
namespace {

using testing_support::Random;
using testing_support::ScreenShows;

// Short purposeful sequences from the main menu, so that random runs also
// reach the states a few keys deep: a box type chosen, a value entered, a
// system plotted.
// clang-format off
constexpr std::string_view kMacros[] = {
    "tv", "tp", "tc", "v>#\r", "b>#\r\r", "b>\x1f>#\r\r", "r>#\r\r", "h#", "e>#\r\r",
    "l>#\r\r", "d\x1f>#\r\r", "sb", "sa", "mc", "poa\r", "pa\r", "poa#\rm", "pa\rv",
    "tvpoa\r#\rv", "tppoa\r#\rr",
};
// clang-format on

// Hot letters of the main menu and its sub-menus, the PICK box letters,
// and what number fields take.
constexpr testing_support::FuzzKeys kKeys{
    .typed = "dtlbhevsmpcir pvc abcd otha mpahsdrvq 0123456789 .-",
    .macros = kMacros,
    .mainLetters = "dtlbhevsmpcir",
    .quitItem = vortamen::Program::kMainMenu.IndexOfKey('q'),
};

// The screen follows the displayed system at the main menu.
std::string WrongAtMainMenu(const platform::Screen& screen, const vortamen::Program& p) {
  auto shows = [&](int col, int row, const std::string& text) {
    return ScreenShows(screen, col, row, text);
  };
  const vortamen::SystemSlot& shown = p.Current();
  const std::string letter(1, "ABCD"[p.Displayed() & 3]);
  if (!shows(0, 0, "VORTAMEN v. 1.2, 1991") || !shows(57, 0, "Press F1 for Item Help."))
    return "the status line is gone";
  if (!shows(50, 15, "Current Displayed System: " + letter))
    return "the main menu names another system";
  if (!shows(27, 18, "Miscellaneous " + letter + " parameters"))
    return "the miscellaneous window names another system";
  const int kind = static_cast<int>(vortamen::KindOf(shown));
  if (!shows(20, 4 + kind, "»")) return "the box type is not marked";
  if (shows(23, 9, "V/pr") != (kind != static_cast<int>(vortamen::BoxKind::Closed)))
    return "the V/pr item does not follow the box type";
  if (shows(67, 3, "Eqdata") != (vortamen::EqOrderOf(shown) != 0))
    return "the Eqdata item does not follow the equalizer order";
  return "";
}

// Byte offsets of every real of the record.
constexpr size_t kRealOffsets[] = {15, 23,  31,  39,  47,  55,  63,  71,  80,  88,
                                   96, 104, 112, 120, 128, 136, 144, 154, 162, 170};

void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  if (at + 8 > b.size()) return;
  const auto bits = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::vector<uint8_t> DefaultFile() {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < vortamen::kSlotCount; ++i) {
    const auto r = vortamen::EncodeSlot(vortamen::DefaultSystem());
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Default records whose reals, box types and equalizer orders are bad values.
std::vector<uint8_t> BadValues(Random& rng, int perSlot) {
  std::vector<uint8_t> bytes = DefaultFile();
  for (size_t slot = 0; slot < vortamen::kSlotCount; ++slot) {
    const size_t o = slot * vortamen::kSlotSize;
    for (int i = 0; i < perSlot; ++i) {
      const size_t at = kRealOffsets[rng.Below(std::size(kRealOffsets))];
      PutReal(bytes, o + at, testing_support::BadReal(rng));
    }
    bytes[o + vortamen::kFields.Offset("BoxType")] =
        static_cast<uint8_t>(rng.Below(4) == 0 ? rng.Below(256) : rng.Below(3));
    const uint32_t order = rng.Below(3) == 0 ? rng.Below(65536) : rng.Below(4);
    bytes[o + vortamen::kFields.Offset("EqOrder")] = static_cast<uint8_t>(order);
    bytes[o + vortamen::kFields.Offset("EqOrder") + 1] = static_cast<uint8_t>(order >> 8);
  }
  return bytes;
}

// The session file a run starts from; none: the program creates it.
std::optional<std::vector<uint8_t>> StartFile(int kind, Random& rng) {
  switch (kind) {
    case 0:
      return std::nullopt;
    case 1:
      return testing_support::RandomBytes(rng, vortamen::kSessionSize);
    case 2:
      return testing_support::RandomBytes(rng,
                                          rng.Below(vortamen::kSessionSize));  // short, maybe empty
    case 3: {
      auto bytes = BadValues(rng, 20);  // every real bad, most of them many times
      bytes.resize(vortamen::kSessionSize + 1 + rng.Below(200), 0xA5);  // and too long
      return bytes;
    }
    case 4:
      return BadValues(rng, 3);
    default: {
      auto bytes = BadValues(rng, 6);
      bytes.resize(rng.Below(vortamen::kSessionSize));  // cut inside a record
      return bytes;
    }
  }
}

std::vector<uint8_t> Encoded(const std::array<vortamen::SystemSlot, vortamen::kSlotCount>& s) {
  std::vector<uint8_t> bytes;
  for (const auto& slot : s) {
    const auto r = vortamen::EncodeSlot(slot);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

TEST(ProgramFuzz, RandomKeysOnEveryAdapterFromAnySessionFile) {
  testing_support::SessionKeyFuzz<Session> plan{
      "vortamen.ses",
      vortamen::kSessionSize,
      20261222u,
      kKeys,
      StartFile,
      [](const platform::Screen& screen, const vortamen::Program& p) {
        return WrongAtMainMenu(screen, p);
      },
      [](const vortamen::Program& p) { return Encoded(p.Slots()); },
      {},
      // Each file written converts to a design and back byte for byte.
      [](const std::vector<uint8_t>& written) {
        testing_support::ExpectSessionRoundTrip(vortamen::Designs(), written);
      }};
  plan.Run();
}

}  // namespace
}  // namespace vortamen_test
