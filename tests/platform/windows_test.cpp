/*
 * Checks how WindowManager stacks windows and composes them into one Screen. The tests open
 * windows, write through the current one and read cells back from Compose. Writes use window
 * coordinates, which count from 1 inside the frame, while screen cells count from 0: in a framed
 * window at (x1, y1), column c and row r land on screen cell (x1 + c, y1 + r). A newly opened
 * window becomes the current one, so writes straight after Open need no SetCurrent.
 */
#include "platform/windows.h"

#include <gtest/gtest.h>

#include "tests/support/screen_dump.h"

using platform::Cell;
using platform::MakeAttr;
using platform::Screen;
using platform::TitlePlace;
using platform::WindowManager;
using platform::WindowTemplate;
using testing_support::ScreenSpan;

namespace {

// Corners are screen cells and both belong to the window, so the inside is two columns and two
// rows smaller. They must not be negative, as the cast would turn -1 into 65535. The frame is
// colour 14 on the window's own background, which lets tests tell frame cells from text cells by
// attribute.
WindowTemplate Framed(int x1, int y1, int x2, int y2, uint8_t fg = 7, uint8_t bg = 1) {
  WindowTemplate t;
  t.x1 = static_cast<uint16_t>(x1);
  t.y1 = static_cast<uint16_t>(y1);
  t.x2 = static_cast<uint16_t>(x2);
  t.y2 = static_cast<uint16_t>(y2);
  t.fg = fg;
  t.bg = bg;
  t.framed = true;
  t.frameFg = 14;
  t.frameBg = bg;
  return t;
}

}  // namespace

TEST(Windows, FrameTextAndColours) {
  WindowManager wm;
  auto w = wm.Open(Framed(1, 3, 18, 13));
  EXPECT_EQ(wm.Current(), w);
  wm.WriteAt(2, 1, "ID:");
  Screen s = wm.Compose();
  EXPECT_EQ(ScreenSpan(s, 1, 3, 3), "┌──");
  EXPECT_EQ(ScreenSpan(s, 1, 13, 18), "└────────────────┘");
  EXPECT_EQ(ScreenSpan(s, 3, 4, 3), "ID:");
  EXPECT_EQ(s.At(3, 4).attr, MakeAttr(7, 1));
  EXPECT_EQ(s.At(1, 3).attr, MakeAttr(14, 1));
  EXPECT_EQ(s.At(2, 4).attr, MakeAttr(7, 1));  // the inside is cleared in the window colours
  // Writing stops at the right edge of a window that does not wrap.
  wm.WriteAt(15, 2, "abcdef");
  s = wm.Compose();
  // The inside spans screen columns 2 to 17. Column 15 of the window is screen column 16, so only
  // "ab" fits and the frame at 18 must survive.
  EXPECT_EQ(ScreenSpan(s, 16, 5, 3), "ab│");
  EXPECT_EQ(ScreenSpan(s, 18, 5, 1), "│");
}

TEST(Windows, OverlapRaiseHideAndCloseRestoreWhatWasUnder) {
  WindowManager wm;
  auto a = wm.Open(Framed(0, 0, 20, 10));
  wm.WriteAt(5, 5, "under");
  Screen before = wm.Compose();

  auto b = wm.Open(Framed(3, 3, 30, 12, 14, 2));
  wm.WriteAt(1, 2, "over");
  Screen s = wm.Compose();
  EXPECT_EQ(ScreenSpan(s, 4, 5, 4), "over");
  EXPECT_EQ(wm.Top(), b);

  // Writing into a covered window changes nothing visible until it is raised.
  wm.SetCurrent(a);
  // The current window need not be the top one: a takes this text while b still lies over part of
  // it.
  wm.WriteAt(1, 1, "hidden text");
  EXPECT_EQ(ScreenSpan(wm.Compose(), 1, 1, 11), "hidden text");  // (1,1) is not covered by b
  wm.WriteAt(5, 5, "UNDER");
  // In b, "over" starts at screen column 4, so from column 5 its last three letters and two blanks
  // show, and nothing of a.
  EXPECT_EQ(ScreenSpan(wm.Compose(), 5, 5, 5), "ver  ");
  wm.Raise(a);
  EXPECT_EQ(ScreenSpan(wm.Compose(), 5, 5, 5), "UNDER");
  EXPECT_EQ(wm.Top(), a);

  wm.Raise(b);
  wm.Hide(b);
  EXPECT_FALSE(wm.Visible(b));
  EXPECT_EQ(ScreenSpan(wm.Compose(), 5, 5, 5), "UNDER");
  // Raise also brings back a hidden window, not just a covered one.
  wm.Raise(b);
  EXPECT_TRUE(wm.Visible(b));
  wm.Close(b);
  EXPECT_FALSE(wm.IsOpen(b));
  wm.SetCurrent(a);
  wm.WriteAt(5, 5, "under");
  // Eleven blanks wipe "hidden text", so that a holds again what it held when the first picture
  // was taken.
  wm.WriteAt(1, 1, "           ");
  EXPECT_EQ(wm.Compose(), before);
}

TEST(Windows, HiddenWindowShowsWhenRaised) {
  WindowManager wm;
  auto t = Framed(40, 9, 74, 11);
  t.hidden = true;
  auto w = wm.Open(t);
  wm.WriteAt(2, 1, "No help available on this item.");
  // The text went to screen cell (42, 10) of a window still hidden. It must not show yet, but must
  // be kept for the raise.
  EXPECT_EQ(ScreenSpan(wm.Compose(), 42, 10, 3), "   ");
  wm.Raise(w);
  EXPECT_EQ(ScreenSpan(wm.Compose(), 42, 10, 31), "No help available on this item.");
}

