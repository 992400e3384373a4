// The main loop driven key by key: the end, disabled items, the passive
// equalizer, the line and fibre windows with rhoL and lambda, Show, the Misc
// menu, item help and the information pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "morvelin/fields.h"
#include "morvelin/layout.h"
#include "morvelin/misc_calc.h"
#include "tests/morvelin/harness.h"

namespace morvelin_test {
namespace {

using morvelin::kDefaultSystem;

TEST(ProgramMain, EscAndQuitBothEndAndSave) {
  for (platform::Key end : {Esc, Char('q'), Char('Q')}) {
    SCOPED_TRACE(static_cast<int>(end.ch));
    TempDir dir;
    Session run(dir.Path());
    run.Type("vh").Push(end);  // a Hips equalizer on A, then the end
    // Go gives true when the program itself ends; the tests that stop without an end key expect
    // false.
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.Status(), 0);
    const auto bytes = ReadBytes(run.SessionPath());
    // A shorter file must stop the test here, since the reads below index into it. PassiveType
    // lies at byte 146 of a record and a record takes 259 bytes, so B's type is at 259 + 146 =
    // 405.
    ASSERT_EQ(bytes.size(), 1036u);
    EXPECT_EQ(bytes[146], 2);        // A: Hips
    EXPECT_EQ(bytes[259 + 146], 0);  // B: still None
    // The screen is cleared and the cursor is on.
    for (int row = 0; row < 25; ++row) EXPECT_EQ(run.Line(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(run.Screen().cursorVisible);
  }
}

TEST(ProgramMain, DisabledItemsAreBlankAndIgnoreTheirLetters) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("ae");  // Aeq with order 0, pEq with None: both ignored
  // Then queues its check behind the keys typed so far, so this one runs before the order is
  // changed below.
  run.Then([&] {
    // An accepted letter moves the highlight to its item, so a current item still at 0 shows that
    // both letters were dropped.
    EXPECT_EQ(run.Program().MainMenu().current, 0);
    EXPECT_EQ(run.Span(69, 3, 3), "   ");
    EXPECT_EQ(run.Span(32, 11, 3), "   ");
    EXPECT_EQ(run.Span(20, 11, 5), "psVeq");
    // The component window is hidden: the main menu's blue shows through.
    EXPECT_EQ(run.Span(26, 12, 16), std::string(16, ' '));
  });
  run.Type("o2").Push(Enter);  // order 2: Aeq appears
  run.Type("vb");              // Both: pEq appears
  run.Then([&] {
    EXPECT_EQ(run.Span(69, 3, 3), "Aeq");
    EXPECT_EQ(run.Span(32, 11, 3), "pEq");
  });
  run.Run();
}

TEST(ProgramMain, PassiveTypeShowsItsComponentRows) {
  struct Case {
    char key;
    std::vector<std::string> rows;  // screen rows 13, 14 from column 27
    std::string bottom;             // the frame's lower line, row 13 + rows
  };
  const Case cases[] = {
      {'l', {"L =    1.00 mH"}, "└──────────────┘"},
      {'h', {"C =  100.00 µF"}, "└──────────────┘"},
      {'b', {"L =    1.00 mH", "C =  100.00 µF"}, "└──────────────┘"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TempDir dir;
    Session run(dir.Path());
    run.Push(Char('v')).Push(Char(c.key));
    EXPECT_FALSE(run.Go());
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(run.Span(27, 13 + static_cast<int>(r), 14), c.rows[r]);
    }
    // The window grows with its rows: the lower line stands on row 14 for one component and on row
    // 15 for two.
    EXPECT_EQ(run.Span(26, 13 + static_cast<int>(c.rows.size()), 16), c.bottom);
    // The place of the letter in "nlhb" is the stored type: l gives 1, h gives 2 and b gives 3.
    // The type menu lists its items in the same order from row 13.
    EXPECT_EQ(run.Program().Current().passive.PassiveType, std::string("nlhb").find(c.key));
    // The type menu marks the choice.
    const int item = static_cast<int>(std::string("nlhb").find(c.key));
    EXPECT_EQ(run.Span(20, 13 + item, 1), "»");
  }
}

TEST(ProgramMain, PassiveAndActiveValuesSurviveSwitchingOff) {
  TempDir dir;
  Session run(dir.Path());
  // Both with 2.5 mH, then None and Both again.
  run.Type("vbe").Push(Right).Type("25").Push(Enter).Push(Enter);
  run.Type("vnvb");
  // Order 2 with Cr2 30, then order 0 and 2 again.
  run.Type("o2").Push(Enter).Type("a").Push(Right).Type("3").Push(Enter).Push(Enter);
  run.Type("o0").Push(Enter).Type("o2").Push(Enter);
  EXPECT_FALSE(run.Go());
  const auto& c = run.Program().Current();
  // The window shows mH and µF while the record holds H and F: 2.5 mH is 0.0025, and the untouched
  // 100 µF is 0.0001.
  EXPECT_DOUBLE_EQ(c.passive.L, 0.0025);
  EXPECT_DOUBLE_EQ(c.passive.C, 0.0001);
  EXPECT_EQ(c.eq.EqOrder, 2);
  EXPECT_DOUBLE_EQ(c.eq.Cr2, 30.0);
  EXPECT_DOUBLE_EQ(c.eq.Dmp, kDefaultSystem.eq.Dmp);
  EXPECT_EQ(run.Span(27, 13, 14), "L =    2.50 mH");
}

TEST(ProgramMain, LineSoundSpeedShowsItsDensityAtOnce) {
  TempDir dir;
  Session run(dir.Path());
  // Before a key is pressed, the start-up display has already replaced the default record's 1.18
  // by the computed 100000 / 300² = 1.11.
  run.Then([&] {
    EXPECT_EQ(run.Span(45, 21, 23), "     rhoL = 1.11 kg/m^3");
    EXPECT_EQ(run.Span(45, 22, 19), "lambda =  1297.3698");
  });
  // cL: the fifth field, " 300.0" becomes 340.0.
  run.Type("l").Push(Down).Push(Down).Push(Down).Push(Down).Push(Right).Type("34").Push(Enter);
  run.Push(Enter);
  // 340² is 115600, so rhoL is 0.865; the screen rounds it to 0.87 while the record keeps the full
  // value.
  run.Then([&] {
    EXPECT_EQ(run.Span(45, 21, 23), "     rhoL = 0.87 kg/m^3");
    EXPECT_DOUBLE_EQ(run.Program().Current().cL, 340.0);
    EXPECT_DOUBLE_EQ(run.Program().Current().rhoL, 100000.0 / (340.0 * 340.0 * 1.0));
  });
  run.Run();
}

TEST(ProgramMain, LineWindowShowsAndStoresItsUnits) {
  TempDir dir;
  Session run(dir.Path());
  // Vol: "   0.0" litres becomes 12.5; S0 " 220.0" cm² becomes 310.0.
  run.Type("l").Push(Down).Push(Down).Push(Down).Push(Right);
  // Home moves to the first column of the field, so the typed blanks count: "  125" over "   0.0"
  // leaves "  12.5".
  run.Push(platform::keys::Home).Type("  125").Push(Enter);
  run.Push(Down).Push(Right).Type("31").Push(Enter).Push(Enter);
  run.Then([&] {
    const auto& c = run.Program().Current();
    // Litres are stored as m³ and cm² as m², hence the divisors 1000 and 10000.
    EXPECT_DOUBLE_EQ(c.CouplingVolume, 12.5 / 1000.0);
    EXPECT_DOUBLE_EQ(c.S0, 310.0 / 10000.0);
    EXPECT_EQ(run.Span(20, 4, 15), "Lngth =  1.20 m");
    EXPECT_EQ(run.Span(20, 5, 19), "P Den =  8.0 kg/m^3");
    EXPECT_EQ(run.Span(20, 6, 15), "Flare =    1.00");
    EXPECT_EQ(run.Span(20, 7, 16), "Vol   =   12.5 l");
    EXPECT_EQ(run.Span(20, 8, 17), "cL    = 300.0 m/s");
    EXPECT_EQ(run.Span(20, 9, 18), "S0    =  310.0 cm²");
    EXPECT_EQ(run.Span(41, 4, 18), "Diam = 0.022500 mm");
  });
  run.Run();
}

TEST(ProgramMain, FillingAndZeroEntriesGiveBlankNumbersThatComeBack) {
  TempDir dir;
  Session run(dir.Path());
  // P Den 0: no drag, lambda 0.
  run.Type("l").Push(Down).Push(Right).Type("0").Push(Enter).Push(Enter);
  run.Then([&] { EXPECT_EQ(run.Span(45, 22, 19), "lambda =     0.0000"); });
  // Porosity 0 (fibre window, fifth field): rhoL and the stored value.
  run.Type("f").Push(platform::keys::End).Push(Right).Type("000").Push(Enter).Push(Enter);
  run.Then([&] {
    // Dividing by a porosity of 0 gives no finite density, so the four places after "rhoL = " go
    // blank.
    EXPECT_EQ(run.Span(57, 21, 4), "    ");
    EXPECT_DOUBLE_EQ(run.Program().Current().Porosity, 0.0);
    // The last finite value stays stored.
    EXPECT_DOUBLE_EQ(run.Program().Current().rhoL, 100000.0 / (300.0 * 300.0));
  });
  // Porosity 0.5 brings rhoL back.
  run.Type("f").Push(platform::keys::End).Push(Right).Type("05").Push(Enter).Push(Enter);
  run.Then([&] {
    // 100000 / (90000 × 0.5) = 2.22, twice the value at porosity 1.
    EXPECT_EQ(run.Span(45, 21, 23), "     rhoL = 2.22 kg/m^3");
    EXPECT_DOUBLE_EQ(run.Program().Current().rhoL, 100000.0 / (300.0 * 300.0 * 0.5));
  });
  run.Run();
}

TEST(ProgramMain, FibreDensityOfZeroBlanksLambdaAndPlotsUntilItIsPutRight) {
  TempDir dir;
  Session run(dir.Path());
  // rhof " 900.0" becomes 0.0: lambda cannot be computed.
  run.Type("f").Push(Down).Push(Right).Push(platform::keys::Home).Type("   0").Push(Enter);
  run.Push(Enter);
  run.Then([&] {
    EXPECT_EQ(run.Program().Current().rhof, 0.0);
    // A packing density of 0 gives a real result, shown as 0.0000; with rhof at 0 there is no
    // result to show, so the number's place is blank.
    EXPECT_EQ(run.Span(45, 22, 19), "lambda =           ");
  });
  // A plot of the system draws its graph without curves inside the frame.
  run.Type("poa").Push(Enter).Type("m");
  run.Then([&] {
    EXPECT_TRUE(run.Machine().InGraphicsMode());
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("MAGNITUDE RESPONSE"), std::string::npos);
  });
  // Space and q leave the graph for the text screen, where the letter f can open the fibre window
  // again.
  run.Type(" q");
  // 900 again: lambda comes back.
  run.Type("f").Push(Down).Push(Right).Push(platform::keys::Home).Type(" 90").Push(Enter);
  run.Push(Enter);
  run.Then([&] {
    EXPECT_DOUBLE_EQ(run.Program().Current().rhof, 900.0);
    EXPECT_EQ(run.Span(45, 22, 19), "lambda =  1297.3698");
  });
  run.Run();
}

TEST(ProgramMain, DriverValuesThatCannotBeComputedKeepTheStoredOnes) {
  TempDir dir;
  Session run(dir.Path());
  morvelin::SystemSlot shown;
  // Taken once the start-up display has computed the derived values, so that they, and not the
  // default record's stored numbers, are the reference.
  run.Then([&] { shown = run.Program().Current(); });
  // SD " 210.0" becomes 0.0: the compliance cannot be computed.
  const std::vector<platform::Key> toSD{
      Char('d'), Down, Down, Down, Down, Down, Down, Right, platform::keys::Home};
  // The same moves serve both entries; the Home at their end makes the typed text cover the field
  // from its first column, so "   0" over " 210.0" leaves no old digit in front.
  for (platform::Key k : toSD) run.Push(k);
  run.Type("   0").Push(Enter).Push(Enter);
  run.Then([&] {
    const auto& c = run.Program().Current();
    EXPECT_EQ(c.driver.SD, 0.0);
    EXPECT_DOUBLE_EQ(c.CMS, shown.CMS);
    EXPECT_EQ(run.Span(8, 21, 5), "     ");  // shown blank
    // None of the five may have been overwritten by an infinity or NaN from the failed
    // computation.
    for (double v : {c.CMS, c.MMS, c.RMS, c.Bl, c.Sns}) EXPECT_TRUE(std::isfinite(v));
  });
  // 210 again: everything comes back.
  for (platform::Key k : toSD) run.Push(k);
  run.Type(" 21").Push(Enter).Push(Enter);
  run.Then([&] {
    const auto& c = run.Program().Current();
    // Comparing the encoded bytes covers the whole stored record to the last bit, so recomputing
    // from the same entries has to give exactly the same numbers.
    EXPECT_EQ(morvelin::EncodeSlot(c), morvelin::EncodeSlot(shown));
  });
  run.Run();
}

TEST(ProgramMain, ShowOffersExactlyTheSystemsNotOnDisplay) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("sb");
  // The menu is opened again with B on display and left by Esc, so B must still be the displayed
  // system when the flags are read.
  run.Type("s").Push(Esc);
  EXPECT_FALSE(run.Go());
  const auto& p = run.Program();
  EXPECT_EQ(p.Displayed(), 1);
  // Indexed by system from A: B, on display, is the one not offered.
  const bool offered[] = {true, false, true, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.ShowMenu().Enabled(i), offered[i]) << i;
  EXPECT_EQ(run.Span(50, 18, 29), "Current Displayed System: B══");
  EXPECT_EQ(run.Span(27, 19, 26), "Miscellaneous B parameters");
  // B is shown: its derived values are now those of the formulas.
  EXPECT_NE(p.Current().CMS, kDefaultSystem.CMS);
  EXPECT_DOUBLE_EQ(p.Current().rhoL, 100000.0 / (300.0 * 300.0));
}

