// The DATA ENTRY screen and the main loop driven key by key: the start
// screen and the title box, the end, disabled items, Show and Move, the plot
// menus, item help and the information pages.
#include <gtest/gtest.h>

#include "platform/terminal/braille.h"
#include "tests/selvaran/harness.h"
#include "tests/support/screen_dump.h"

namespace selvaran_test {
namespace {

TEST(ProgramMain, FirstScreenMatchesGolden) {
  TempDir dir;
  Session run(dir.Path());
  // Go() is false when the program asks for a key and none is left, and true when the program has
  // ended. Leaving out a quitting key therefore keeps up the screen the program was waiting on,
  // and the checks after Go() read that screen.
  EXPECT_FALSE(run.Go());
  EXPECT_SCREEN_GOLDEN(run.Screen(), "selvaran_start");
}

TEST(ProgramMain, MonochromeDisplayShowsOnlyGreyAndBlack) {
  TempDir dir;
  platform::MachineConfig config;
  config.adapter = platform::AdapterKind::VGAMono;
  Session run(dir.Path(), config);
  // Pop-up menus and windows bring attributes of their own, so "vb" opens a window before every
  // cell is checked; the start screen alone would leave those out.
  run.Type("vb");  // the passive equalizer window too
  EXPECT_FALSE(run.Go());
  for (const platform::Cell& c : run.Screen().cells) {
    // Light grey on black, or black on light grey where a menu item is highlighted.
    EXPECT_TRUE(c.attr == platform::MakeAttr(7, 0) || c.attr == platform::MakeAttr(0, 7))
        << std::hex << static_cast<int>(c.attr);
  }
  // A blank grey-on-black screen would pass the loop above as well; the title text shows that
  // something was really drawn.
  EXPECT_EQ(run.Span(0, 0, 30), "BANDPASS VORTAMEN v. 1.0, 1991");
}

// Only the first argument counts, and its case matters: {"demo"} skips the box, while {"D"} and
// {"x", "d"} show it. Each case is checked twice, by the text on the screen before the first key
// and by the number of keys the program reads.
TEST(ProgramMain, TitleBoxUnlessTheFirstArgumentBeginsWithLowerCaseD) {
  struct Case {
    std::vector<std::string> args;
    bool title;
  };
  const Case cases[] = {
      {{}, true}, {{"d"}, false}, {{"demo"}, false}, {{"D"}, true}, {{"x", "d"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args[0]);
    TempDir dir;
    platform::MachineConfig config;
    config.program = "selvaran";
    testing_support::StepBackend keys;
    platform::Machine machine(keys, config);
    platform::Options options;
    options.args = c.args;
    selvaran::Program program(machine, (dir.Path() / "selvaran.ses").string(), options);
    bool sawTitle = false;
    // The hook runs before each key is handed over, with the number of keys read so far. At 0 the
    // program is waiting for its first key, the one moment when the title box, if there is one, is
    // still up.
    keys.beforeKey = [&](size_t read) {
      if (read == 0) {
        const auto screen = machine.Windows().Compose();
        sawTitle = testing_support::ScreenLine(screen, 7).find("SELVARAN") != std::string::npos;
      }
    };
    // Two keys are queued for both outcomes. With the title box the first q only removes it and
    // the second quits, which makes 2 keys read; without it the first q quits and the second stays
    // unread, which makes 1.
    keys.Push(k::Char('q'));
    keys.Push(k::Char('q'));
    // Running out of keys ends the run with an exception. It is caught here so that a program
    // wanting more than two keys fails in the two checks below, under its case name, and the
    // remaining cases still run.
    try {
      program.Run();
    } catch (const platform::KeysExhausted&) {
    }
    EXPECT_EQ(sawTitle, c.title);
    EXPECT_EQ(keys.KeysRead(), c.title ? 2u : 1u);
  }
}

TEST(ProgramMain, TitleBoxText) {
  TempDir dir;
  SessionOf<false> run(dir.Path());
  run.Keys().beforeKey = [&](size_t read) {
    // The box has to be read before the first key. No key is pushed, so the check runs at that one
    // read and Go() then returns false.
    if (read != 0) return;
    // Span takes column, row and width. The text begins at column 11, just inside the frame at
    // column 10, and 25 blanks put the 8 letters on columns 36 to 43, the middle of a box that
    // reaches from column 10 to 69.
    EXPECT_EQ(run.Span(11, 7, 33), "                         SELVARAN");
    EXPECT_EQ(run.Span(11, 8, 52), "       A Computer Model for Band-Pass Woofer Systems");
    EXPECT_EQ(run.Span(10, 4, 1), "╔");
    EXPECT_EQ(run.Span(69, 20, 1), "╝");
  };
  EXPECT_FALSE(run.Go());
}

// Three keys end the program from the main menu, and each must save first. The change made by "rv"
// gives the file something to show: without it an unsaved run would leave the same rear type
// behind.
TEST(ProgramMain, EscAndQuitBothEndAndSave) {
  for (platform::Key end : {k::Esc, k::Char('q'), k::Char('Q')}) {
    SCOPED_TRACE(static_cast<int>(end.ch));
    TempDir dir;
    DirectSession run(dir.Path());
    run.Type("rv").Push(end);
    // An assertion rather than an expectation, because the exit status, the saved file and the
    // cleared screen mean nothing unless the program has ended.
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.Status(), 0);
    const auto bytes = ReadBytes(dir.Path() / "selvaran.ses");
    // Four records of 373 bytes, one for each of the systems A to D: 4 * 373 = 1492.
    ASSERT_EQ(bytes.size(), 1492u);
    // Byte 119 of a record is its rear type: 0 passive radiator, 1 vented, 2 closed. Only system A
    // was displayed when "rv" was typed, so the same byte of B, at 373 + 119 = 492, must still be
    // 0.
    EXPECT_EQ(bytes[119], 1);
    EXPECT_EQ(bytes[373 + 119], 0);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(run.Line(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(run.Screen().cursorVisible);
  }
}

TEST(ProgramMain, StatusLineAndTitles) {
  TempDir dir;
  DirectSession run(dir.Path());
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(0, 0, 30), "BANDPASS VORTAMEN v. 1.0, 1991");
  EXPECT_EQ(run.Span(57, 0, 23), "Press F1 for Item Help.");
  // The displayed system's title replaces the title the menu was created with.
  EXPECT_EQ(run.Line(1).find("DATA ENTRY"), std::string::npos);
  // The text takes 27 columns and the span 29, so the two frame characters behind the letter also
  // prove that nothing of a longer, older title is left there.
  EXPECT_EQ(run.Span(50, 18, 29), "Current Displayed System: A══");
  EXPECT_NE(run.Line(19).find("Miscellaneous A parameters"), std::string::npos);
  // The three heading spans join without a gap: 1 + 35 = 36 and 36 + 21 = 57. A box that moves by
  // one column fails here even when its own text is right.
  EXPECT_EQ(run.Span(1, 20, 35), " ┌─────────────DRIVER─────────────┐");
  EXPECT_EQ(run.Span(36, 20, 21), "     ┌───REAR BOX───┐");
  EXPECT_EQ(run.Span(57, 20, 21), "     ┌──FRONT BOX───┐");
  EXPECT_EQ(run.Span(0, 24, 1), "╚");
}

TEST(ProgramMain, DisabledItemsAreBlankAndIgnoreTheirLetters) {
  TempDir dir;
  DirectSession run(dir.Path());
  // Order 0 hides Aeq; with passive type None, pEq is blank.
  run.Type("o0").Push(k::Enter).Type("ae");
  EXPECT_FALSE(run.Go());
  // Item 4 is the one that "o" selected. Had "a" or "e" been accepted, the highlight would have
  // moved to the item of that letter.
  EXPECT_EQ(run.Program().MainMenu().current, 4);
  EXPECT_EQ(run.Span(66, 3, 3), "   ");
  EXPECT_EQ(run.Span(59, 9, 3), "   ");
  // The equalizer order stands here: "Order = 3" for the default, "None" for 0. It is not the
  // passive equalizer type, although that is None too.
  EXPECT_EQ(run.Span(69, 2, 4), "None");
}

// The order of the keys matters. B is displayed first, so "rv" changes B and both moves copy from
// B; the Esc after "s" and after "m" must neither change the displayed system nor copy anything.
TEST(ProgramMain, ShowOffersTheOtherSystemsAndMoveCopies) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("sb");
  run.Type("s").Push(k::Esc);
  run.Type("rv");  // B vented
  run.Type("mb");  // onto itself
  run.Type("md");  // into D
  run.Type("m").Push(k::Esc);
  EXPECT_FALSE(run.Go());
  const auto& p = run.Program();
  // Move copies the data but does not switch the display: after "md" system B, index 1, is still
  // the one shown.
  EXPECT_EQ(p.Displayed(), 1);
  EXPECT_TRUE(p.ShowMenu().Enabled(0));
  // The displayed system is the one entry the Show menu does not offer, so just index 1 is
  // disabled while B is up.
  EXPECT_FALSE(p.ShowMenu().Enabled(1));
  EXPECT_TRUE(p.ShowMenu().Enabled(2));
  EXPECT_TRUE(p.ShowMenu().Enabled(3));
  EXPECT_EQ(run.Span(50, 18, 29), "Current Displayed System: B══");
  EXPECT_NE(run.Line(19).find("Miscellaneous B parameters"), std::string::npos);
  // D has received B's vented type, and A and C still have the default 0, so the copy went to the
  // chosen slot alone.
  EXPECT_EQ(p.Slots()[3].RearType, 1);
  EXPECT_EQ(p.Slots()[0].RearType, 0);
  EXPECT_EQ(p.Slots()[2].RearType, 0);
}

TEST(ProgramMain, ShowRedisplaysTheChosenSystem) {
  TempDir dir;
  auto file = DefaultFile();
  // System C is the third record and starts at 2 * 373 = 746, so its rear type is byte 746 + 119 =
  // 865. Each value written here differs from the default, so anything left over from system A on
  // the screen shows up.
  file[2 * 373 + 119] = 2;  // C closed, Parallel in the file
  file[2 * 373 + 308] = 1;
  file[2 * 373 + 218] = 0;  // front PR
  file[2 * 373 + 283] = 2;  // Hips
  WriteBytes(dir.Path() / "selvaran.ses", file);
  DirectSession run(dir.Path());
  run.Type("sc");
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(20, 6, 1), "»");   // Closed
  EXPECT_EQ(run.Span(20, 12, 1), "»");  // front Pr
  EXPECT_EQ(run.Span(28, 17, 1), "└");  // the PR layout
  EXPECT_EQ(run.Span(54, 11, 14), "C =  100.00 µF");
  EXPECT_EQ(run.Span(7, 14, 6), "      ");
  // The file says Parallel, but a closed rear chamber allows Cascade only. Displaying the system
  // therefore sets Connection to 0, and the sYstem item checked above is blank.
  EXPECT_EQ(run.Program().Current().Connection, 0);
}

// Esc at the main menu ends the program, so Go() being false also shows that both Esc keys were
// taken by the pop-ups and neither got through to the main menu.
TEST(ProgramMain, PlotTwoEscPlotsNothing) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("pt").Push(k::Esc);
  run.Type("p").Push(k::Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_FALSE(run.Machine().InGraphicsMode());
  EXPECT_EQ(run.Program().MainMenu().current, 10);
  EXPECT_EQ(run.Span(70, 10, 1), " ");  // no pop-up left
}

// The box offers only the curves that the plotted systems can give. In these cases a passive
// radiator beside a closed rear drops the rear line, while one vented front is enough to keep
// "Frnt vn vel" beside a passive radiator front.
TEST(ProgramMain, PickBoxLinesFollowThePlottedChamberTypes) {
  struct Case {
    const char* name;
    uint8_t rearB, frontB;
    std::string keys;                // from the main menu to the PICK box
    // A dropped curve makes the box shorter: Quit moves up from row 13 to row 12 and the bottom
    // frame takes row 13. Giving that frame as the third line shows that nothing follows Quit.
    std::vector<std::string> lines;  // the box's rows 11 to 13 after "Dr exc"
  };
  const Case cases[] = {
      {"default, one system",
       0,
       1,
       "poa\r\r",
       {"║rear pR exc ║", "║Frnt vn vel ║", "║    Quit    ║"}},
      {"Pr and Closed rears",
       2,
       1,
       "pt\r\r",
       {"║Frnt vn vel ║", "║    Quit    ║", "╚════════════╝"}},
      {"pVent and Pr fronts",
       0,
       0,
       "pt\r\r",
       {"║rear pR exc ║", "║Frnt vn vel ║", "║    Quit    ║"}},
      {"no front chambers",
       1,
       4,
       "pob\r\r",
       {"║rear Vn vel ║", "║    Quit    ║", "╚════════════╝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = DefaultFile();
    // Only system B is changed; A keeps rear type 0 and front type 1. The "pt" cases therefore
    // compare B with a default A, and "pob" plots B alone.
    file[373 + 119] = c.rearB;
    file[373 + 218] = c.frontB;
    WriteBytes(dir.Path() / "selvaran.ses", file);
    DirectSession run(dir.Path());
    run.Type(c.keys);
    // The check is queued between the keys because the box exists only while the graph is up; the
    // "q" after it leaves graphics mode.
    run.Then([&](const platform::Screen&) {
      ASSERT_TRUE(run.Machine().InGraphicsMode());
      EXPECT_EQ(run.GraphicsText(1, 4, 14), "╔═══>PICK<═══╗");
      EXPECT_EQ(run.GraphicsText(1, 10, 14), "║   Dr exc   ║");
      for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(run.GraphicsText(1, 11 + static_cast<int>(i), 14), c.lines[i]) << i;
    });
    run.Type("q");
    // False, because that "q" closes the plot and not the program, which goes back to waiting for
    // a key at the main menu.
    EXPECT_FALSE(run.Go());
    EXPECT_FALSE(run.Machine().InGraphicsMode());
  }
}

// The graphs in a terminal of 80 x 25 (the VGA screen's 30 text rows drawn in
// 25) with the PICK box up: every scale label shown stands on its grid line,
// in order, none on the legend row and none next to another; the labels whose
// rows the PICK box takes are left out rather than moved; the PICK box keeps
// every line, in order, and shows nothing of the graph inside.
TEST(ProgramMain, GraphsInTwentyFiveRowsKeepLabelsOnTheirLinesAndThePickBoxClear) {
  auto isBraille = [](char32_t c) { return c >= 0x2800 && c <= 0x28FF; };
  auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  struct Case {
    const char* name;
    std::string keys;  // from the main menu to the graph
  };
  const Case cases[] = {
      {"one system, magnitude", "poa\rm"},  {"one system, impedance", "poa\ra"},
      {"one system, SPL", "poa\rs"},        {"one system, excursion", "poa\rd"},
      {"one system, phase", "poa\rp"},      {"four systems, magnitude", "pl\rm"},
      {"four systems, impedance", "pl\ra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    DirectSession run(dir.Path());
    run.Type(c.keys);
    // The keys end with the letter that picks a graph, so the machine stays in graphics mode and
    // its picture can be rendered below in two sizes.
    EXPECT_FALSE(run.Go());
    ASSERT_TRUE(run.Machine().InGraphicsMode());
    const platform::TextRendering r =
        platform::BuildTextRendering(run.Machine().Graphics(), 80, 25);
    ASSERT_EQ(r.rows, 25);
    auto cell = [&](int col, int row) { return r.At(col, row).glyph; };

    std::vector<int> labelRows;
    std::vector<int> values;
    for (int row = 0; row < r.rows; ++row) {
      std::string label;
      // The scale labels stand in columns 2 to 5, and a row counts as a label row when one of
      // these four cells holds a digit. Characters outside ASCII become '?', so that the label
      // fits in a plain string.
      for (int col = 2; col < 6; ++col) {
        const char32_t g = cell(col, row);
        label += g < 0x80 ? static_cast<char>(g) : '?';
      }
      if (!std::any_of(label.begin(), label.end(), [&](char ch) { return isDigit(ch); })) continue;
      labelRows.push_back(row);
      // std::stoi skips the leading blanks and accepts a minus sign, so right-aligned and negative
      // labels both give their number.
      values.push_back(std::stoi(label));
      int braille = 0;
      for (int col = 6; col < r.cols; ++col) braille += isBraille(cell(col, row)) ? 1 : 0;
      // Of the 74 cells to the right of a label (columns 6 to 79) at least 60 must be braille,
      // which only a line running across the graph gives. A label moved off its grid line finds
      // too few.
      EXPECT_GE(braille, 60) << "label " << label << " on row " << row << " has no grid line";
    }
    // Of the labels the full screen shows beside the PICK box, at most the
    // two whose rows the box takes in 25 rows are left out.
    int shownInThirty = 0;
    const platform::TextRendering full =
        platform::BuildTextRendering(run.Machine().Graphics(), 80, 30);
    for (int row = 0; row < full.rows; ++row)
      for (int col = 2; col < 6; ++col)
        if (isDigit(full.At(col, row).glyph)) {
          // The break counts a row once, however many digits its label has.
          ++shownInThirty;
          break;
        }
    EXPECT_GE(static_cast<int>(labelRows.size()), shownInThirty - 2) << "labels lost";
    // The check above is relative and would pass with no labels at all, as 0 >= 0 - 2. This one
    // sets a floor and makes front() below valid.
    ASSERT_GE(labelRows.size(), 4u);
    for (size_t i = 1; i < labelRows.size(); ++i) {
      // A distance of 2 leaves one free row between neighbours, and the values must fall from top
      // to bottom.
      EXPECT_GE(labelRows[i] - labelRows[i - 1], 2) << "labels on rows next to each other";
      EXPECT_LT(values[i], values[i - 1]) << "labels out of order";
    }
    EXPECT_GT(labelRows.front(), 1) << "a label on the legend row";

    std::vector<int> boxRows;
    for (int row = 0; row < r.rows; ++row) {
      const char32_t g = cell(0, row);
      // The box has its left frame in column 0, so a row belongs to it when that cell is a frame
      // character; its right frame must then stand in column 13.
      if (g != U'╔' && g != U'║' && g != U'╚') continue;
      boxRows.push_back(row);
      int last = 13;
      EXPECT_TRUE(cell(last, row) == U'╗' || cell(last, row) == U'║' || cell(last, row) == U'╝')
          << row;
      for (int col = 1; col < last; ++col)
        EXPECT_FALSE(isBraille(cell(col, row))) << "inside the PICK box at " << col << "," << row;
    }
    ASSERT_EQ(boxRows.size(), 11u);
    // The row numbers are collected in rising order, so 11 rows that span a distance of 10 can
    // have no gap.
    EXPECT_EQ(boxRows.back() - boxRows.front(), 10) << "the PICK box's lines are not together";
  }
}

TEST(ProgramMain, RearBoxEscRedrawsNothing) {
  TempDir dir;
  auto file = DefaultFile();
  file[119] = 1;            // A vented,
  // Offset 184 is the rear vent diameter in cm.
  PutReal(file, 184, 0.5);  // with a vent too narrow for its tuning
  WriteBytes(dir.Path() / "selvaran.ses", file);
  auto warning = [](const platform::Screen& s) {
    return testing_support::ScreenSpan(s, 33, 20, 20) == "Vent length is <= 0!";
  };
  DirectSession run(dir.Path());
  run.Then([&](const platform::Screen& s) { EXPECT_TRUE(warning(s)); });
  run.Type("z");  // the start-up redisplay warned; the key removes it
  // Esc closes the rear box window without a change, so the vent line is not redrawn and the
  // warning must not come back.
  run.Type("b").Push(k::Esc);
  run.Then([&](const platform::Screen& s) { EXPECT_FALSE(warning(s)); });
  // A changed value redraws the rear vent line, which warns again.
  run.Type("b").Push(k::Right).Type("3").Push(k::Enter).Push(k::Enter);
  run.Then([&](const platform::Screen& s) { EXPECT_TRUE(warning(s)); });
  run.Type("z");
  EXPECT_FALSE(run.Go());
  // The field opens as "  20.01" with the cursor on the 2, and the typed 3 replaces that digit:
  // 30.01. The first Enter takes the field and the second closes the window.
  EXPECT_DOUBLE_EQ(run.Program().Current().VB, 30.01);
  run.Keys().Finish(run.Screen());
}

TEST(ProgramMain, HelpWindowsOpenAtTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<platform::Key> keys;
    // The lower right corner; the upper left one is the same for every topic, (13,15). For Quit,
    // (38,17) gives 26 columns by 3 rows, so one line of text.
    int x2, y2;
    std::string firstLine;
  };
  const Case cases[] = {
      {"main menu Quit", {k::Left, k::F1}, 38, 17, "To quit the program.  "},
      {"main menu rLoss",
       {k::Right, k::Right, k::F1},
       60,
       19,
       "Data window for the three rear box acoustic "},
      {"front type Mvent",
       {k::Char('f'), k::Down, k::Down, k::F1},
       54,
       18,
       "Front vent modeled as a simple lumped "},
      {"misC Tmp&pr",
       {k::Char('c'), k::Down, k::Down, k::F1},
       64,
       20,
       "Temperature and barometric pressure data window."},
      {"passive Both",
       {k::Char('v'), k::Down, k::Down, k::Down, k::F1},
       63,
       19,
       "Bandpass passive filter.  Inductor value in    "},
      {"rear box vented VD",
       {k::Char('r'), k::Char('v'), k::Char('b'), k::Down, k::Down, k::F1},
       51,
       19,
       "Vent diameter in cm.  If you use a "},
      {"front box fBF",
       {k::Char('x'), k::Down, k::Down, k::F1},
       63,
       20,
       "The front-vent/front-volume resonant frequency."},
      {"closed QAS",
       {k::Char('r'), k::Char('c'), k::Char('l'), k::F1},
       63,
       19,
       "Losses due to enclosure filling.  Typical range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    DirectSession run(dir.Path());
    for (platform::Key key : c.keys) run.Push(key);
    EXPECT_FALSE(run.Go());
    EXPECT_EQ(run.Span(13, 15, 1), "┌");
    EXPECT_EQ(run.Span(c.x2, c.y2, 1), "┘");
    // The expected lines keep their trailing blanks and fill the text area from column 15 to x2 -
    // 2, so the wrapping and the padding are checked too. For Quit, 22 characters end at column
    // 36.
    EXPECT_EQ(run.Span(15, 16, static_cast<int>(c.firstLine.size())), c.firstLine);
  }
  // The Show menu has no topics: the default message at (40,9).
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("s").Push(k::F1);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(40, 9, 1), "┌");
  EXPECT_EQ(run.Span(42, 10, 31), "No help available on this item.");
}

TEST(ProgramMain, InformationPagesCycleUntilEsc) {
  // Eight pages, with the first heading repeated at index 8, so that eight presses prove the step
  // from the last page back to the first.
  const char* headings[] = {
      "Bandpass Systems", "Menu Item Selection", "Field Entry in a Data Window",
      "MKS System",       "Front Box",           "Active Equalizers",
      "Graphs",           "Passive Equalizer",   "Bandpass Systems"};
  for (int presses = 0; presses <= 8; ++presses) {
    SCOPED_TRACE(presses);
    TempDir dir;
    DirectSession run(dir.Path());
    run.Type("ci");
    // A letter and Down take turns, since either must turn the page: three presses are x, Down, x
    // and lead to "MKS System".
    for (int i = 0; i < presses; ++i) run.Push(i % 2 ? k::Down : k::Char('x'));
    EXPECT_FALSE(run.Go());
    EXPECT_NE(run.Line(2).find(headings[presses]), std::string::npos) << run.Line(2);
  }
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("cix").Push(k::Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Line(2).find("Menu Item Selection"), std::string::npos);
  // Item 14 is the one "c" opened; Esc goes from the page back to the main menu, not out of the
  // program.
  EXPECT_EQ(run.Program().MainMenu().current, 14);
}

TEST(ProgramMain, MiscMenuShowsItsItemsWhole) {
  TempDir dir;
  DirectSession run(dir.Path());
  run.Type("c").Then([&] {
    EXPECT_EQ(run.Span(67, 16, 8), "┌──────┐");
    EXPECT_EQ(run.Span(68, 17, 6), "Pr scr");
    EXPECT_EQ(run.Span(68, 18, 6), "Info  ");
    EXPECT_EQ(run.Span(68, 19, 6), "Tmp&pr");
    EXPECT_EQ(run.Span(67, 20, 8), "└──────┘");
  });
  run.Push(k::Esc);
  EXPECT_FALSE(run.Go());
  EXPECT_EQ(run.Span(67, 16, 1), " ");  // hidden again
}

TEST(ProgramMain, AirConditionsChangeTheDerivedValuesOfTheDisplayedSystem) {
  TempDir dir;
  DirectSession run(dir.Path());
  // T = 0 °C: c = 331.4 m/s.
  run.Type("ct").Then(
      [&](const platform::Screen&) { EXPECT_EQ(run.Span(65, 16, 12), "T =  21.0 °C"); });
  // Typing passes over the decimal point: "  00" written over " 21.0" gives "  0.0". The first
  // Enter takes the field and the second closes the window.
  run.Push(k::Right).Push(k::Home).Type("  00").Push(k::Enter).Push(k::Enter);
  EXPECT_FALSE(run.Go());
  EXPECT_DOUBLE_EQ(run.Program().Air().SoundSpeed, 331.4);
  const auto d = core::ComputeDriverDerived(run.Program().Current().driver, run.Program().Air());
  // Exact equality is right here, because the same function is given the same driver and the same
  // air.
  EXPECT_EQ(run.Program().Current().CMS, d.CMS);
  EXPECT_EQ(run.Span(61, 15, 4), "Show");  // the air window is hidden again
}

TEST(ProgramMain, PrintScreenWritesTheScreenRows) {
  TempDir dir;
  platform::MachineConfig config;
  // Sends the printer output to a file, which the test can read back.
  config.printerPath = (dir.Path() / "printer.txt").string();
  DirectSession run(dir.Path(), config);
  run.Type("cp");
  EXPECT_FALSE(run.Go());
  const auto bytes = ReadBytes(dir.Path() / "printer.txt");
  const std::string text(bytes.begin(), bytes.end());
  // rfind with position 0 can match only at the start, so no blank line or control code may come
  // before the first row.
  EXPECT_EQ(text.rfind("BANDPASS VORTAMEN v. 1.0, 1991", 0), 0u);
  size_t rows = 0;
  // Each row ends with line feed and then carriage return, in that order. Searching on from at + 2
  // counts every pair once.
  for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 2))
    ++rows;
  EXPECT_EQ(rows, 25u);
}

}  // namespace
}  // namespace selvaran_test
