// The main loop driven key by key: ending, disabled items, Show and Move,
// the type-dependent windows, item help and the information pages.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vortamen/harness.h"
#include "vortamen/misc_calc.h"

namespace vortamen_test {
namespace {

using vortamen::BoxKind;
using vortamen::KindOf;

TEST(ProgramMain, EscAndQuitBothEndAndSave) {
  for (platform::Key end : {Esc, Char('q'), Char('Q')}) {
    SCOPED_TRACE(static_cast<int>(end.ch));
    TempDir dir;
    Session run(dir.Path());
    run.Type("tv").Push(end);  // a vented box A, then the end
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.Status(), 0);
    auto bytes = ReadBytes(dir.Path() / "vortamen.ses");
    ASSERT_EQ(bytes.size(), 712u);
    EXPECT_EQ(bytes[79], 1);        // A: vented
    EXPECT_EQ(bytes[178 + 79], 0);  // B: still the default PR box
    // The screen is cleared and the cursor is on.
    platform::Screen s = run.Screen();
    for (int row = 0; row < 25; ++row) EXPECT_EQ(run.Line(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(s.cursorVisible);
  }
}

TEST(ProgramMain, ChangesSurviveARestartAndTypeDataIsKept) {
  TempDir dir;
  {
    Session run(dir.Path());
    // A: vented with a 9.62 cm vent, then closed; B: closed.
    run.Type("tvv9").Push(Enter).Type("tcsbtc").Push(Esc);
    ASSERT_TRUE(run.Go());
  }
  EXPECT_EQ(ReadBytes(dir.Path() / "vortamen.ses")[79], 2);  // A closed
  Session run(dir.Path());
  run.Type("tv");
  EXPECT_FALSE(run.Go());
  const auto& slots = run.Program().Slots();
  EXPECT_EQ(slots[1].BoxType, 2);
  EXPECT_EQ(slots[2].BoxType, 0);
  EXPECT_EQ(slots[3].BoxType, 0);
  EXPECT_EQ(KindOf(run.Program().Current()), BoxKind::Vented);
  EXPECT_DOUBLE_EQ(run.Program().Current().VentDiameter, 9.62);
  // The vent window shows the old diameter again.
  EXPECT_EQ(run.Span(20, 11, 10), "VENT DIAM:");
  EXPECT_EQ(run.Span(20, 12, 9), "  9.62 cm");
}

TEST(ProgramMain, DisabledItemsAreBlankAndIgnoreTheirLetters) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("e");  // Eqdata with order 0: ignored
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Program().MainMenu().current, 0);
  EXPECT_EQ(run.Span(67, 3, 6), "      ");
  EXPECT_EQ(run.Span(23, 9, 4), "V/pr");

  Session closed(dir.Path());
  closed.Type("tcv");                                           // V/pr with a closed box: ignored
  closed.Push(platform::keys::Home).Push(platform::keys::End);  // no effect in the main menu
  EXPECT_FALSE(closed.Go());
  EXPECT_EQ(closed.Program().MainMenu().current, 1);  // still on Type
  EXPECT_EQ(closed.Span(23, 9, 4), "    ");
  // The vent or PR window is gone, the box and losses windows shrink.
  EXPECT_EQ(closed.Span(19, 10, 12), "            ");
  EXPECT_EQ(closed.Span(29, 6, 1), "└");
  EXPECT_EQ(closed.Span(44, 5, 1), "└");
  EXPECT_EQ(closed.Span(41, 20, 16), "fC  =   62.15 Hz");
}

TEST(ProgramMain, ShowOffersTheOtherSystemsAndMoveCopies) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("sb");  // show B
  run.Type("s").Push(Esc);
  run.Type("tv");  // B becomes vented
  run.Type("mb");  // onto itself: nothing changes
  run.Type("md");  // B copied into D
  EXPECT_FALSE(run.Go());
  const auto& p = run.Program();
  EXPECT_EQ(p.Displayed(), 1);
  EXPECT_TRUE(p.ShowMenu().Enabled(0));
  EXPECT_FALSE(p.ShowMenu().Enabled(1));
  EXPECT_TRUE(p.ShowMenu().Enabled(2));
  EXPECT_TRUE(p.ShowMenu().Enabled(3));
  EXPECT_EQ(run.Span(50, 15, 29), "Current Displayed System: B══");
  EXPECT_EQ(run.Span(27, 18, 26), "Miscellaneous B parameters");
  EXPECT_EQ(p.Slots()[3].BoxType, 1);
  EXPECT_EQ(p.Slots()[0].BoxType, 0);
  EXPECT_EQ(p.Slots()[2].BoxType, 0);
}

TEST(ProgramMain, LossesStoreTheirLimitsAndShowInfinity) {
  TempDir dir;
  Session run(dir.Path());
  // QLS: Down, Right, then "00000" over " 14.0"'s digits gives blanks then
  // 0.0, stored as 0.1; QPS: 99999.0 shown as ∞.
  run.Type("l").Push(Down).Push(Right).Type("0000").Push(Enter);
  // The highlight has moved on to QPS.
  run.Push(Right).Push(platform::keys::Home).Type("99999").Push(Enter).Push(Enter);
  EXPECT_FALSE(run.Go());
  const auto& c = run.Program().Current();
  EXPECT_DOUBLE_EQ(c.QLS, 0.1);
  EXPECT_DOUBLE_EQ(c.QPS, 99999.0);
  EXPECT_EQ(run.Span(30, 6, 13), "QPS =  ∞     ");
  EXPECT_EQ(run.Span(30, 5, 13), "QLS =     0.1");
}