TEST(ProgramMain, PrintScreenAndInfoLeaveTheModelUntouched) {
  for (std::string keys : {"mp", "mi\x1b"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    platform::MachineConfig config;
    // The printout goes to a file in the test's own directory, where it can be read back.
    config.printerPath = (dir.Path() / "printer.txt").string();
    Session run(dir.Path(), config);
    int setups = 0;
    // Read after start-up and before the keys, so an equal count at the end means that neither
    // command set up a model.
    run.Then([&] { setups = run.Program().ModelSetups(); });
    run.Type(keys);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Program().ModelSetups(), setups);
    if (keys == "mp") {
      const auto bytes = ReadBytes(dir.Path() / "printer.txt");
      const std::string text(bytes.begin(), bytes.end());
      // rfind from position 0 can match at the start alone, so the printout must begin with the
      // title on the screen's top line.
      EXPECT_EQ(text.rfind("MORVELIN MODEL v. 1.0, 1990", 0), 0u);
    }
  }
}

TEST(ProgramMain, AirChangesOnlyTheDisplayedSystemsDerivedValues) {
  TempDir dir;
  Session run(dir.Path());
  double cmsBefore = 0.0;
  std::string row18;
  run.Then([&] {
    cmsBefore = run.Program().Current().CMS;
    row18 = run.Line(18);
  });
  // T " 20.0" becomes 30.0.
  run.Type("mt").Push(Right).Type("3").Push(Enter).Push(Enter);
  run.Then([&] {
    const auto& p = run.Program();
    EXPECT_DOUBLE_EQ(p.Air().T, 30.0);
    EXPECT_NE(p.Current().CMS, cmsBefore);
    // A is the displayed system, and its slot carries the recomputed value too.
    EXPECT_DOUBLE_EQ(p.Slots()[0].CMS, p.Current().CMS);
    // B to D have not been displayed since the start, so they still hold the default record's
    // stored numbers exactly.
    for (size_t s = 1; s < 4; ++s) {
      EXPECT_EQ(p.Slots()[s].CMS, kDefaultSystem.CMS);
      EXPECT_EQ(p.Slots()[s].Sns, kDefaultSystem.Sns);
    }
    // The air window is hidden again.
    EXPECT_EQ(run.Line(18), row18);
    EXPECT_EQ(p.MainMenu().current, morvelin::Program::kMainMenu.IndexOfKey('m'));
  });
  run.Run();
}