TEST(Windows, MoveKeepsTextAndRedrawsFrame) {
  WindowManager wm;
  auto w = wm.Open(Framed(0, 0, 59, 6));
  wm.WriteAt(2, 1, "hello");
  wm.Move(w, 40, 9, 74, 11);
  auto g = wm.GetGeometry(w);
  // Columns 40 to 74 are 35 cells, less two for the frame; rows 9 to 11 leave a single one inside.
  EXPECT_EQ(g.innerCols, 33);
  EXPECT_EQ(g.innerRows, 1);
  Screen s = wm.Compose();
  EXPECT_EQ(ScreenSpan(s, 40, 9, 1), "┌");
  EXPECT_EQ(ScreenSpan(s, 74, 11, 1), "┘");
  EXPECT_EQ(ScreenSpan(s, 42, 10, 5), "hello");
  EXPECT_EQ(ScreenSpan(s, 0, 0, 1), " ");  // the old place is uncovered
}

TEST(Windows, CornersAreLimitedToTheScreen) {
  WindowManager wm;
  auto w = wm.Open(Framed(70, 20, 200, 300));
  auto g = wm.GetGeometry(w);
  EXPECT_EQ(g.x2, 79);
  EXPECT_EQ(g.y2, 24);
  wm.Move(w, 90, 90, 95, 95);
  g = wm.GetGeometry(w);
  // A window moved wholly off the screen must still start on it; the exact corner is left open.
  EXPECT_LE(g.x1, 79);
  EXPECT_LE(g.y1, 24);
  // Both coordinates lie outside the window. The calls that follow have no expectation of their
  // own and only have to run without a fault.
  wm.GotoXY(1000, -5);
  wm.Write("xyz");  // must not write outside the window or the screen
  wm.Compose();
}

TEST(Windows, TitlesOverTheFrameInFrameColours) {
  struct Case {
    TitlePlace place;
    int col, row;
  };
  // Window (0,0)-(29,4): 28 columns between the corners, "abcd" centred at 12.
  const Case cases[] = {{TitlePlace::UpperCentre, 13, 0},
                        {TitlePlace::LowerCentre, 13, 4},
                        {TitlePlace::LowerRight, 25, 4}};
  // A centred title starts at (28 - 4) / 2 = 12 columns past the corner, so at 13. One at the
  // right fills columns 25 to 28 and stops just before the corner at 29.
  for (const auto& c : cases) {
    WindowManager wm;
    auto w = wm.Open(Framed(0, 0, 29, 4));
    wm.SetTitle(w, "abcd", c.place);
    Screen s = wm.Compose();
    EXPECT_EQ(ScreenSpan(s, c.col, c.row, 4), "abcd") << static_cast<int>(c.place);
    EXPECT_EQ(s.At(c.col, c.row).attr, MakeAttr(14, 1));
  }
}

TEST(Windows, MonochromeReplacesTemplateColours) {
  WindowManager wm;
  // Set before Open, so the template's 14 on 2 is replaced by 7 on 0, in the frame as well as the
  // text.
  wm.SetMonochrome(true);
  wm.Open(Framed(0, 0, 20, 5, 14, 2));
  wm.WriteAt(1, 1, "x");
  Screen s = wm.Compose();
  EXPECT_EQ(s.At(1, 1).attr, MakeAttr(7, 0));
  EXPECT_EQ(s.At(0, 0).attr, MakeAttr(7, 0));
}

TEST(Windows, ClearEolCardLineEndAndCursor) {
  WindowManager wm;
  auto t = Framed(0, 0, 11, 3);
  wm.Open(t);
  wm.WriteAt(1, 1, "0123456789");
  wm.GotoXY(4, 1);
  // Clears columns 4 to 10 and leaves the cursor at 4. The number then fills columns 4 to 8,
  // right-aligned in its width of 5, which gives "012", three blanks, "42" and two blanks.
  wm.ClearEol();
  wm.WriteCard(42, 5);
  wm.WriteLn();
  wm.WriteCard(123456, 3);  // wider than the width: all digits
  Screen s = wm.Compose();
  EXPECT_EQ(ScreenSpan(s, 1, 1, 10), "012   42  ");
  EXPECT_EQ(ScreenSpan(s, 1, 2, 6), "123456");
  EXPECT_FALSE(s.cursorVisible);
  wm.GotoXY(3, 2);
  wm.CursorOn();
  s = wm.Compose();
  EXPECT_TRUE(s.cursorVisible);
  // The window starts at (0, 0) and has a frame, so its position (3, 2) is also screen cell (3,
  // 2).
  EXPECT_EQ(s.cursorCol, 3);
  EXPECT_EQ(s.cursorRow, 2);
  EXPECT_EQ(wm.WhereX(), 3);
  wm.CursorOff();
  EXPECT_FALSE(wm.Compose().cursorVisible);
}

TEST(Windows, ClosingCurrentWindowMakesFullScreenCurrent) {
  WindowManager wm;
  auto w = wm.Open(Framed(5, 5, 10, 10));
  wm.Close(w);
  EXPECT_EQ(wm.Current(), wm.FullScreen());
  wm.Close(wm.FullScreen());  // the screen itself stays
  EXPECT_TRUE(wm.IsOpen(wm.FullScreen()));
  // The full screen has no frame, so its first position is the top left cell.
  wm.Write("still fine");
  EXPECT_EQ(ScreenSpan(wm.Compose(), 0, 0, 10), "still fine");
}
