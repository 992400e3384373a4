// The crossover program driven key by key on the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/pellanor/program_harness.h"

namespace pellanor_test {
namespace {

using pellanor::kObserve;
using pellanor::kReverse;
using platform::keys::Left;
using platform::keys::Right;

// Screen places (0-based) of what the tests read.
std::string Ways(const Session& s) {
  // Span takes a column, a row and a length in screen cells. Box-drawing signs fill one cell each
  // but several bytes, so lengths here follow the picture on the screen and not the size of the
  // string.
  return s.Span(1, 3, 4);
}
std::string PolarityItem(const Session& s) {
  // An item that cannot be chosen at the moment is blanked on the screen, so eight blanks here
  // mean that polarity is locked.
  return s.Span(57, 3, 8);
}
std::string PeakItem(const Session& s) {
  return s.Span(25, 8, 4);
}
std::string BptypeItem(const Session& s) {
  return s.Span(58, 8, 6);
}
std::string PolarityMarks(const Session& s) {
  // Joins the rows of both choices, so one comparison shows which of them carries the mark: "
  // Observe|»Reverse" means Reverse is in force.
  return s.Span(57, 5, 8) + "|" + s.Span(57, 6, 8);
}
// The mark cell and digit of the four Order items.
std::string OrderColumn(const Session& s) {
  // Two cells from each of rows 5 to 8 give eight cells in all. With second order chosen and all
  // four on offer the result is " 1»2 3 4"; an order not on offer leaves two blanks in its place.
  return s.Span(21, 5, 2) + s.Span(21, 6, 2) + s.Span(21, 7, 2) + s.Span(21, 8, 2);
}
std::string LowpassValue(const Session& s, int line) {
  return s.Span(2, 16 + line, 19);
}
std::string HighpassValue(const Session& s, int line) {
  return s.Span(59, 16 + line, 19);
}
std::string BandpassLine(const Session& s, int line) {
  return s.Span(23, 16 + line, 34);
}
std::string BandpassTitle(const Session& s) {
  // One cell wider on either side than BandpassLine, so that the corners of the frame are compared
  // along with the title set into it.
  return s.Span(22, 16, 36);
}
// Leading blanks stay, so centred headings are compared together with their indentation. The test
// for an empty string must come before back(), which is undefined on one; a text of blanks alone
// ends up empty.
std::string Trim(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
// The three drawing lines of a schematic area, trailing blanks removed.
std::string Schematic(const Session& s, int col, int len) {
  // Each row is trimmed before the line ends are added, so an area without a drawing gives exactly
  // two line ends and nothing else.
  return Trim(s.Span(col, 13, len)) + "\n" + Trim(s.Span(col, 14, len)) + "\n" +
         Trim(s.Span(col, 15, len));
}
// A table entry's value column read back as a number.
double TableValue(const Session& s, int entry, int row) {
  // Entries start at columns 0, 28 and 56, and the value begins 11 cells into its entry: entry 1
  // is read from columns 39 to 47. stod skips the leading blanks but throws on a field that is
  // wholly blank, so call this just for entries that are filled.
  return std::stod(s.Span(entry * 28 + 11, row, 9));
}
std::string Text(const Session& s) {
  return testing_support::ScreenText(s.Screen());
}

// Checks given to Then are queued between the keys and take place during Run, so nothing is tested
// without the call to Run. The component values follow from 8 ohms at 2000 Hz: L1 = 8 / (2π ·
// 2000) = 0.6366 mH and C1 = 1 / (2π · 2000 · 8) = 9.9472 µF.
TEST(Program, StartScreen) {
  Session s;
  s.Then([&] {
     EXPECT_EQ(Trim(s.Span(11, 7, 58)), "                    PELLANOR");
     EXPECT_EQ(Trim(s.Span(11, 9, 58)), "         A Program to Compute Component Values for");
     EXPECT_EQ(Trim(s.Span(11, 11, 58)), "           Standard All-Pole Crossover Networks");
   })
      .Type(" ")
      .Then([&] {
        EXPECT_SCREEN_GOLDEN(s.Screen(), "pellanor_start");
        EXPECT_EQ(s.Line(0).substr(0, 29), "PELLANOR DESIGN  v. 3.1, 1990");
        EXPECT_EQ(LowpassValue(s, 1), " L1 =    0.6366 mH ");
        EXPECT_EQ(HighpassValue(s, 1), " C1 =    9.9472 µF ");
        EXPECT_EQ(BandpassTitle(s), "┌──────────────────────────────────┐");
        for (int line = 1; line <= 5; ++line) EXPECT_EQ(Trim(BandpassLine(s, line)), "");
        EXPECT_EQ(PeakItem(s), "    ");
        EXPECT_EQ(BptypeItem(s), "      ");
        EXPECT_EQ(s.Span(25, 5, 17), "│fX =  2000.0 Hz│");
        EXPECT_EQ(s.Span(43, 5, 12), "Rw =  8.00 Ω");
        EXPECT_EQ(s.Span(43, 6, 12), "Rt =  8.00 Ω");
      });
  s.Run();
  // Run returns once the queued keys are used up, even though the program has not been told to
  // quit.
  EXPECT_FALSE(s.Ended());
}

TEST(Program, ThreeWayDefaultsAndWindowsGrow) {
  Session s;
  s.Type(" w3")
      .Then([&] {
        EXPECT_EQ(s.Current().Ways, pellanor::kThreeWay);
        EXPECT_EQ(BptypeItem(s), "Bptype");
        EXPECT_EQ(BandpassTitle(s), "┌─────Transformation Bandpass──────┐");
        EXPECT_EQ(s.Span(26, 5, 15), "fL =   200.0 Hz");
        EXPECT_EQ(s.Span(26, 6, 15), "fH =  2000.0 Hz");
        EXPECT_EQ(s.Span(25, 7, 17), "└───────────────┘");
        EXPECT_EQ(s.Span(43, 6, 12), "Rm =  8.00 Ω");
        EXPECT_EQ(s.Span(43, 7, 12), "Rt =  8.00 Ω");
        EXPECT_EQ(BandpassLine(s, 1), "L1 =  0.7074 mH   C1 =  89.5247 µF");
        EXPECT_EQ(BandpassLine(s, 5), "Ra = 1.78 Ω     Gain cut:  1.74 dB");
      })
      .Type("bt")  // a type without Ra shows the gain error
      .Then([&] { EXPECT_EQ(BandpassLine(s, 5), "       Gain error:  1.74 dB       "); })
      .Type("bc")
      .Then([&] { EXPECT_EQ(BandpassTitle(s), "┌─────────Cascade Bandpass─────────┐"); })
      .Type("bro3")  // E < 1: no Ra, and the shortfall shown as an error
      .Then([&] { EXPECT_EQ(BandpassLine(s, 5), "Ra = 0.00 Ω   Gain error: -0.31 dB"); })
      .Type("w2")  // the band-pass window is emptied and untitled
      .Then([&] {
        EXPECT_EQ(BandpassTitle(s), "┌──────────────────────────────────┐");
        EXPECT_EQ(Trim(BandpassLine(s, 1)), "");
        EXPECT_EQ(BptypeItem(s), "      ");
        EXPECT_EQ(s.Span(25, 6, 17), "└───────────────┘");
      });
  s.Run();
}

// Each number of ways keeps its own frequencies, while order, polarity and loads carry over when
// Ways changes. The test alters both kinds of value in both designs, since a default value could
// not show whether it was shared or remembered.
TEST(Program, RememberedDesignsShareOrderPolarityAndLoadsOnly) {
  Session s;
  // Two-way: fX 1000 Hz. Three-way: third order, Reverse, Rw 4 ohms.
  s.Type(" x1000\r")
      .Then([&] { ASSERT_EQ(s.Current().fX, 1000.0); })
      .Type("w3o3pr")
      .Type("l")
      .Push(Right)
      .Type("4\r\r")
      .Then([&] { ASSERT_EQ(s.Current().Rw, 4.0); })
      .Type("w2")
      .Then([&] {
        EXPECT_EQ(s.Current().Ways, pellanor::kTwoWay);
        // Order is stored from zero, so 2 is the third order chosen with "o3".
        EXPECT_EQ(s.Current().Order, 2);
        EXPECT_EQ(s.Current().Polarity, kReverse);
        EXPECT_EQ(s.Current().Rw, 4.0);
        EXPECT_EQ(s.Current().fX, 1000.0);
        EXPECT_EQ(s.Span(26, 5, 15), "fX =  1000.0 Hz");
        EXPECT_EQ(PolarityMarks(s), " Observe|»Reverse");
      })
      .Type("w3")  // the three-way frequencies are its own
      .Then([&] {
        EXPECT_EQ(s.Current().fL, 200.0);
        EXPECT_EQ(s.Current().fH, 2000.0);
        EXPECT_EQ(s.Program().Saved2().fX, 1000.0);
      });
  s.Run();
}

// Starting from orders 1 and 3 shows that either one is moved to the second order, stored as 1.
// Going back to All-pass frees Ways and the odd orders but does not restore the earlier order.
// Polarity stays locked even then, because the second order itself dictates it.
TEST(Program, CompromiseForcesEvenOrderAndLocksWaysAndPolarity) {
  for (const char* order : {"o1", "o3"}) {
    Session s;
    s.Type(" ")
        .Type(order)
        .Type("tc")
        .Then([&] {
          EXPECT_EQ(s.Current().FilterType, pellanor::kCompromise);
          EXPECT_EQ(s.Current().Order, 1) << order;
          EXPECT_EQ(s.Current().Polarity, kReverse);
          EXPECT_EQ(PolarityMarks(s), " Observe|»Reverse");
          EXPECT_EQ(OrderColumn(s), "  »2   4") << "orders 1 and 3 are offered no more";
          EXPECT_EQ(Ways(s), "    ");
          EXPECT_EQ(PolarityItem(s), "        ");
          EXPECT_EQ(PeakItem(s), "peaK");
          EXPECT_EQ(s.Span(37, 8, 3), " dB");
          EXPECT_EQ(LowpassValue(s, 1), " L1 =    1.0707 mH ");
        })
        .Type("ta")  // the peak window goes, Ways returns, the order stays
        .Then([&] {
          EXPECT_EQ(Ways(s), "Ways");
          EXPECT_EQ(PeakItem(s), "    ");
          EXPECT_EQ(s.Span(31, 8, 2), "  ");
          EXPECT_EQ(s.Current().Order, 1);
          EXPECT_EQ(PolarityItem(s), "        ");
          EXPECT_EQ(OrderColumn(s), " 1»2 3 4");
        });
    s.Run();
  }
}

// The default peak 1.50515 dB is shown to four decimals as 1.5052.
TEST(Program, PeakWindowShowsTheDefaultRounded) {
  // The rounding concerns the display alone; PeakLimits checks that the stored value keeps its
  // fifth decimal.
  Session s;
  s.Type(" tc").Then([&] { EXPECT_EQ(s.Span(31, 8, 9), "1.5052 dB"); });
  s.Run();
}

// Second order forces Reverse and fourth order forces Observe, with the Polarity item blanked in
// both cases. Odd orders leave the choice open and keep whatever polarity was in force, whether
// chosen or forced.
TEST(Program, EvenOrdersForcePolarityInBothDesigns) {
  struct Row {
    const char* keys;
    uint8_t polarity;
    // Whether the item can be chosen, which the test reads from its label being shown or blanked.
    bool polarityLegal;
  };
  // The longer key strings change the order after a polarity was picked: "o3pro4" loses the chosen
  // Reverse to the fourth order, while "w3o1pro2o1" returns to first order with Reverse still set
  // and open to choice again.
  const Row rows[] = {
      {"o2", kReverse, false},        {"o4", kObserve, false},   {"o3pr", kReverse, true},
      {"o3pro4", kObserve, false},    {"w3o2", kReverse, false}, {"w3o4", kObserve, false},
      {"w3o1pro2o1", kReverse, true},
  };
  for (const Row& r : rows) {
    Session s;
    s.Type(" ").Type(r.keys).Then([&] {
      EXPECT_EQ(s.Current().Polarity, r.polarity) << r.keys;
      EXPECT_EQ(PolarityItem(s), r.polarityLegal ? "Polarity" : "        ") << r.keys;
      EXPECT_EQ(PolarityMarks(s),
                r.polarity == kReverse ? " Observe|»Reverse" : "»Observe| Reverse")
          << r.keys;
    });
    s.Run();
  }
}

// The message box covers part of the main menu's frame, so the second check reads cells under it
// to prove that the screen was restored and not just blanked.
TEST(Program, F1ShowsTheSharedNoHelpMessage) {
  Session s;
  s.Type(" ")
      .Push(platform::keys::F1)
      .Then([&] { EXPECT_EQ(s.Span(42, 10, 31), "No help available on this item."); })
      .Type(" ")
      .Then([&] {
        EXPECT_EQ(Text(s).find("No help available"), std::string::npos);
        EXPECT_EQ(s.Span(40, 10, 3), "═══");  // the main menu's frame again
      });
  s.Run();
}

// Either way out must leave all 25 rows blank, so no part of the menus remains after the program
// has ended.
TEST(Program, EscAndQuitEndTheProgramAlike) {
  for (const char* keys : {" \x1b", " q"}) {
    Session s;
    s.Type(keys);
    s.Run();
    EXPECT_TRUE(s.Ended()) << keys;
    for (int row = 0; row < 25; ++row) EXPECT_EQ(Trim(s.Line(row)), "") << keys << row;
  }
}

// Both limits are themselves refused: a crossover point must lie above 20 Hz and below 20000 Hz.
// With one decimal in the field, 20.1 and 19999.9 are the nearest values that pass.
TEST(Program, CrossoverPointLimits) {
  struct Row {
    const char* name;
    bool left;          // start typing at the first position
    const char* typed;  // digits and blanks, the point skipped
    double accepted;    // 0: refused
  };
  // Typing starts on the second of the five places before the point, over the 2 of 2000.0. "  201"
  // therefore blanks two places, writes 20, steps over the point and writes 1, giving 20.1. Values
  // with five digits before the point need Left first to reach the leading place.
  const Row rows[] = {
      {"20.0", false, "  200", 0},
      {"20.1", false, "  201", 20.1},
      {"19999.9", true, "199999", 19999.9},
      {"20000.0", true, "200000", 0},
  };
  for (const Row& r : rows) {
    Session s;
    s.Type(" x");
    if (r.left) s.Push(Left);
    s.Type(r.typed).Type("\r");
    // Zero can stand for a refusal because it lies outside the accepted range itself.
    if (r.accepted != 0) {
      s.Then([&] { EXPECT_EQ(s.Current().fX, r.accepted) << r.name; });
    } else {
      // Refused silently: the editor runs again on the old value.
      s.Then([&] {
         EXPECT_EQ(s.Current().fX, 2000.0) << r.name;
         EXPECT_EQ(s.Span(26, 5, 15), "fX =  2000.0 Hz") << r.name;
       })
          .Type("\x1b")
          .Then([&] {
            EXPECT_EQ(s.Current().fX, 2000.0) << r.name;
            EXPECT_EQ(LowpassValue(s, 1), " L1 =    0.6366 mH ");
          });
    }
    s.Run();
  }
}

// The two frequencies are checked as a pair: 2000 Hz would do for fL alone but not when fH is the
// same, and the refusal puts the old fL back. Since the editor then runs again, the next Enter
// goes to the editor and not to the menu.
TEST(Program, ThreeWayPointsAreJudgedTogether) {
  Session s;
  s.Type(" w3x")
      .Push(Right)
      .Push(Left)
      .Type("2000\r\r")  // fL = fH = 2000 Hz
      .Then([&] {
        EXPECT_EQ(s.Current().fL, 200.0);
        EXPECT_EQ(s.Span(26, 5, 15), "fL =   200.0 Hz");
        EXPECT_EQ(s.Span(26, 6, 15), "fH =  2000.0 Hz");
      })
      .Type("\r")  // Enter without a change
      .Then([&] {
        EXPECT_EQ(s.Current().fL, 200.0);
        EXPECT_EQ(s.Current().fH, 2000.0);
      })
      .Type("x")
      .Push(Right)
      .Push(Left)
      .Type("1000\r\r")  // valid for a first-order design
      .Then([&] { EXPECT_EQ(s.Current().fL, 1000.0); });
  s.Run();
}

// A spacing the three-way All-pass alignment cannot be built for is refused
// like a value out of range; other types take it.
TEST(Program, UnbuildableAllPassPointsRefused) {
  // Here k is fH / fL, so 2000 / 1000 = 2. The limit can be passed in two ways, by editing the
  // frequencies under All-pass, which is refused, or by changing to All-pass with the frequencies
  // already set, which is accepted and shows a notice in place of values.
  Session s;
  // Queues the same edit each time it is called, so its place among the other calls on the session
  // decides when the keys are typed.
  const auto fL1000 = [&] { s.Type("x").Push(Right).Push(Left).Type("1000\r\r"); };
  s.Type(" w3o2");
  fL1000();
  s.Then([&] {
     EXPECT_EQ(s.Current().fL, 200.0) << "k = 2 has no second-order All-pass alignment";
     // After the refusal the editor is open again, which is why the next keys begin with Esc
     // before the filter type is changed. In such strings a hex escape takes in every hex digit
     // that follows; "\x1btb" works because t is not one.
     EXPECT_EQ(s.Span(26, 5, 15), "fL =   200.0 Hz");
   }).Type("\x1btb");
  fL1000();
  s.Then([&] {
     EXPECT_EQ(s.Current().fL, 1000.0) << "Butterworth is fine at k = 2";
     EXPECT_EQ(BandpassLine(s, 1).substr(0, 4), "L1 =");
   })
      .Type("ta")  // back to All-pass at k = 2: a notice instead of values
      .Then([&] {
        EXPECT_EQ(Trim(LowpassValue(s, 1)), "");
        EXPECT_EQ(Trim(BandpassLine(s, 2)), "  This alignment cannot be built");
        EXPECT_EQ(Trim(HighpassValue(s, 1)), "");
      })
      .Type("r")
      .Then([&] {
        EXPECT_NE(Text(s).find("this design cannot be built"), std::string::npos);
        // The session has a graphics adapter, so staying in text mode shows that the design was
        // turned down before any plot was begun.
        EXPECT_FALSE(s.Machine().InGraphicsMode());
      });
  s.Run();
}

// A load of zero is refused and 0.01 ohm, the smallest step of the field, is accepted. At 2000 Hz
// that gives L1 = 0.01 / (2π · 2000) = 0.0008 mH after rounding. The second entry needs no new
// "l", because the refusal leaves the editor open.
TEST(Program, LoadLimits) {
  Session s;
  s.Type(" l")
      .Push(Right)
      .Type("000\r\r")  // Rw 0.00
      .Then([&] {
        EXPECT_EQ(s.Current().Rw, 8.0);
        EXPECT_EQ(s.Span(43, 5, 12), "Rw =  8.00 Ω");
      })
      .Push(Right)
      .Type("001\r\r")  // Rw 0.01
      .Then([&] {
        EXPECT_EQ(s.Current().Rw, 0.01);
        EXPECT_EQ(s.Span(43, 5, 12), "Rw =  0.01 Ω");
        EXPECT_EQ(LowpassValue(s, 1), " L1 =    0.0008 mH ");
      });
  s.Run();
}

// Zero and 3.0103 dB are both allowed, unlike the ends of the frequency range. A refused value
// leaves the stored 1.50515, not the 1.5052 that the window shows.
TEST(Program, PeakLimits) {
  struct Row {
    const char* typed;
    double accepted;  // negative: refused
  };
  // The point is skipped while typing, so "30103" is read as 3.0103, and one more in the last
  // place is already too much.
  for (const Row& r : {Row{"00000", 0.0}, Row{"30103", 3.0103}, Row{"30104", -1}}) {
    Session s;
    s.Type(" o2tck").Type(r.typed).Type("\r").Then(
        [&] { EXPECT_EQ(s.Current().Peak, r.accepted < 0 ? 1.50515 : r.accepted) << r.typed; });
    s.Run();
  }
}

// The signs at the right edge show the polarity. Reverse turns the tweeter round in a two-way
// design but the midrange in a three-way one: with "w3o3pr" the band-pass drawing has the minus on
// top and the high-pass drawing keeps its plus there.
TEST(Program, Schematics) {
  struct Row {
    const char* keys;
    int col, len;
    const char* drawing;
  };
  // Column 1 is the low-pass area, 22 the band-pass and 58 the high-pass. Leading blanks count, so
  // a drawing shifted by one cell fails; the type chosen with "bt" has no Ra and its drawing moves
  // accordingly.
  const Row rows[] = {
      {"", 1, 21, "       ─L1─┐+\n           Rw\n       ────┘-"},
      {"", 58, 21, "       ─C1─┐+\n           Rt\n       ────┘-"},
      {"", 22, 36, "\n\n"},
      {"o2", 58, 21, "      ─C1┬──┐-\n         L1 Rt\n      ───┴──┘+"},
      {"w3o3pr", 22, 36,
       "        ─L1─C1┬──┬─L3─C3─Ra┐-\n              L2 C2        Rm\n"
       "        ──────┴──┴─────────┘+"},
      {"w3o3pr", 58, 21, "     ─C1┬─C2─┐+\n        L1   Rt\n     ───┴────┘-"},
      {"w3o3prbt", 22, 36,
       "         ─L1─C1┬──┬─L3─C3──┐-\n               L2 C2       Rm\n"
       "         ──────┴──┴────────┘+"},
      {"w3o4bd", 22, 36,
       "       ─C1─┬─C2┬─L3┬─L4┬─Ra─┐+\n           L1  L2  C3  C4   Rm\n"
       "       ────┴───┴───┴───┴────┘-"},
  };
  for (const Row& r : rows) {
    Session s;
    s.Type(" ").Type(r.keys).Then(
        [&] { EXPECT_EQ(Schematic(s, r.col, r.len), r.drawing) << r.keys; });
    s.Run();
  }
}

// An adapter without graphics gets tables in place of plots. The 65 frequencies run down three
// columns of 22 rows, which leaves the last column one short: 22 + 22 + 21. The high-pass level at
// 20 Hz follows from 20 / 2000 = 0.01, or about -40 dB for first order.
TEST(Program, ResponseTableWithoutGraphics) {
  Session s(platform::AdapterKind::MDA);
  s.Type(" rm")
      .Then([&] {
        EXPECT_EQ(Trim(s.Line(0)), "                         Combined Magnitude Response");
        EXPECT_EQ(Trim(s.Line(1)),
                  "     Hz        dB                Hz        dB                Hz        dB");
        // Points 0, 22 and 44 on the first row, 21 and 43 alone on the last.
        EXPECT_EQ(s.Span(0, 3, 7), "     20");
        EXPECT_EQ(s.Span(28, 3, 7), "    215");
        EXPECT_EQ(s.Span(56, 3, 7), "   2310");
        EXPECT_EQ(s.Span(0, 24, 7), "    193");
        EXPECT_EQ(s.Span(28, 24, 7), "   2073");
        EXPECT_EQ(Trim(s.Span(56, 24, 24)), "");
        // The last row has two entries, and asking TableValue for the blank third one would throw.
        for (int row = 3; row < 25; ++row)
          for (int entry = 0; entry < (row < 24 ? 3 : 2); ++entry)
            EXPECT_NEAR(TableValue(s, entry, row), 0.0, 1e-4) << row << " " << entry;
      })
      .Type(" i")  // any key back to the menu; 8 ohms throughout
      .Then([&] {
        EXPECT_EQ(Trim(s.Line(0)), "                               Input Impedance");
        EXPECT_EQ(s.Span(0, 1, 20), "     Hz        Ω    ");
        EXPECT_EQ(Trim(s.Line(13)),
                  "     59       8.0000            632       8.0000           6796       8.0000");
      })
      .Type(" h")
      .Then([&] {
        EXPECT_EQ(Trim(s.Line(0)), "                            HP Mgnitude Response");
        EXPECT_EQ(s.Span(0, 3, 20), "     20     -40.0004");
      })
      .Type(" \x1b")  // Esc leaves the Response menu for the main menu
      .Then([&] { EXPECT_EQ(s.Span(66, 4, 13), std::string(13, ' ')); })
      .Type("q");
  s.Run();
  EXPECT_TRUE(s.Ended());
}

// In two-way the key for the band response does nothing, so Esc is still needed to leave the menu.
// In three-way, L1, C1 and Ra in series with the 8 ohm midrange come to about 31.5 ohms at 59 Hz,
// and 20 log(8 / 31.5) gives the -11.90 dB shown.
TEST(Program, ResponseTableBandItemsInThreeWay) {
  Session s(platform::AdapterKind::MDA);
  s.Type(" rb")  // disabled in two-way: the menu stays
      .Then([&] { EXPECT_EQ(s.Span(66, 11, 13), "│           │"); })
      .Type("\x1bw3rb")
      .Then([&] {
        EXPECT_EQ(Trim(s.Line(0)), "                            BP Magnitude Response");
        EXPECT_EQ(s.Span(0, 13, 20), "     59     -11.9046");
      });
  s.Run();
}

TEST(Program, InformationPagesCycleAndEscCloses) {
  const char* headings[] = {"General Comments", "Menu Item Selection",
                            "Field Entry in a Data Window", "Units", "Graphs"};
  Session s;
  s.Type(" i");
  // Six rounds over five pages, so that the last one shows the first page again. Enter is used
  // once in place of the space bar to show that both turn the page.
  for (int page = 0; page < 6; ++page) {
    // The page number is captured by value because the check runs later, in Run, when the loop
    // variable no longer exists.
    s.Then([&, page] {
       EXPECT_NE(s.Span(9, 2, 62).find(headings[page % 5]), std::string::npos) << page;
     }).Type(page == 1 ? "\r" : " ");
  }
  s.Type("\x1b").Then([&] {
    EXPECT_EQ(s.Span(8, 1, 10), "          ");
    EXPECT_EQ(LowpassValue(s, 1), " L1 =    0.6366 mH ");
  });
  s.Run();
  EXPECT_FALSE(s.Ended());
}

// Graphics text of one text row, cells without text as blanks.
std::string GraphicsRow(const Session& s, int row) {
  const platform::Framebuffer& fb = s.Machine().Graphics();
  std::string out;
  for (int col = 0; col < fb.TextCols(); ++col) {
    // A cell that never had text holds 0 and is turned into a blank, which keeps the columns in
    // line and lets Trim work on the row.
    const uint8_t ch = fb.TextAt(col, row).ch;
    out += platform::Cp437ToUtf8(ch == 0 ? uint8_t{' '} : ch);
  }
  return out;
}

// The box has the same size in both designs, with the band entries left blank in two-way. Of the
// closing keys, the blank leaves the graph for the box and q leaves the box for the main screen in
// text mode.
TEST(Program, PlotsPickedFromThePickBox) {
  for (const char* ways : {"", "w3"}) {
    const bool three = *ways != 0;
    Session s;
    s.Type(" ")
        .Type(ways)
        .Type("r")
        .Then([&] {
          ASSERT_TRUE(s.Machine().InGraphicsMode());
          EXPECT_EQ(Trim(GraphicsRow(s, 2)), "╔═>PICK<═╗");
          EXPECT_EQ(Trim(GraphicsRow(s, 3)), "║  Mag   ║");
          EXPECT_EQ(Trim(GraphicsRow(s, 9)), three ? "║Band mag║" : "║        ║");
          EXPECT_EQ(Trim(GraphicsRow(s, 10)), three ? "║bnd phaS║" : "║        ║");
          EXPECT_EQ(Trim(GraphicsRow(s, 14)), "╚════════╝");
        })
        .Type("xs")  // x is no PICK key; S plots the band phase in either design
        .Then([&] {
          std::string all;
          for (int row = 0; row < s.Machine().Graphics().TextRows(); ++row)
            all += GraphicsRow(s, row);
          EXPECT_NE(all.find("Bandpass Phase Response"), std::string::npos);
          EXPECT_EQ(all.find("PICK"), std::string::npos);
        })
        .Type(" q")
        .Then([&] {
          EXPECT_FALSE(s.Machine().InGraphicsMode());
          EXPECT_EQ(LowpassValue(s, 1).substr(0, 5), " L1 =");
        });
    s.Run();
  }
}

// After a graph and a key the PICK box stands alone on a cleared screen:
// nothing of the graph stays behind it.
TEST(Program, PickBoxComesBackAlone) {
  Session s;
  s.Type(" rm").Then([&] {
    std::string all;
    for (int row = 0; row < s.Machine().Graphics().TextRows(); ++row) all += GraphicsRow(s, row);
    EXPECT_NE(all.find("Combined Magnitude Response"), std::string::npos);
  });
  s.Type(" ").Then([&] {
    std::string all;
    for (int row = 0; row < s.Machine().Graphics().TextRows(); ++row) all += GraphicsRow(s, row);
    EXPECT_EQ(all.find("Combined Magnitude Response"), std::string::npos);
    EXPECT_EQ(Trim(GraphicsRow(s, 2)), "╔═>PICK<═╗");
    // No pixel of the graph is left right of the box (pixel columns 80 on).
    const platform::Framebuffer& fb = s.Machine().Graphics();
    int lit = 0;
    for (int y = 0; y < fb.height; ++y)
      for (int x = 80; x < fb.width; ++x) lit += fb.At(x, y) != 0;
    EXPECT_EQ(lit, 0);
  });
  s.Type("q");
  s.Run();
}

}  // namespace
}  // namespace pellanor_test
