// The plot command driven key by key from the main menu: the plot menus, the
// displayed system plotted as its windows show it, the Watts prompt with
// two systems, the blinking notice, graphs in turn with the PICK box and the
// return to the text screen, legends by equalizer order, and no graphics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "morvelin/fields.h"
#include "morvelin/layout.h"
#include "tests/morvelin/harness.h"
#include "tests/support/curve_pixels.h"

namespace morvelin_test {
namespace {

using morvelin::kDefaultSystem;

// Writes a session file with the given systems (the rest default).
void WriteSessionIn(const fs::path& dir, const std::vector<morvelin::SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < morvelin::kSlotCount; ++i) {
    const auto rec = morvelin::EncodeSlot(i < systems.size() ? systems[i] : kDefaultSystem);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  WriteBytes(dir / "morvelin.ses", bytes);
}

TEST(ProgramPlot, MenusBuildThePlotSet) {
  struct Case {
    std::vector<platform::Key> keys;
    uint8_t set;
  };
  const Case cases[] = {
      {{Char('o'), Char('c')}, 4},
      {{Char('t'), Down, Down, Enter}, 9},
      {{Char('t'), Up, Enter}, 12},
      {{Char('h'), Down, Down, Down, Enter}, 14},
      {{Char('l')}, 15},
      {{Char('o'), Esc}, 0},
      {{Char('t'), Esc}, 0},
      {{Esc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    TempDir dir;
    Session run(dir.Path());
    run.Type("p");
    for (platform::Key k : c.keys) run.Push(k);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Program().PlotSet(), c.set);
    if (c.set == 0) {
      EXPECT_FALSE(run.Machine().InGraphicsMode());
    }
  }
}

TEST(ProgramPlot, DisplayedSystemPlotsWithTheValuesTheScreenShows) {
  TempDir dir;
  Session run(dir.Path());
  // The very first pass: A is plotted with the derived values the start-up
  // display computed, not the fixed ones of the default record.
  run.Type("poa").Then([&] {
    const auto& a = run.Program().Slots()[0];
    EXPECT_EQ(morvelin::EncodeSlot(a), morvelin::EncodeSlot(run.Program().Current()));
    EXPECT_NE(a.Sns, kDefaultSystem.Sns);
    EXPECT_DOUBLE_EQ(a.rhoL, 100000.0 / (300.0 * 300.0));
    // B was never displayed: it keeps the stored values.
    EXPECT_EQ(run.Program().Slots()[1].Sns, kDefaultSystem.Sns);
  });
  run.Run();
}

TEST(ProgramPlot, WattsPromptOffersTheSmallestRatingOfTwoSystems) {
  TempDir dir;
  morvelin::SystemSlot b = kDefaultSystem;
  b.driver.PE = 60.0;
  b.driver.RE = 6.0;
  WriteSessionIn(dir.Path(), {kDefaultSystem, b});
  Session run(dir.Path());
  run.Type("pt").Push(Enter);  // a,b
  run.Then([&] { EXPECT_EQ(run.Span(53, 12, 20), "Watts Input =   60.0"); });
  run.Push(Enter).Type("S");
  run.Then([&] {
    EXPECT_TRUE(run.Machine().InGraphicsMode());
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("SPL @ 1m and 60.0 W"), std::string::npos);
  });
  run.Run();
}

TEST(ProgramPlot, WattsPromptHoldsAnyRatingAndCannotTrap) {
  struct Case {
    double PE;
    const char* shown;
  };
  const Case cases[] = {{9999.9, "Watts Input = 9999.9"},
                        {0.0, "Watts Input =    1.0"},
                        {std::nan(""), "Watts Input =    1.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PE);
    TempDir dir;
    morvelin::SystemSlot a = kDefaultSystem;
    a.driver.PE = c.PE;
    WriteSessionIn(dir.Path(), {a});
    Session run(dir.Path());
    // A is shown with its rating; the prompt offers it, or 1 W without one,
    // and takes what it offers.
    run.Type("poa");
    run.Then([&] { EXPECT_EQ(run.Span(53, 12, 20), c.shown); });
    run.Push(Enter).Type("s");
    run.Then([&] { EXPECT_TRUE(run.Machine().InGraphicsMode()); });
    run.Run();
  }
}

TEST(ProgramPlot, NoticeBlinksWhileTheCurvesAreComputed) {
  TempDir dir;
  Session run(dir.Path());
  int blinkingFrames = 0;
  run.Keys().onPresent = [&](const platform::Frame& f) {
    if (f.blink && testing_support::ScreenSpan(*f.text, 53, 12, 14) == "Calculating...") {
      ++blinkingFrames;
      EXPECT_EQ(f.text->At(53, 12).attr, platform::MakeAttr(14, 12));
    }
  };
  run.Type("pl");  // all four systems
  run.Then([&] {
    EXPECT_EQ(blinkingFrames, 4);
    EXPECT_FALSE(run.Machine().Blink());
    EXPECT_EQ(run.Span(53, 12, 14).find("Calculating"), std::string::npos);
  });
  run.Run();
}

TEST(ProgramPlot, GraphsInTurnThenBackToTheTextScreen) {
  TempDir dir;
  Session run(dir.Path());
  platform::Screen before;
  run.Then([&] { before = run.Screen(); });
  run.Type("poa").Push(Enter);
  run.Type("s").Then([&] {
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("System A: SPL @ 1m and 100.0 W"), std::string::npos);
    // The box is back over the graph at once: the next letter draws the next graph.
    EXPECT_EQ(run.GraphicsText(1, 4, 10), "╔═>PICK<═╗");
  });
  run.Type("x").Then([&] { EXPECT_EQ(run.GraphicsText(1, 4, 10), "╔═>PICK<═╗"); });
  run.Type("z");  // not a graph letter: ignored at the PICK box
  run.Type("d").Then([&] {
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("System A: DRIVER EXCURSION @ 100.0 W"),
              std::string::npos);
  });
  run.Type(" q").Then([&] {
    EXPECT_FALSE(run.Machine().InGraphicsMode());
    const platform::Screen after = run.Screen();
    for (int row = 0; row < 25; ++row) {
      // The main menu's highlight moved on to Plot; everything else is as it was.
      if (row == 2 || row == 11) continue;
      EXPECT_EQ(testing_support::ScreenLine(after, row), testing_support::ScreenLine(before, row))
          << row;
    }
    EXPECT_EQ(run.Program().MainMenu().current, morvelin::Program::kMainMenu.IndexOfKey('p'));
  });
  run.Run();
}

TEST(ProgramPlot, MagnitudeLegendFollowsTheEqualizerOrder) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> labels;  // expected somewhere on the legend row
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"order 0: one curve, no legend", "poa\rm", {}, {"Box", "Eq", "Both"}},
      {"order 2: line, equalizer and both", "o2\rpoa\rm", {"Box", "Eq", "Both"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Session run(dir.Path());
    run.Type(c.keys);
    EXPECT_FALSE(run.Go());
    ASSERT_TRUE(run.Machine().InGraphicsMode());
    const std::string legend = run.GraphicsText(1, 2, 80);
    for (const std::string& l : c.labels) EXPECT_NE(legend.find(l), std::string::npos) << legend;
    for (const std::string& l : c.absent) EXPECT_EQ(legend.find(l), std::string::npos) << legend;
    EXPECT_NE(run.GraphicsText(1, 1, 80).find("System A: MAGNITUDE RESPONSE"), std::string::npos);
  }
}

