/*
 * Runs the air window against a scripted terminal and compares the text on screen with the values
 * in the caller's air conditions. A test opens the window with its labels and queues its keys,
 * callbacks included, before EditAir starts, because EditAir consumes them until the window is
 * left. EditAir returns true only when a value was changed, and then the air is updated before the
 * redraw callback runs.
 */
#include "box/air_window.h"

#include <cmath>
#include <limits>

#include "tests/tui/harness.h"

namespace tui_test {
namespace {

// An air window at (60,1)-(75,4): window column c is screen column 60 + c.
tui::WindowId OpenAirWindow(Rig& rig) {
  const tui::WindowId w =
      rig.ui->OpenWindow({.x1 = 60, .y1 = 1, .x2 = 75, .y2 = 4, .fg = 14, .bg = 1, .framed = true});
  box::WriteAirLabels(*rig.ui, w);
  return w;
}
// The frame takes column 60 and screen row 1, so text starts at column 61 and window row 1 is
// screen row 2. Thirteen cells hold either line in full.
std::string Row(const Screen& s, int row) {
  return Span(s, 61, 1 + row, 13);
}

TEST(AirWindow, DefaultsShow21And750) {
  Rig rig;
  const tui::WindowId w = OpenAirWindow(rig);
  box::ShowAir(*rig.ui, w, core::DefaultAir());
  EXPECT_EQ(Row(rig.Now(), 1), "T =  21.0 °C ");
  EXPECT_EQ(Row(rig.Now(), 2), "P = 750 mm Hg");
  box::ShowAir(*rig.ui, w, core::MorvelinDefaultAir());
  EXPECT_EQ(Row(rig.Now(), 1), "T =  20.0 °C ");
  EXPECT_EQ(Row(rig.Now(), 2), "P = 760 mm Hg");
}

TEST(AirWindow, PressureShownInWholeMillimetres) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pressure times 1000, rounded to nearest: 0.75049 gives 750 and 0.75051 gives 751. Negative and
  // NaN input give 0, and huge input stops at 65535, the largest uint16_t.
  struct Case {
    double P;
    uint16_t mm;
  } cases[] = {{0.75, 750}, {0.76, 760}, {0.75049, 750}, {0.75051, 751},
               {0.0, 0},    {-0.1, 0},   {nan, 0},       {1e9, 65535}};
  for (const auto& c : cases) EXPECT_EQ(box::PressureMmHg(c.P), c.mm) << c.P;
}

TEST(AirWindow, Entering760And20SetsTheAirAndRedrawsTheDriverValues) {
  Rig rig;
  const tui::WindowId w = OpenAirWindow(rig);
  core::AirConditions air = core::DefaultAir();
  box::ShowAir(*rig.ui, w, air);
  int redraws = 0;
  rig.keys.Push(k::Right).Type("20").Push(k::Enter).Then([&](const Screen& s) {
    EXPECT_EQ(Row(s, 1), "T =  20.0 °C ");
    EXPECT_EQ(redraws, 0);
  });
  // No Down is needed, as Enter on the temperature moved on to the pressure. The typed 76 replaces
  // the first two digits of 750, leaving 760.
  rig.keys.Push(k::Right).Type("76").Push(k::Enter).Then(
      [&](const Screen& s) { EXPECT_EQ(Row(s, 2), "P = 760 mm Hg"); });
  rig.keys.Push(k::Enter);
  EXPECT_TRUE(box::EditAir(*rig.ui, w, air, [&] {
    ++redraws;
    // The air is already updated when the driver values are recomputed.
    EXPECT_NEAR(air.AirDensity, 352.17 / 293.0, 1e-12);
  }));
  rig.Finish();
  // Two values changed, yet the callback runs once, after the window is left.
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(air.T, 20.0);
  EXPECT_EQ(air.P, 0.76);
  EXPECT_NEAR(air.AirDensity, 1.2019, 5e-5);
  EXPECT_NEAR(air.SoundSpeed, 331.4 * std::sqrt(1.0 + 20.0 / 273.0), 1e-12);
  EXPECT_NEAR(air.SoundSpeed, 343.32, 5e-3);
}

TEST(AirWindow, NoChangeOrEscRecomputesNothing) {
  const std::vector<Key> runs[] = {
      {k::Enter},
      {k::Right, k::Enter, k::Enter},  // the editor without typing
      {k::Right, k::Char('3'), k::Enter, k::Down, k::Right, k::Char('9'), k::Enter, k::Esc},
  };
  for (const auto& keys : runs) {
    Rig rig;
    const tui::WindowId w = OpenAirWindow(rig);
    core::AirConditions air = core::DefaultAir();
    air.P = 0.7504;  // not a whole millimetre: a store would change it
    const core::AirConditions before = air;
    for (Key key : keys) rig.keys.Push(key);
    int redraws = 0;
    EXPECT_FALSE(box::EditAir(*rig.ui, w, air, [&] { ++redraws; }));
    rig.Finish();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(air.T, before.T);
    EXPECT_EQ(air.P, before.P);
    EXPECT_EQ(air.AirDensity, before.AirDensity);
    // ShowAir is not called here, so EditAir itself draws the values, and Esc puts back the old
    // ones.
    EXPECT_EQ(Row(rig.Now(), 1), "T =  21.0 °C ");
    EXPECT_EQ(Row(rig.Now(), 2), "P = 750 mm Hg");
  }
}

TEST(AirWindow, ZeroPressureIsAcceptedAndLeavesNoDensity) {
  Rig rig;
  const tui::WindowId w = OpenAirWindow(rig);
  core::AirConditions air = core::DefaultAir();
  rig.keys.Push(k::Down).Push(k::Right).Type("000").Push(k::Enter).Push(k::Enter);
  // A null callback is accepted even when a value changes.
  EXPECT_TRUE(box::EditAir(*rig.ui, w, air, nullptr));
  rig.Finish();
  EXPECT_EQ(air.P, 0.0);
  EXPECT_FALSE(std::isfinite(air.AirDensity));
  EXPECT_EQ(Row(rig.Now(), 2), "P =   0 mm Hg");
}

}  // namespace
}  // namespace tui_test
