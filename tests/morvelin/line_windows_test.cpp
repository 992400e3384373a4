// The line and fibre windows and the in-line density and lambda areas on a
// headless screen: the values in the units the screen shows, what an edit
// stores, and rhoL following cL and the porosity.
#include "morvelin/line_windows.h"

#include <limits>

#include "morvelin/system.h"
#include "tests/tui/harness.h"

namespace morvelin_test {
namespace {

using tui_test::Span;
namespace k = platform::keys;

// Opens the windows once on the rig's screen. The ids travel together because a run of the line or
// fibre window gets the density area's id too; lambda keeps its own id and is drawn only through
// ShowLambda.
struct LineRig : tui_test::Rig {
  LineRig() {
    ids.line = morvelin::OpenLineWindow(*ui);
    ids.fiber = morvelin::OpenFiberWindow(*ui);
    ids.density = morvelin::OpenDensityArea(*ui);
    lambda = morvelin::OpenLambdaArea(*ui);
  }
  morvelin::LineWindowIds ids;
  tui::WindowId lambda = platform::kNoWindow;
};

TEST(LineWindows, ShowTheDefaultSystemInTheScreensUnits) {
  LineRig rig;
  morvelin::SystemSlot s = morvelin::kDefaultSystem;
  // With true the windows are drawn without any key being queued; the tests that edit pass false
  // and queue their keys first.
  morvelin::RunFiberWindow(*rig.ui, rig.ids, s, true);
  morvelin::RunLineWindow(*rig.ui, rig.ids, s, true);
  morvelin::ShowLambda(*rig.ui, rig.lambda, 1297.36979);
  const platform::Screen now = rig.Now();
  // Each span includes the blanks after the unit, so leftover characters would fail too. The slot
  // holds S0 in m² and the screen shows cm²: 0.022 · 10000 = 220.0.
  const char* line[] = {"Lngth =  1.20 m    ", "P Den =  8.0 kg/m^3", "Flare =    1.00    ",
                        "Vol   =    0.0 l   ", "cL    = 300.0 m/s  ", "S0    =  220.0 cm² "};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Span(now, 20, 4 + r, 19), line[r]) << r;
  const char* fiber[] = {"Diam = 0.022500 mm  ", "rhof =  900.0 kg/m^3", "Drag A   =  27.0    ",
                         "Drag exp =   1.4    ", "Porosity =  1.00    "};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Span(now, 41, 4 + r, 20), fiber[r]) << r;
  EXPECT_EQ(Span(now, 45, 20, 30), "Effective in-line air density.");
  EXPECT_EQ(Span(now, 45, 21, 23), "     rhoL = 1.11 kg/m^3");
  EXPECT_EQ(Span(now, 45, 22, 20), "lambda =  1297.3698 ");
  // Showing stores rhoL from cL and the porosity.
  EXPECT_DOUBLE_EQ(s.rhoL, 100000.0 / (300.0 * 300.0 * 1.0));
  rig.Finish();
}

TEST(LineWindows, EditsStoreTheValuesDividedByTheirFactors) {
  LineRig rig;
  morvelin::SystemSlot s = morvelin::kDefaultSystem;
  // Diam "0.022500" mm becomes 0.032500; rhof " 900.0" becomes 950.0.
  rig.keys.Push(k::Right).Push(k::Right).Push(k::Right).Type("3").Push(k::Enter);
  // Typing replaces the character under the cursor: two steps right in " 900.0" reach the first 0,
  // and 5 makes it 950.0. Enter after the first edit has already moved on to this field.
  rig.keys.Push(k::Right).Push(k::Right).Type("5").Push(k::Enter).Push(k::Enter);
  morvelin::RunFiberWindow(*rig.ui, rig.ids, s, false);
  EXPECT_DOUBLE_EQ(s.FiberDiameter, 0.0325 / 1000.0);
  EXPECT_DOUBLE_EQ(s.rhof, 950.0);
  // Esc in the window restores everything.
  rig.keys.Push(k::Right).Type("9").Push(k::Enter).Push(k::Esc);
  // The 9 is accepted with Enter before Esc, so this covers undoing a finished edit, not just
  // dropping text still being typed.
  morvelin::RunLineWindow(*rig.ui, rig.ids, s, false);
  EXPECT_DOUBLE_EQ(s.LineLength, 1.2);
  rig.Finish();
}