// The legend labels are the bare letters: with one system, the graphs with
// a reference line show the letter at the first column of the legend's
// field (text column 10 of row 2), the reference line's name at column 25.
TEST(ProgramPlot, OneSystemLegendLetterStandsAtColumnTen) {
  struct Case {
    char key;
    const char* reference;
  };
  const Case cases[] = {{'A', "RE"}, {'S', "Sns"}, {'D', "xmax"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TempDir dir;
    Session run(dir.Path());
    run.Type(std::string("poa\r") + c.key);
    EXPECT_FALSE(run.Go());
    ASSERT_TRUE(run.Machine().InGraphicsMode());
    EXPECT_EQ(run.GraphicsText(9, 2, 3), " A ");
    EXPECT_EQ(run.GraphicsText(25, 2, 5), (std::string(c.reference) + "    ").substr(0, 5));
  }
  // Several systems: each letter at the start of its own field.
  TempDir dir;
  Session run(dir.Path());
  run.Type("pl\ra");
  EXPECT_FALSE(run.Go());
  ASSERT_TRUE(run.Machine().InGraphicsMode());
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(run.GraphicsText(15 * s - 6, 2, 3),
              std::string(" ") + static_cast<char>('A' + s - 1) + " ")
        << s;
}

TEST(ProgramPlot, WithoutGraphicsTheNoticeIsShownAndNoPromptAsked) {
  TempDir dir;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::MDA;
  Session run(dir.Path(), config);
  run.Type("poa");
  run.Then([&] {
    EXPECT_EQ(run.Span(42, 10, 35), "Video adapter is either MDA or not ");
    EXPECT_EQ(run.Span(53, 12, 5).find("Watts"), std::string::npos);
  });
  run.Type("x").Then([&] { EXPECT_EQ(run.Program().PlotSet(), 1); });
  run.Run();
}

// A driver entry that leaves the derived values undefined (QES 0 in the
// driver window): the system cannot be computed, so the impedance phase
// graph draws no curve; the entry corrected, the graph is drawn again.
TEST(ProgramPlot, UndefinedDriverDrawsNoCurve) {
  TempDir dir;
  Session run(dir.Path());
  int before = -1, without = -1, after = -1;
  auto phaseGraph = [&](int& pixels) {
    run.Type("poa").Push(Enter).Type("h");
    run.Then([&] {
      ASSERT_TRUE(run.Machine().InGraphicsMode());
      pixels = testing_support::CurvePixels(run.Machine().Graphics());
    });
    run.Type(" q");
  };
  auto enterQES = [&](std::string_view digits) {
    run.Type("d").Push(Down).Push(Down).Push(Down).Push(Right).Push(platform::keys::Home);
    run.Type(digits).Push(Enter).Push(Enter);
  };
  phaseGraph(before);
  enterQES("00000");
  phaseGraph(without);
  enterQES(" 0540");
  phaseGraph(after);
  run.Run();
  EXPECT_GT(before, 100);
  EXPECT_EQ(without, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.Program().Current().driver.QES, 0.54);
}

}  // namespace
}  // namespace morvelin_test