TEST(ProgramMain, HelpWindowsOpenAtTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    // The lower right corner, which varies with the topic. The upper left one is at (13,15) in all
    // these cases, and the text starts two columns in and one row down.
    int x2, y2;
    std::string firstLine;
  };
  // Up from the first field or item wraps round to the last, which is how Porosity and Tmp&pr are
  // reached with one key.
  const Case cases[] = {
      {"main menu aOrd",
       {Right, Right, Right, F1},
       62,
       20,
       "Select order of an active HP equalizer.  Order"},
      {"line Vol",
       {Char('l'), Down, Down, Down, F1},
       63,
       19,
       "Line coupling volume is volume directly behind"},
      {"fibre Porosity",
       {Char('f'), Up, F1},
       66,
       20,
       "Porosity of the filled line. This is the ratio of"},
      {"passive type Hips",
       {Char('v'), Down, Down, F1},
       63,
       18,
       "High-pass passive filter.  Capacitor value in"},
      {"Misc Tmp&pr",
       {Char('m'), Up, F1},
       64,
       20,
       "Temperature and barometric pressure data window."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Session run(dir.Path());
    for (platform::Key k : c.keys) run.Push(k);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Span(13, 15, 1), "┌");
    EXPECT_EQ(run.Span(c.x2, c.y2, 1), "┘");
    // size() counts bytes, so the expected line must be plain ASCII for this to be its width in
    // columns.
    EXPECT_EQ(run.Span(15, 16, static_cast<int>(c.firstLine.size())), c.firstLine);
  }
  // The component window has no topics: the default message at (40,9).
  TempDir dir;
  Session run(dir.Path());
  // Hips is chosen first because the letter e is ignored while the passive type is None.
  run.Type("vhe").Push(F1);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(40, 9, 1), "┌");
  EXPECT_EQ(run.Span(42, 10, 31), "No help available on this item.");
}

