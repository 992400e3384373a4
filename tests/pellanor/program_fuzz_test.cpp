// Long pseudo-random key sequences through the whole program: whatever the
// order of keys, the design stays within its limits, the remembered designs
// share what they should, the main menu's legal items follow the design and
// no unconvertible number ever reaches the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "pellanor/measured_options.h"
#include "tests/pellanor/measured_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

using pellanor::CrossoverSetup;

constexpr std::string_view kLetters = "wtoxlprkbiq23abc1234rtdcmpwilabshegd0123456789 ";
// With measured drivers also the Zobel item and the acoustic graph and sum.
constexpr std::string_view kMeasuredLetters = "wtoxlprkbiq23abc1234rtdcmpwilabshegd0123456789 zcz";

platform::Key PickKey(uint32_t r, std::string_view letters = kLetters) {
  const uint32_t kind = r % 16;
  if (kind == 0) return platform::keys::Enter;
  if (kind == 1) return (r >> 8) % 3 == 0 ? platform::keys::Esc : platform::keys::Enter;
  if (kind == 2) return platform::keys::Right;
  if (kind == 3) return platform::keys::Left;
  if (kind == 4) return (r >> 8) % 2 ? platform::keys::Up : platform::keys::Down;
  if (kind == 5) return (r >> 8) % 3 ? platform::keys::Home : platform::keys::F1;
  char c = letters[(r >> 8) % letters.size()];
  // Quit rarely, so that a sequence gets somewhere.
  if (c == 'q' && (r >> 16) % 4 != 0) c = 'x';
  return platform::keys::Char(c);
}

bool Legal(const Session& s, int col, int row, std::string_view text) {
  return s.Span(col, row, static_cast<int>(text.size())) == text;
}

void CheckInvariants(const Session& s, int step) {
  const CrossoverSetup& c = s.Current();
  const CrossoverSetup& two = s.Program().Saved2();
  const CrossoverSetup& three = s.Program().Saved3();
  ASSERT_LE(c.Order, 3) << step;
  ASSERT_TRUE(c.fX > 20 && c.fX < 20000) << step << " fX " << c.fX;
  ASSERT_TRUE(c.fL > 20 && c.fL < c.fH && c.fH < 20000) << step;
  ASSERT_TRUE(c.Rw > 0 && c.Rt > 0 && c.Rm > 0) << step;
  ASSERT_TRUE(c.Peak >= 0 && c.Peak <= 3.0103) << step;
  // Even orders force the polarity; Compromise is two-way and even only.
  if (c.Order == 1 || c.Order == 3) {
    ASSERT_EQ(c.Polarity, c.Order == 1 ? pellanor::kReverse : pellanor::kObserve) << step;
  }
  if (c.FilterType == pellanor::kCompromise) {
    ASSERT_FALSE(c.ThreeWay()) << step;
    ASSERT_TRUE(c.Order == 1 || c.Order == 3) << step;
  }
  // Both remembered designs agree on what they share.
  ASSERT_EQ(two.Order, three.Order) << step;
  ASSERT_EQ(two.Polarity, three.Polarity) << step;
  ASSERT_EQ(two.Rw, three.Rw) << step;
  ASSERT_EQ(two.Rt, three.Rt) << step;
  ASSERT_NE(three.FilterType, pellanor::kCompromise) << step;

  if (s.Machine().InGraphicsMode()) return;
  const std::string text = testing_support::ScreenText(s.Screen());
  for (const char* bad : {"nan", "inf", "NaN"})
    ASSERT_EQ(text.find(bad), std::string::npos) << step;
  // The main screen in full view: its menu items follow the design.
  if (s.Line(0).rfind("PELLANOR DESIGN", 0) != 0 ||
      s.Line(2).find("CROSSOVER DATA") == std::string::npos)
    return;
  const bool compromise2 = !c.ThreeWay() && c.FilterType == pellanor::kCompromise;
  EXPECT_EQ(Legal(s, 1, 3, "Ways"), !compromise2) << step;
  EXPECT_EQ(Legal(s, 57, 3, "Polarity"), c.Order == 0 || c.Order == 2) << step;
  EXPECT_EQ(Legal(s, 25, 8, "peaK"), compromise2) << step;
  EXPECT_EQ(Legal(s, 58, 8, "Bptype"), c.ThreeWay()) << step;
}

TEST(ProgramFuzz, KeysInAnyOrderKeepTheDesignSound) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 4;
  };
  int keysRead = 0;
  for (int run = 0; run < 16; ++run) {
    constexpr platform::AdapterKind kAdapters[] = {
        platform::AdapterKind::VGA, platform::AdapterKind::MDA, platform::AdapterKind::CGA,
        platform::AdapterKind::Hercules};
    Session s(kAdapters[run % 4]);
    s.Type(" ");
    for (int step = 0; step < 400; ++step) {
      s.Push(PickKey(next()));
      s.Then([&s, step] { CheckInvariants(s, step); });
    }
    // Quit may come before the keys run out; what is left is not read.
    s.Go();
    keysRead += static_cast<int>(s.Keys().KeysRead()) - 1;
  }
  EXPECT_GT(keysRead, 2000) << "the sequences end too early to show anything";
}

// The same with measured drivers, one of them reaching only part of the
// graphs: the Zobel item, the acoustic graph and sum, points left out.
TEST(ProgramFuzz, KeysInAnyOrderWithMeasuredDrivers) {
  testing_support::TempDir dir;
  const std::string wooferFrd = (dir.Path() / "w.frd").string();
  const std::string wooferZma = (dir.Path() / "w.zma").string();
  const std::string tweeterFrd = (dir.Path() / "t.frd").string();
  WriteCurve(
      wooferFrd, LogPoints(10, 20000, 120), [](double) { return Complex(30000, 0); }, true);
  WriteCurve(
      wooferZma, LogPoints(100, 5000, 60), [](double f) { return RlcDriver{}.At(f); }, false);
  WriteCurve(
      tweeterFrd, LogPoints(500, 20000, 60), [](double f) { return Complex(0, f / 2000); }, true,
      false);
  uint32_t seed = 54321;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 4;
  };
  for (int run = 0; run < 6; ++run) {
    platform::Options options;
    options.programOptions = {{"woofer", wooferFrd + "," + wooferZma},
                              {"tweeter", tweeterFrd},
                              {"mid", tweeterFrd + "," + wooferZma}};
    std::vector<std::string> notices;
    pellanor::MeasuredDrivers drivers = pellanor::DriversFromOptions(options, notices);
    Session s(std::move(drivers), notices,
              run % 2 ? platform::AdapterKind::MDA : platform::AdapterKind::VGA);
    s.Type(std::string(1 + notices.size(), ' '));
    for (int step = 0; step < 300; ++step) {
      s.Push(PickKey(next(), kMeasuredLetters));
      s.Then([&s, step] { CheckInvariants(s, step); });
    }
    s.Go();
  }
}

}  // namespace
}  // namespace pellanor_test
