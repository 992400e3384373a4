// The chamber windows and the miscellaneous lines driven key by key: the
// rear losses and rear box windows for each rear type, the front box window
// with its unit conversions and the vent length, the connection rules, and
// the passive equalizer menu and windows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/air.h"
#include "core/vent.h"
#include "selvaran/misc_calc.h"
#include "tests/selvaran/harness.h"
#include "tests/support/curve_pixels.h"
#include "tui/data_window.h"

namespace selvaran_test {
namespace {

using selvaran::SystemSlot;

TEST(ProgramWindows, DefaultRearBoxWindowShowsTheFourPrRows) {
  TempDir dir;
  DirectSession run(dir.Path());
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(45, 4, 15), "VB =   20.01 l ");
  EXPECT_EQ(run.Span(45, 5, 15), "fP =   25.74 Hz");
  EXPECT_EQ(run.Span(45, 6, 15), "VP =   28.30 l ");
  EXPECT_EQ(run.Span(45, 7, 15), "SP =  220.0 cm²");
  EXPECT_EQ(run.Span(44, 8, 1), "└");
  EXPECT_EQ(run.Span(30, 4, 13), "QAS =    28.0");
  EXPECT_EQ(run.Span(30, 6, 13), "QPS =    28.0");
  EXPECT_EQ(run.Span(41, 21, 13), "QBS =     7.0");
  EXPECT_EQ(run.Span(41, 22, 16), "fB  =   39.99 Hz");
  EXPECT_EQ(run.Span(62, 21, 13), "QBF =    14.0");
  EXPECT_EQ(run.Span(62, 22, 16), "VL  =   20.00 cm");
  EXPECT_EQ(run.Span(29, 13, 16), "fBF =   42.84 Hz");
  EXPECT_EQ(run.Span(29, 14, 16), "VD  =     7.5 cm");
  EXPECT_EQ(run.Span(6, 16, 8), "Cascade ");
}

TEST(ProgramWindows, ClosedRearChamberCollapsesBothWindowsAndKeepsTheOtherValues) {
  TempDir dir;
  DirectSession run(dir.Path());
  // Closed; its box window takes VB only: 30.01.
  run.Type("rcb").Type("3").Push(k::Enter);
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.VB, 30.01);
  EXPECT_DOUBLE_EQ(c.fB, 40.0);
  EXPECT_DOUBLE_EQ(c.fP, 25.74);
  EXPECT_DOUBLE_EQ(c.VP, 28.3);
  EXPECT_DOUBLE_EQ(c.SP, 220.0);
  EXPECT_DOUBLE_EQ(c.VD, 7.62);
  EXPECT_EQ(run.Span(44, 5, 1), "└");  // one row
  EXPECT_EQ(run.Span(29, 6, 1), "└");  // two rows
  // QBS of QAS and QLS only: 1/(1/28 + 1/14) = 9.3.
  EXPECT_EQ(run.Span(41, 21, 13), "QBS =     9.3");
  const double fC = 40.0 * std::sqrt(1.0 + 28.3 / 30.01);
  EXPECT_NEAR(fC, 55.76, 0.005);
  EXPECT_EQ(run.Span(41, 22, 16), "fC  =   55.76 Hz");
  // Connection: sYstem gone, window hidden.
  EXPECT_EQ(run.Span(7, 14, 6), "      ");
  EXPECT_EQ(run.Span(6, 16, 8), "        ");

  // Back to Pr: the four rows come back with the old values.
  DirectSession back(dir.Path());
  back.Type("rcrp");
  EXPECT_FALSE(back.Go());
  EXPECT_EQ(back.Span(45, 5, 15), "fP =   25.74 Hz");
  EXPECT_EQ(back.Span(45, 7, 15), "SP =  220.0 cm²");
  EXPECT_EQ(back.Span(30, 6, 13), "QPS =    28.0");
}

TEST(ProgramWindows, LosslessQsShowInfinityAndQBSToo) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("l");
  for (int i = 0; i < 3; ++i) run.Push(k::Right).Push(k::Home).Type("99999").Push(k::Enter);
  run.Push(k::Enter);
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.QAS, 99999.0);
  EXPECT_DOUBLE_EQ(c.QLS, 99999.0);
  EXPECT_DOUBLE_EQ(c.QPS, 99999.0);
  EXPECT_EQ(run.Span(30, 4, 13), "QAS =  ∞     ");
  EXPECT_EQ(run.Span(30, 6, 13), "QPS =  ∞     ");
  EXPECT_EQ(run.Span(41, 21, 13), "QBS =  ∞     ");
}

