// Pseudo-random key sequences through whole runs of selvaran, on every kind
// of display and from default, random and damaged session files. At the main
// menu the screen must follow the displayed system: titles, the rear type's
// mark, and the items that come and go with the types. At the end the file
// written is a whole session file that reloads to the same systems, and a
// damaged original is kept beside it.
#include <gtest/gtest.h>

#include <optional>

#include "selvaran/design.h"
#include "selvaran/layout.h"
#include "tests/selvaran/harness.h"
#include "tests/support/design_checks.h"
#include "tests/support/key_fuzz.h"
#include "tests/support/session_key_fuzz.h"

namespace selvaran_test {
namespace {

using testing_support::Random;
using testing_support::ScreenShows;

// clang-format off
constexpr std::string_view kMacros[] = {
    "rv", "rp", "rc", "fv", "fp", "fm", "y", "b>#\r\r", "b\x1f>#\r\r", "l>#\r\r",
    "x>#\r\r", "x\x1f\x1f>#\r\r", "x\x1f\x1f\x1f>#\r\r", "o#", "a>#\r\r", "vl", "vb",
    "vh", "vn", "vr#\r", "e>#\r\r", "d\x1f>#\r\r", "sb", "sa", "mc", "ct#\r\r",
    "poa\r", "pa\r", "poa#\rm", "pa\rf", "rvpoa\r#\rv", "fppoa\r#\rf",
};
// clang-format on

constexpr testing_support::FuzzKeys kKeys{
    .typed = "drlboafxvepymscq pvc vpmn nlhbr pit abcd othl mpahsdrvfq 0123456789 .-",
    .macros = kMacros,
    .mainLetters = "drlboafxvepymsc",
    .quitItem = selvaran::Program::kMainMenu.IndexOfKey('q'),
};

// What the main menu's screen must show for the displayed system.
std::string WrongAtMainMenu(const platform::Screen& s, const selvaran::Program& p) {
  const selvaran::SystemSlot& shown = p.Current();
  const std::string letter(1, "ABCD"[p.Displayed() & 3]);
  if (!ScreenShows(s, 0, 0, "BANDPASS VORTAMEN v. 1.0, 1991") ||
      !ScreenShows(s, 57, 0, "Press F1 for Item Help."))
    return "the status line is gone";
  if (!ScreenShows(s, 50, 18, "Current Displayed System: " + letter))
    return "the main menu names another system";
  if (!ScreenShows(s, 26, 19, "Miscellaneous " + letter + " parameters"))
    return "the miscellaneous window names another system";
  const auto rear = selvaran::RearOf(shown);
  if (!ScreenShows(s, 20, 4 + static_cast<int>(rear), "»")) return "the rear type is not marked";
  const auto front = selvaran::FrontOf(shown);
  const bool hasFront = front != selvaran::FrontKind::None;
  if (ScreenShows(s, 35, 9, "fboX") != hasFront) return "fboX does not follow the front type";
  // The front type menu marks pVent, Pr or Mvent, and nothing for None.
  const int frontRow = front == selvaran::FrontKind::pVent   ? 11
                       : front == selvaran::FrontKind::Pr    ? 12
                       : front == selvaran::FrontKind::Mvent ? 13
                                                             : 0;
  for (int row = 11; row <= 13; ++row)
    if (ScreenShows(s, 20, row, "»") != (row == frontRow)) return "the front type mark is wrong";
  if (ScreenShows(s, 66, 3, "Aeq") != (selvaran::EqOrderOf(shown) != 0))
    return "Aeq does not follow the equalizer order";
  const bool passive = core::EffectivePassiveType(shown.passive.PassiveType) != 0;
  if (ScreenShows(s, 59, 9, "pEq") != passive) return "pEq does not follow the passive type";
  const bool system = hasFront && rear != selvaran::RearKind::Closed;
  if (ScreenShows(s, 7, 14, "sYstem") != system) return "sYstem does not follow the types";
  if (rear == selvaran::RearKind::Closed && shown.Connection != 0)
    return "a closed rear chamber is not in Cascade";
  if (system &&
      !ScreenShows(s, 6, 16,
                   selvaran::ConnectionOf(shown) == selvaran::ConnectionKind::Cascade ? "Cascade "
                                                                                      : "Parallel"))
    return "the connection window shows another connection";
  return "";
}

// Default records whose reals and codes are bad values.
std::vector<uint8_t> BadValues(Random& rng, int perSlot) {
  std::vector<uint8_t> bytes = DefaultFile();
  for (size_t slot = 0; slot < selvaran::kSlotCount; ++slot) {
    const size_t o = slot * selvaran::kSlotSize;
    for (int i = 0; i < perSlot; ++i) {
      // Any real of the record.
      const auto rows = selvaran::kFields.Rows();
      const size_t r = rng.Below(static_cast<uint32_t>(rows.size()));
      if (rows[r].member.kind == box::FieldKind::Real)
        PutReal(bytes, o + selvaran::kFields.OffsetAt(r), testing_support::BadReal(rng));
    }
    for (size_t at :
         {selvaran::kFields.Offset("RearType"), selvaran::kFields.Offset("FrontType"),
          selvaran::kFields.Offset("PassiveType"), selvaran::kFields.Offset("Connection")})
      bytes[o + at] = static_cast<uint8_t>(rng.Below(4) == 0 ? rng.Below(256) : rng.Below(5));
    const uint32_t order = rng.Below(3) == 0 ? rng.Below(65536) : rng.Below(4);
    bytes[o + selvaran::kFields.Offset("EqOrder")] = static_cast<uint8_t>(order);
    bytes[o + selvaran::kFields.Offset("EqOrder") + 1] = static_cast<uint8_t>(order >> 8);
  }
  return bytes;
}

// The session file a run starts from; none: the program creates it.
std::optional<std::vector<uint8_t>> StartFile(int kind, Random& rng) {
  switch (kind) {
    case 0:
      return std::nullopt;
    case 1:
      return testing_support::RandomBytes(rng, selvaran::kSessionSize);
    case 2:
      return testing_support::RandomBytes(rng, rng.Below(selvaran::kSessionSize));
    case 3: {
      auto bytes = BadValues(rng, 40);
      bytes.resize(selvaran::kSessionSize + 1 + rng.Below(200), 0xA5);  // and too long
      return bytes;
    }
    case 4:
      return BadValues(rng, 4);
    default: {
      auto bytes = BadValues(rng, 8);
      bytes.resize(rng.Below(selvaran::kSessionSize));  // cut inside a record
      return bytes;
    }
  }
}

TEST(ProgramFuzz, RandomKeysOnEveryAdapterFromAnySessionFile) {
  testing_support::SessionKeyFuzz<Session> plan{
      "selvaran.ses", selvaran::kSessionSize, 20261223u, kKeys, StartFile,
      [](const platform::Screen& s, const selvaran::Program& p) { return WrongAtMainMenu(s, p); },
      [](const selvaran::Program& p) { return FileOf(p.Slots()); },
      // The reload recomputes the derived values: the inputs come back.
      [](const selvaran::Program& reloaded, const selvaran::Program& written) {
        for (size_t i = 0; i < selvaran::kSlotCount; ++i) {
          const auto a = selvaran::EncodeSlot(reloaded.Slots()[i]);
          const auto b = selvaran::EncodeSlot(written.Slots()[i]);
          EXPECT_TRUE(
              std::equal(a.begin(), a.begin() + selvaran::kFields.Offset("CMS"), b.begin()));
          EXPECT_TRUE(std::equal(a.begin() + selvaran::kFields.Offset("RearType"),
                                 a.begin() + selvaran::kFields.Offset("CAB"),
                                 b.begin() + selvaran::kFields.Offset("RearType")));
        }
      },
      // Each file written converts to a design and back byte for byte.
      [](const std::vector<uint8_t>& written) {
        testing_support::ExpectSessionRoundTrip(selvaran::Designs(), written);
      }};
  plan.Run();
}

}  // namespace
}  // namespace selvaran_test