TEST(ProgramMain, ShortVentWarnsOnTheBottomLine) {
  const std::string warning = "Vent length <= 0! Increase vent diameter.";
  TempDir dir;
  Session run(dir.Path());
  // A vented box whose vent of 0.50 cm is too narrow for a positive length.
  run.Type("tvv").Push(platform::keys::Home).Type("  050").Push(Enter);
  EXPECT_FALSE(run.Go());
  EXPECT_DOUBLE_EQ(run.Program().Current().VentDiameter, 0.5);
  EXPECT_EQ(run.Line(24).substr(0, warning.size()), warning);
  EXPECT_NE(run.Span(41, 20, 16).find("VL  = "), std::string::npos);

  Session after(dir.Path());
  after.Type("tvv").Push(platform::keys::Home).Type("  050").Push(Enter).Type("x");
  EXPECT_FALSE(after.Go());
  EXPECT_EQ(after.Line(24), std::string(80, ' '));
  EXPECT_EQ(after.Program().MainMenu().current, 6);
}

TEST(ProgramMain, TuningFollowsTheTypeBothWays) {
  TempDir dir;
  Session run(dir.Path());
  run.Type("tv");
  EXPECT_FALSE(run.Go());
  // The PR box's derived fB (k·fP = 39.99) becomes the vented box's tuning.
  EXPECT_EQ(run.Span(45, 5, 14), "fB =   39.99Hz");
  const double k = std::sqrt(1.0 + 28.3 / 20.01);
  EXPECT_NEAR(run.Program().Current().fB, k * 25.74, 1e-12);

  Session back(dir.Path());
  back.Type("tvtp");
  EXPECT_FALSE(back.Go());
  const auto& c = back.Program().Current();
  EXPECT_NEAR(c.fB, k * c.fP, 1e-9);
  EXPECT_EQ(back.Span(45, 5, 14), "fP =   25.74Hz");
  EXPECT_EQ(back.Span(41, 20, 16), "fB  =   39.99 Hz");
}

TEST(ProgramMain, PrintScreenWritesTheScreenRows) {
  TempDir dir;
  platform::MachineConfig config;
  config.printerPath = (dir.Path() / "printer.txt").string();
  Session run(dir.Path(), config);
  run.Type("c");
  EXPECT_FALSE(run.Go());
  const auto bytes = ReadBytes(dir.Path() / "printer.txt");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("VORTAMEN v. 1.2, 1991", 0), 0u);
  size_t rows = 0;
  for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 2))
    ++rows;
  EXPECT_EQ(rows, 25u);
  EXPECT_NE(text.find("Miscellaneous A parameters"), std::string::npos);
}

TEST(ProgramMain, HelpWindowsOpenAtTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    int x2, y2;
    std::string firstLine;
  };
  const Case cases[] = {
      {"main menu Losses",
       {Right, Right, F1},
       63,
       20,
       "Data window for the three system acoustic Qs."},
      {"vented fB",
       {Char('t'), Char('v'), Char('b'), Down, F1},
       57,
       20,
       "Resonant frequency of the vent-box mesh."},
      {"PR fP", {Char('b'), Down, F1}, 59, 19, "Resonant frequency of the passive radiator."},
      {"type menu", {Char('t'), F1}, 60, 18, "Passive-radiator enclosure.  The PR can have"},
      {"closed losses QLS",
       {Char('t'), Char('c'), Char('l'), Down, F1},
       66,
       18,
       "Losses due to enclosure leakage.  Typical range is"},
      {"order 1 data",
       {Char('h'), Char('1'), Enter, Char('e'), F1},
       58,
       17,
       "Cnr is the corner frequency of the filter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Session run(dir.Path());
    for (platform::Key k : c.keys) run.Push(k);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Span(13, 15, 1), "┌");
    EXPECT_EQ(run.Span(c.x2, c.y2, 1), "┘");
    EXPECT_EQ(run.Span(15, 16, static_cast<int>(c.firstLine.size())), c.firstLine);
  }
  // No topic: the default message at (40,9).
  TempDir dir;
  Session run(dir.Path());
  run.Type("h").Push(F1);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(40, 9, 1), "┌");
  EXPECT_EQ(run.Span(42, 10, 31), "No help available on this item.");
}

TEST(ProgramMain, InformationPagesCycleUntilEsc) {
  TempDir dir;
  const char* headings[] = {
      "General Comments", "Menu Item Selection", "Field Entry in a Data Window",
      "MKS System",       "Equalizers",          "Graphs",
      "Session File",     "General Comments"};
  for (int presses = 0; presses < 8; ++presses) {
    SCOPED_TRACE(presses);
    Session run(dir.Path());
    run.Type("i");
    for (int i = 0; i < presses; ++i) run.Push(i % 2 ? Down : Char('x'));
    EXPECT_FALSE(run.Go());
    EXPECT_NE(run.Line(2).find(headings[presses]), std::string::npos) << run.Line(2);
  }
  Session run(dir.Path());
  run.Type("ix").Push(Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Line(2).find("Menu Item Selection"), std::string::npos);
  EXPECT_EQ(run.Program().MainMenu().current, 11);
}

}  // namespace
}  // namespace vortamen_test