TEST(ProgramWindows, LossesAreStoredWithinTheirLimits) {
  TempDir dir;
  DirectSession run(dir.Path());
  // QAS 0.0 → 0.1; QLS above 99999 → 99999.
  run.Type("l").Push(k::Right).Push(k::Home).Type("00000").Push(k::Enter);
  run.Push(k::Right).Push(k::Home).Type("999999").Push(k::Enter).Push(k::Enter);
  EXPECT_FALSE(run.Go());
  EXPECT_DOUBLE_EQ(run.Program().Current().QAS, 0.1);
  EXPECT_DOUBLE_EQ(run.Program().Current().QLS, 99999.0);
}

TEST(ProgramWindows, EnteredFrontTuningComesBackOnReopening) {
  TempDir dir;
  DirectSession run(dir.Path());
  // VBF 28.30 l stays; fBF 40.00; VD 7.5 stays.
  run.Type("x").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("  4000");
  run.Push(k::Enter).Push(k::Enter);
  run.Type("x").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(29, 13, 16), "fBF =   40.00 Hz"); });
  run.Push(k::Esc);
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.VBF, 0.0283);
  EXPECT_DOUBLE_EQ(c.VDF, 0.075);
  const double c0 = core::DefaultAir().SoundSpeed;
  EXPECT_DOUBLE_EQ(c.VLF, core::VentLength(40.0, 7.5 / 2.0, 28.3, c0) / 100.0);
  EXPECT_EQ(run.Span(29, 13, 16), "fBF =   40.00 Hz");
  EXPECT_EQ(run.Span(62, 22, 6), "VL  = ");
}

TEST(ProgramWindows, NarrowFrontVentWarnsAndKeepsItsLength) {
  TempDir dir;
  DirectSession run(dir.Path());
  // fBF 40 Hz in 28.3 l with a vent of 1.0 cm: the length is below 0.
  run.Type("x").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("  4000");
  run.Push(k::Enter).Push(k::Right).Push(k::Home).Type("    10").Push(k::Enter);
  run.Push(k::Enter);
  run.Then([&](const platform::Screen&) {
    // The warning box from row 19, its right frame on column 79.
    EXPECT_EQ(run.Span(31, 19, 1), "┌");
    EXPECT_EQ(run.Span(79, 22, 1), "┘");
    EXPECT_EQ(run.Span(33, 20, 45), "Vent length is <= 0!.  Increase vent diameter");
    EXPECT_EQ(run.Span(33, 21, 45), "or decrease volume or resonant frequency.    ");
  });
  run.Type("z");
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.VDF, 0.01);
  EXPECT_LT(c.VLF, 0.0);
  EXPECT_NEAR(c.VLF * 100.0, -0.21, 0.005);
  EXPECT_EQ(run.Span(62, 22, 16), "VL  =   -0.21 cm");
  EXPECT_EQ(run.Span(79, 22, 1), "║");  // the warning has gone
}

TEST(ProgramWindows, FrontTuningOfZeroKeepsTheStoredVentLength) {
  TempDir dir;
  DirectSession run(dir.Path());
  // fBF 0.00 Hz asks for an infinite length: the stored one stays, and the
  // window shows the tuning it gives.
  run.Type("x").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("0000000");
  run.Push(k::Enter).Push(k::Enter);
  run.Type("x").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(29, 13, 16), "fBF =   42.84 Hz"); });
  run.Push(k::Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().Current().VLF, 0.2);
  EXPECT_EQ(run.Span(62, 22, 16), "VL  =   20.00 cm");
}