// The density is 100000 / (cL² · porosity), so 340 m/s gives 0.865, shown as 0.87. A zero or NaN
// divisor leaves no number to store, while an infinite cL gives a valid 0 that is stored.
TEST(LineWindows, DensityThatCannotBeComputedShowsBlankAndKeepsTheStoredValue) {
  struct Case {
    const char* name;
    double cL, porosity;
    const char* shown;
    double stored;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"340 m/s", 340.0, 1.0, "0.87", 100000.0 / (340.0 * 340.0 * 1.0)},
      {"porosity 0.5", 300.0, 0.5, "2.22", 100000.0 / (300.0 * 300.0 * 0.5)},
      {"cL 0", 0.0, 1.0, "    ", 1.5},
      {"porosity 0", 300.0, 0.0, "    ", 1.5},
      {"cL NaN", nan, 1.0, "    ", 1.5},
      {"cL infinite", inf, 1.0, "0.00", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineRig rig;
    morvelin::SystemSlot s = morvelin::kDefaultSystem;
    // None of the computed cases yields 1.5, so finding it afterwards proves the stored value was
    // left alone.
    s.rhoL = 1.5;
    s.cL = c.cL;
    s.Porosity = c.porosity;
    morvelin::ShowInLineDensity(*rig.ui, rig.ids.density, s);
    // The number starts 12 columns into the area at column 45, after "     rhoL = ".
    EXPECT_EQ(Span(rig.Now(), 57, 21, 4), c.shown);
    EXPECT_DOUBLE_EQ(s.rhoL, c.stored);
  }
}

TEST(LineWindows, LambdaLineIsTenCharactersAfterItsLabel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double lambda;
    const char* line;
  };
  const Case cases[] = {{1297.36979, "lambda =  1297.3698"},
                        {0.0, "lambda =     0.0000"},
                        {nan, "lambda =           "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LineRig rig;
    // 12345.0000 fills all ten characters first, so a shorter number or a NaN must blank the old
    // digits to pass.
    morvelin::ShowLambda(*rig.ui, rig.lambda, 12345.0);
    morvelin::ShowLambda(*rig.ui, rig.lambda, c.lambda);
    EXPECT_EQ(Span(rig.Now(), 45, 22, 19), c.line);
  }
}

TEST(LineWindows, FieldHelpShowsTheLineAndFibreTopics) {
  LineRig rig;
  morvelin::SystemSlot s = morvelin::kDefaultSystem;
  // Two steps down reach Flare, the third field. The check is queued behind F1 so that it sees the
  // help while it is open; Space then closes it and Esc leaves the window.
  rig.keys.Push(k::Down).Push(k::Down).Push(k::F1).Then([](const platform::Screen& now) {
    EXPECT_EQ(Span(now, 15, 16, 45), "Line flare is the ratio of line cross-section");
    // The frame's corner follows the topic's width of 45: 13 + 45 + 3 is column 61.
    EXPECT_EQ(Span(now, 13 + 45 + 3, 15, 1), "┐");
  });
  rig.keys.Push(k::Space).Push(k::Esc);
  morvelin::RunLineWindow(*rig.ui, rig.ids, s, false);
  rig.keys.Push(k::F1).Then([](const platform::Screen& now) {
    EXPECT_EQ(Span(now, 15, 16, 32), "Individual fiber diameter in mm.");
  });
  rig.keys.Push(k::Space).Push(k::Esc);
  morvelin::RunFiberWindow(*rig.ui, rig.ids, s, false);
  rig.Finish();
}

}  // namespace
}  // namespace morvelin_test