TEST(ProgramMain, InformationPagesCycleUntilEsc) {
  TempDir dir;
  const char* headings[] = {"General Comments",
                            "Menu Item Selection",
                            "Field Entry in a Data Window",
                            "MKS System",
                            "Line & Fiber Data",
                            "Active Equalizers",
                            "Passive Equalizer",
                            "Graphs",
                            "General Comments"};
  // There are eight pages, so the eighth press returns to the first one and the ninth heading
  // repeats it.
  for (int presses = 0; presses < 9; ++presses) {
    SCOPED_TRACE(presses);
    Session run(dir.Path());
    run.Type("mi");
    // Letters and arrows alternate, since keys of both kinds have to turn the page.
    for (int i = 0; i < presses; ++i) run.Push(i % 2 ? Down : Char('x'));
    EXPECT_FALSE(run.Go());
    const int row = presses == 3 ? 3 : 2;  // page 4 starts with a blank line
    EXPECT_NE(run.Line(row).find(headings[presses]), std::string::npos) << run.Line(row);
    EXPECT_NE(run.Line(23).find("press Esc to quit Info - any other key pages forward."),
              std::string::npos);
  }
  Session run(dir.Path());
  // The x turns to the second page and Esc leaves it, so that page's heading must be gone. Go is
  // still false because this Esc closes the pages and not the program.
  run.Type("mix").Push(Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Line(2).find("Menu Item Selection"), std::string::npos);
}

}  // namespace
}  // namespace morvelin_test