TEST(ProgramWindows, DriverThatCannotBeComputedKeepsTheStoredDerivedValues) {
  TempDir dir;
  DirectSession run(dir.Path());
  double MMS = 0.0;
  run.Then([&] { MMS = run.Program().Current().MMS; });
  // VAS 0: the compliance is 0 and the moving mass infinite; the mass keeps
  // its stored value and the file never holds an infinity.
  run.Type("d").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("00000");
  run.Push(k::Enter).Push(k::Enter);
  run.Then([&] {
    EXPECT_EQ(run.Program().Current().CMS, 0.0);
    EXPECT_EQ(run.Program().Current().MMS, MMS);
    EXPECT_TRUE(std::isfinite(run.Program().Current().MMS));
    EXPECT_EQ(run.Span(2, 22, 12), "MMS =       ");  // shown blank
  });
  // VAS back to 28.3: everything as before.
  run.Type("d").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("  283");
  run.Push(k::Enter).Push(k::Enter);
  run.Type("q");
  ASSERT_TRUE(run.Go());
  const auto d = core::ComputeDriverDerived(selvaran::DefaultSystem().driver, core::DefaultAir());
  EXPECT_EQ(run.Program().Slots()[0].MMS, d.MMS);
  EXPECT_EQ(run.Program().Slots()[0].CMS, d.CMS);
}

TEST(ProgramWindows, NarrowRearVentWarnsOnEveryRedisplay) {
  TempDir dir;
  DirectSession run(dir.Path());
  // Vented, VD 0.50 cm: the rear vent line warns before it is written.
  run.Type("rv");
  run.Type("b").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("   050");
  run.Push(k::Enter).Push(k::Enter);
  run.Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(33, 20, 20), "Vent length is <= 0!"); });
  run.Type("z");
  EXPECT_FALSE(run.Go());
  EXPECT_DOUBLE_EQ(run.Program().Current().VD, 0.5);
  EXPECT_EQ(run.Span(41, 22, 6), "VL  = ");
  EXPECT_EQ(run.Span(54, 22, 3), " cm");
}

// The speed of sound sets the vents: after the air conditions change, the
// rear vent's length, with its warning when it becomes too short, and the
// front box window's tuning are those of the new air, before any other
// window opens. A vented rear with a 1.02 cm vent is 0.02 cm long at 21 °C
// and too short at 0 °C.
TEST(ProgramWindows, NewAirRedrawsTheVents) {
  TempDir dir;
  DirectSession run(dir.Path());
  std::string frontTuning;
  run.Type("rv");
  run.Type("b").Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home).Type("   102");
  run.Push(k::Enter).Push(k::Enter);
  run.Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(41, 22, 16), "VL  =    0.02 cm");
    frontTuning = run.Span(29, 13, 16);
    EXPECT_EQ(frontTuning, "fBF =   42.84 Hz");
  });
  run.Type("ct").Push(k::Right).Push(k::Home).Type("  00").Push(k::Enter).Push(k::Enter);
  run.Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(33, 20, 20), "Vent length is <= 0!");
    EXPECT_EQ(run.Span(65, 16, 1), " ");  // the air window has closed
  });
  run.Type("z");
  EXPECT_FALSE(run.Go());
  const selvaran::SystemSlot& s = run.Program().Current();
  const double c = run.Program().Air().SoundSpeed;
  ASSERT_DOUBLE_EQ(c, 331.4);
  const double length = core::VentLength(s.fB, s.VD / 2.0, s.VB, c);
  EXPECT_TRUE(core::VentTooShort(length));
  EXPECT_EQ(run.Span(41, 22, 16), "VL  = " + tui::RealFieldText(length, 2, 6) + " cm");
  EXPECT_EQ(run.Span(41, 22, 16), "VL  =   -0.04 cm");
  EXPECT_EQ(run.Span(29, 13, 16),
            "fBF = " + tui::RealFieldText(selvaran::FrontVentTuning(s, c), 2, 6) + " Hz");
  EXPECT_NE(run.Span(29, 13, 16), frontTuning);
}

TEST(ProgramWindows, FrontPrWindowConvertsItsUnits) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("fp");
  // SPF 220.0 cm², VPF 28.30 l, QPF 14.0; then QPF entered as 99999.
  run.Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(29, 13, 16), "fPF =   20.00 Hz");
    EXPECT_EQ(run.Span(29, 14, 16), "SPF =  220.0 cm²");
    EXPECT_EQ(run.Span(29, 15, 16), "VPF =   28.30 l ");
    EXPECT_EQ(run.Span(29, 16, 16), "QPF =    14.0   ");
    EXPECT_EQ(run.Span(28, 17, 1), "└");
    EXPECT_EQ(run.Span(62, 21, 13), "QBF =     7.0");
  });
  run.Type("x");
  for (int i = 0; i < 5; ++i) run.Push(k::Down);
  run.Push(k::Right).Push(k::Home).Type("99999").Push(k::Enter).Push(k::Enter);
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.QPF, 99999.0);
  EXPECT_DOUBLE_EQ(c.SPF, 0.022);
  EXPECT_EQ(run.Span(29, 16, 16), "QPF =  ∞        ");
  // Front PR tuning line: fPF·√(1 + VPF/VBF) = 20·√2.
  EXPECT_EQ(run.Span(62, 22, 16), "fB  =   28.28 Hz");
}

TEST(ProgramWindows, FrontTypesKeepEachOthersData) {
  TempDir dir;
  DirectSession run(dir.Path());
  // A front PR with SPF 100.0 cm², then the lumped vent and back to the PR.
  run.Type("fpx").Push(k::Down).Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home);
  run.Type(" 100").Push(k::Enter).Push(k::Enter);
  run.Type("fm").Then([&] {
    EXPECT_EQ(run.Span(29, 13, 16), "fBF =   42.84 Hz");
    EXPECT_EQ(run.Span(29, 14, 16), "VD  =     7.5 cm");
    EXPECT_EQ(run.Span(28, 15, 1), "└");
  });
  run.Type("fp");
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.SPF, 0.01);
  EXPECT_EQ(c.VLF, 0.2);
  EXPECT_EQ(c.VDF, 0.075);
  EXPECT_EQ(run.Span(29, 14, 16), "SPF =  100.0 cm²");
  EXPECT_EQ(run.Span(28, 17, 1), "└");
}

TEST(ProgramWindows, LosslessFrontQShowsInfinity) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("x").Push(k::Down).Push(k::Right).Push(k::Home).Type("99999").Push(k::Enter);
  run.Push(k::Enter);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(29, 12, 16), "QAF = ∞         ");
  EXPECT_EQ(run.Span(62, 21, 16), "QBF =  ∞        ");
}

TEST(ProgramWindows, ConnectionFollowsTheChamberTypes) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("y").Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(6, 16, 8), "Parallel");
    EXPECT_EQ(run.Program().Current().Connection, 1);
  });
  // Closed sets Cascade; Vented then shows "Cascade ".
  run.Type("rc").Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Program().Current().Connection, 0);
    EXPECT_EQ(run.Span(6, 16, 8), "        ");
  });
  run.Type("y");  // disabled: ignored
  run.Type("rv").Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(6, 16, 8), "Cascade ");
    EXPECT_EQ(run.Span(7, 14, 6), "sYstem");
  });
  run.Type("yy");
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().Current().Connection, 0);
  EXPECT_EQ(run.Span(6, 16, 8), "Cascade ");
}

TEST(ProgramWindows, FrontMenuOffersThreeItemsAndIgnoresN) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("fn").Push(k::Enter);  // n does nothing; Enter keeps pVent
  run.Type("fm");
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().Current().FrontType, 2);
  EXPECT_EQ(run.Span(20, 13, 1), "»");
  EXPECT_EQ(run.Span(20, 11, 1), " ");
  // A vent layout again: four rows.
  EXPECT_EQ(run.Span(28, 15, 1), "└");
}

TEST(ProgramWindows, PassiveEqualizerMenuAndWindows) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("e");  // pEq disabled with None: ignored
  run.Type("vl").Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(54, 11, 14), "L =    1.00 mH");
    EXPECT_EQ(run.Span(53, 12, 1), "└");
    EXPECT_EQ(run.Span(59, 9, 3), "pEq");
  });
  // L 2.00 mH.
  run.Type("e").Push(k::Home).Type("   200").Push(k::Enter);
  run.Type("vh").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(54, 11, 14), "C =  100.00 µF"); });
  run.Type("vl").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(54, 11, 14), "L =    2.00 mH"); });
  // Rs leaves the type and the mark where they were; Esc keeps Rs.
  run.Type("vr").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(53, 10, 20), "Source Rs =   0.00 Ω"); });
  run.Push(k::Home).Type("  150").Push(k::Esc);
  run.Type("vr").Push(k::Home).Type("  150").Push(k::Enter);
  run.Type("vb");
  EXPECT_FALSE(run.Go());
  const SystemSlot& c = run.Program().Current();
  EXPECT_EQ(c.passive.PassiveType, 3);
  EXPECT_DOUBLE_EQ(c.passive.L, 0.002);
  EXPECT_DOUBLE_EQ(c.passive.C, 0.0001);
  EXPECT_DOUBLE_EQ(c.passive.Rs, 1.5);
  EXPECT_EQ(run.Span(54, 11, 14), "L =    2.00 mH");
  EXPECT_EQ(run.Span(54, 12, 14), "C =  100.00 µF");
  EXPECT_EQ(run.Span(53, 13, 1), "└");
  // Back to None: hidden, pEq blank.
  DirectSession none(dir.Path());
  none.Type("vn");
  EXPECT_FALSE(none.Go());
  EXPECT_EQ(none.Span(59, 9, 3), "   ");
  EXPECT_EQ(none.Span(53, 10, 1), " ");
}

TEST(ProgramWindows, WattsPromptOffersTheSmallestRatingOfTwoSystems) {
  TempDir dir;
  auto file = DefaultFile();
  PutReal(file, 373 + selvaran::kFields.Offset("PE"), 50.0);  // B: 50 W into 8 ohms
  PutReal(file, 373 + selvaran::kFields.Offset("RE"), 8.0);
  WriteBytes(dir.Path() / "selvaran.ses", file);
  DirectSession run(dir.Path());
  run.Type("pt").Push(k::Enter);  // Two: a,b
  run.Then([&](const platform::Screen&) {
    EXPECT_EQ(run.Span(53, 10, 20), "Watts Input =   50.0");
    EXPECT_EQ(run.Span(73, 11, 1), "╝");
  });
  // 80 W is more than B takes: the prompt stays; 50 W is taken.
  run.Push(k::Home).Type("  80").Push(k::Enter);
  run.Then([&](const platform::Screen&) {
    EXPECT_FALSE(run.Machine().InGraphicsMode());
    EXPECT_EQ(run.Span(53, 10, 14), "Watts Input = ");
  });
  run.Push(k::Home).Type("  50").Push(k::Enter);
  run.Then([&](const platform::Screen&) { EXPECT_TRUE(run.Machine().InGraphicsMode()); });
  // S: the SPL at 1 m for 50.0 W; the drive is V = √(50 · 8) = 20 V.
  run.Type("s").Then([&](const platform::Screen&) {
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("SPL @ 1m and 50.0 W"), std::string::npos)
        << run.GraphicsText(1, 1, 80);
  });
  // The box is back over the graph at once: one Q leaves the plot.
  run.Type("q");
  run.Then([&](const platform::Screen&) { EXPECT_FALSE(run.Machine().InGraphicsMode()); });
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().PlotSet(), 3);
}

// A driver entry that leaves the derived values undefined (QES 0 in the
// driver window): the slot keeps the force factor it had, but the system
// cannot be computed with it, so the impedance phase graph draws no curve;
// the entry corrected, the graph is drawn again.
TEST(ProgramWindows, UndefinedDriverDrawsNoCurve) {
  TempDir dir;
  DirectSession run(dir.Path());
  int before = -1, without = -1, after = -1;
  auto phaseGraph = [&](int& pixels) {
    run.Type("poa").Push(k::Enter).Type("h");
    run.Then([&] {
      ASSERT_TRUE(run.Machine().InGraphicsMode());
      pixels = testing_support::CurvePixels(run.Machine().Graphics());
    });
    run.Type(" q");
  };
  auto enterQES = [&](std::string_view digits) {
    run.Type("d").Push(k::Down).Push(k::Down).Push(k::Down).Push(k::Right).Push(k::Home);
    run.Type(digits).Push(k::Enter).Push(k::Enter);
  };
  double Bl = 0.0;
  run.Then([&] { Bl = run.Program().Current().Bl; });
  phaseGraph(before);
  enterQES("00000");
  run.Then([&] {
    EXPECT_EQ(run.Program().Current().driver.QES, 0.0);
    EXPECT_EQ(run.Program().Current().Bl, Bl);  // kept, not used
  });
  phaseGraph(without);
  enterQES(" 0399");
  phaseGraph(after);
  run.Type("q");
  ASSERT_TRUE(run.Go());
  EXPECT_GT(before, 100);
  EXPECT_EQ(without, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.Program().Slots()[0].driver.QES, 0.399);
}

}  // namespace
}  // namespace selvaran_test
