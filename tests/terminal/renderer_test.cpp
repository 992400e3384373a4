/*
 * Tests the screen renderer by feeding its escape sequences to an emulated terminal and comparing
 * what appears there with the Screen that was rendered. ExpectShows does the cell-by-cell
 * comparison for the random and hand-made screens, while other tests look at the raw bytes where
 * the exact form matters. The renderer remembers the last frame, so the order of Render calls
 * counts: a first call draws the screen and later ones send differences. A test that feeds a later
 * frame to a fresh terminal is therefore checking how much that frame carries by itself.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "tests/support/vterm_screen.h"

namespace {

using platform::Cell;
using platform::kScreenCols;
using platform::kScreenRows;
using platform::Screen;
using platform::terminal::ColourMode;
using platform::terminal::kVgaPalette;
using platform::terminal::Rgb;
using platform::terminal::ScreenRenderer;
using testing_support::VtermScreen;

// Byte 0 has no glyph of its own and must appear as a blank, so it bypasses the code page table.
char32_t Glyph(uint8_t ch) {
  return ch == 0 ? U' ' : platform::Cp437ToUnicode(ch);
}

// Draws characters and attributes from the full byte range, so control codes, blink bits and equal
// foreground and background all turn up. The cursor fields keep their defaults.
Screen RandomScreen(std::mt19937& rng) {
  Screen s;
  std::uniform_int_distribution<int> byte(0, 255);
  for (Cell& c : s.cells) {
    c.ch = static_cast<uint8_t>(byte(rng));
    c.attr = static_cast<uint8_t>(byte(rng));
  }
  return s;
}

// Checks every cell of `vt` against `s` as a terminal with `mode` must show it.
void ExpectShows(const VtermScreen& vt, const Screen& s, bool blink, ColourMode mode) {
  // Stops after five bad cells, since one misplaced move can spoil the whole screen and flood the
  // log.
  int mismatches = 0;
  for (int row = 0; row < kScreenRows && mismatches < 5; ++row) {
    for (int col = 0; col < kScreenCols && mismatches < 5; ++col) {
      const Cell& c = s.At(col, row);
      VTermScreenCell vc = vt.Cell(col, row);
      int fg = c.attr & 0x0F;
      // Bit 7 is either the blink flag or the fourth background bit. Attribute 0xC7 gives
      // background 4 and blinking with `blink` set, but background 12 and steady without it.
      int bg = blink ? (c.attr >> 4) & 0x07 : (c.attr >> 4) & 0x0F;
      bool blinking = blink && (c.attr & 0x80) != 0;
      bool ok = vt.Char(col, row) == Glyph(c.ch) && (vc.attrs.blink != 0) == blinking;
      if (mode == ColourMode::TrueColour) {
        ok = ok && VTERM_COLOR_IS_RGB(&vc.fg) && VTERM_COLOR_IS_RGB(&vc.bg) &&
             vt.Fg(col, row) == kVgaPalette[fg] && vt.Bg(col, row) == kVgaPalette[bg];
      } else {
        // The kind of colour is tested before idx is read, because VTermColor is a union and idx
        // means nothing for an RGB colour. It also catches a renderer that sends the wrong form
        // for its mode.
        ok = ok && VTERM_COLOR_IS_INDEXED(&vc.fg) && VTERM_COLOR_IS_INDEXED(&vc.bg);
        if (mode == ColourMode::Cube256)
          ok = ok && vc.fg.indexed.idx == platform::terminal::Cube256Index(fg) &&
               vc.bg.indexed.idx == platform::terminal::Cube256Index(bg);
        else
          ok = ok && vc.fg.indexed.idx == platform::terminal::AnsiIndex(fg) &&
               vc.bg.indexed.idx == platform::terminal::AnsiIndex(bg);
      }
      if (!ok) {
        ++mismatches;
        ADD_FAILURE() << "cell " << col << "," << row << " ch " << int(c.ch) << " attr "
                      << int(c.attr) << " shows U+" << std::hex << uint32_t(vt.Char(col, row));
      }
    }
  }
}

class RendererModes : public ::testing::TestWithParam<ColourMode> {};

TEST_P(RendererModes, RandomScreensAndTheirDiffsReachTheTerminalCellForCell) {
  // A fixed seed makes a failure repeatable.
  std::mt19937 rng(1234);
  for (bool blink : {false, true}) {
    // One renderer and one terminal live through all the frames of a blink setting, so a diff that
    // leaves a cell or colour state wrong shows up in a later comparison.
    ScreenRenderer r(GetParam());
    VtermScreen vt;
    Screen s = RandomScreen(rng);
    std::string out;
    r.Render(s, blink, out);
    vt.Feed(out);
    ExpectShows(vt, s, blink, GetParam());
    // Then frames that change a random part of the screen, sent as diffs.
    std::uniform_int_distribution<int> cell(0, kScreenCols * kScreenRows - 1), byte(0, 255);
    for (int frame = 0; frame < 8; ++frame) {
      // Doubles from 2 to 512 picks, covering both scattered cells and dense changes. The same
      // cell may be picked twice, so these are upper limits.
      int changes = 1 << (frame + 1);
      for (int i = 0; i < changes; ++i) {
        Cell& c = s.cells[static_cast<size_t>(cell(rng))];
        c.ch = static_cast<uint8_t>(byte(rng));
        c.attr = static_cast<uint8_t>(byte(rng));
      }
      out.clear();
      r.Render(s, blink, out);
      vt.Feed(out);
      ExpectShows(vt, s, blink, GetParam());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, RendererModes,
                         ::testing::Values(ColourMode::TrueColour, ColourMode::Cube256,
                                           ColourMode::Ansi16),
                         [](const ::testing::TestParamInfo<ColourMode>& p) {
                           // The returned name becomes part of the test's name, where googletest
                           // accepts only letters, digits and underscores.
                           return p.param == ColourMode::TrueColour ? "TrueColour"
                                  : p.param == ColourMode::Cube256  ? "Cube256"
                                                                    : "Ansi16";
                         });

// A frame of box lines, every character of the code page, and the last cell
// of the screen written without scrolling.
TEST(Renderer, HandMadeScreenWithEveryCharacterAndTheLastCell) {
  Screen s;
  for (int col = 0; col < kScreenCols; ++col) {
    s.At(col, 0) = Cell{0xCD, 0x1F};
    s.At(col, kScreenRows - 1) = Cell{0xCD, 0x1F};
  }
  for (int row = 0; row < kScreenRows; ++row) {
    s.At(0, row) = Cell{0xBA, 0x1F};
    s.At(kScreenCols - 1, row) = Cell{0xBA, 0x1F};
  }
  // The corners come after both loops, which would otherwise overwrite them with line pieces.
  s.At(0, 0).ch = 0xC9;
  s.At(kScreenCols - 1, 0).ch = 0xBB;
  s.At(0, kScreenRows - 1).ch = 0xC8;
  // Its colours differ from the rest of the frame. Had writing this cell scrolled the terminal,
  // the rows would sit one too high and ExpectShows would fail.
  s.At(kScreenCols - 1, kScreenRows - 1) = Cell{0xBC, 0x4E};
  // Lays out 64 characters a row from column 8, row 4: byte 1 lands at (9, 4), which is checked
  // below, and byte 65 at (9, 5).
  for (int i = 0; i < 256; ++i) s.At(8 + i % 64, 4 + i / 64) = Cell{static_cast<uint8_t>(i), 0x70};
  ScreenRenderer r(ColourMode::TrueColour);
  VtermScreen vt;
  std::string out;
  r.Render(s, false, out);
  vt.Feed(out);
  ExpectShows(vt, s, false, ColourMode::TrueColour);
  EXPECT_EQ(vt.Char(0, 0), U'╔');
  EXPECT_EQ(vt.Char(kScreenCols - 1, kScreenRows - 1), U'╝');
  EXPECT_EQ(vt.Char(9, 4), U'☺');
}

// Fills the screen with bytes 0 to 31 and 127 in turn, the codes a terminal would act on if they
// were sent raw. They must arrive as glyphs instead, so the output is scanned byte by byte and
// then displayed.
TEST(Renderer, NoControlByteFromTheScreenReachesTheTerminal) {
  Screen s;
  for (int i = 0; i < kScreenCols * kScreenRows; ++i)
    s.cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>(i % 33 == 32 ? 127 : i % 33), 7};
  for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Cube256, ColourMode::Ansi16}) {
    ScreenRenderer r(mode);
    std::string out;
    r.Render(s, true, out);
    // Every control byte must open one of the renderer's own CSI sequences.
    for (size_t i = 0; i < out.size(); ++i) {
      auto b = static_cast<uint8_t>(out[i]);
      // Newline, carriage return and the like fail here too, so cursor movement has to be done
      // with CSI sequences.
      if (b < 0x20 || b == 0x7F) {
        ASSERT_EQ(b, 0x1B) << "at " << i;
        ASSERT_LT(i + 1, out.size());
        ASSERT_EQ(out[i + 1], '[') << "at " << i;
      }
      // No C1 control encoded in UTF-8 either.
      if (b == 0xC2 && i + 1 < out.size()) {
        // UTF-8 encodes U+0080 to U+009F as C2 80 to C2 9F, so a second byte of A0 or more is a
        // printable character.
        ASSERT_GE(static_cast<uint8_t>(out[i + 1]), 0xA0) << "at " << i;
      }
    }
    VtermScreen vt;
    vt.Feed(out);
    // Cells run row by row, so cell 1 holds byte 1 and cell 32 holds byte 127.
    EXPECT_EQ(vt.Char(1, 0), U'☺');
    EXPECT_EQ(vt.Char(32, 0), U'⌂');
  }
}

// A symbol some terminals draw two cells wide cannot push the cells after
// it out of place: the next cell is positioned explicitly.
TEST(Renderer, CellAfterASymbolIsPlacedExplicitly) {
  Screen s;
  const uint8_t row[] = {'a', 0x01, 'b', 0xEC, 'c', 0xCD, 'd'};  // a ☺ b ∞ c ═ d
  for (int i = 0; i < 7; ++i) s.At(10 + i, 3).ch = row[i];
  ScreenRenderer r(ColourMode::Ansi16);
  std::string out;
  r.Render(s, false, out);
  // Screen positions count from 0 and terminal ones from 1: b sits at column 12, row 3, hence
  // 4;13. The move must follow the symbol directly.
  EXPECT_NE(out.find("☺\x1b[4;13H"), std::string::npos);
  EXPECT_NE(out.find("∞\x1b[4;15H"), std::string::npos);
  EXPECT_NE(out.find("═d"), std::string::npos);  // box drawing needs no help
}

TEST(Renderer, OneChangedCellIsAllTheSecondFrameCarries) {
  std::mt19937 rng(99);
  Screen a = RandomScreen(rng);
  ScreenRenderer r(ColourMode::TrueColour);
  std::string first, second, third;
  // Gives the renderer a frame to compare with; its output is not looked at.
  r.Render(a, false, first);
  Screen b = a;
  b.At(37, 12) = Cell{'X', 0x4E};
  r.Render(b, false, second);
  // Fed alone to a blank terminal, the second frame draws that cell only.
  VtermScreen vt;
  vt.Feed(second);
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      if (col != 37 || row != 12) {
        // libvterm leaves chars[0] at 0 in a cell nothing was written to, so even a needless space
        // would be caught.
        ASSERT_EQ(vt.Cell(col, row).chars[0], 0u) << col << "," << row;
      }
  EXPECT_EQ(vt.Char(37, 12), U'X');
  // Attribute 0x4E splits into foreground 14 and background 4.
  EXPECT_EQ(vt.Fg(37, 12), kVgaPalette[14]);
  EXPECT_EQ(vt.Bg(37, 12), kVgaPalette[4]);
  EXPECT_LT(second.size(), 80u);
  // An unchanged screen sends nothing at all.
  r.Render(b, false, third);
  EXPECT_TRUE(third.empty());
}

TEST(Renderer, FramesAreSynchronizedUpdatesWithAutowrapOff) {
  ScreenRenderer r(ColourMode::Ansi16);
  Screen s;
  std::string out;
  r.Render(s, false, out);
  // Mode 2026 brackets the frame so that a terminal supporting it shows the update in one go; the
  // closing sequence must be the very last bytes.
  EXPECT_TRUE(out.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(out.ends_with("\x1b[?2026l"));
  EXPECT_NE(out.find("\x1b[?7l"), std::string::npos);
  // Spaces go out with their colours: a blue screen shows blue everywhere.
  for (Cell& c : s.cells) c = Cell{' ', 0x17};
  out.clear();
  r.Render(s, false, out);
  VtermScreen vt;
  vt.Feed(out);
  // Background 1 in the attribute is index 4 in ANSI order. The terminal is new, so the colour can
  // only come from this second frame.
  EXPECT_EQ(vt.Cell(79, 24).bg.indexed.idx, 4);
  EXPECT_EQ(vt.Cell(0, 0).bg.indexed.idx, 4);
}

// DOS numbers its colours blue = 1, red = 4; ANSI the other way round.
TEST(Renderer, SixteenColoursFollowTheAnsiOrder) {
  // The conversion swaps bits 0 and 2 and keeps bit 3, the bright bit: 3 (011) becomes 6 (110),
  // and 9 (1001) becomes 12 (1100).
  const uint8_t ansiOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  Screen s;
  // The same colour goes in both halves of the attribute. Blinking must be off below, or
  // backgrounds 8 to 15 would lose their top bit.
  for (int c = 0; c < 16; ++c) s.At(c, 0) = Cell{'#', static_cast<uint8_t>(c | (c << 4))};
  ScreenRenderer r(ColourMode::Ansi16);
  std::string out;
  r.Render(s, false, out);
  VtermScreen vt;
  vt.Feed(out);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(vt.Cell(c, 0).fg.indexed.idx, ansiOf[c]) << "colour " << c;
    EXPECT_EQ(vt.Cell(c, 0).bg.indexed.idx, ansiOf[c]) << "colour " << c;
  }
}

// The colour of a 256-colour index as xterm and most terminals define it
// (libvterm's own cube differs, so it cannot judge this).
Rgb XtermColour(int index) {
  // Valid for indices from 16 up. Index 214 gives k = 198, so levels 5, 3 and 0, which is 255,
  // 175, 0; grey index 240 gives 8 + 80 = 88 in each channel.
  static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    auto g = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {g, g, g};
  }
  int k = index - 16;
  return {kLevels[k / 36], kLevels[(k / 6) % 6], kLevels[k % 6]};
}

// The 256-colour form avoids the themable indices 0-15 and lands close to
// the VGA colour.
TEST(Renderer, CubeColoursAreNearTheVgaPalette) {
  Screen s;
  for (int c = 0; c < 16; ++c) s.At(c, 0) = Cell{'#', static_cast<uint8_t>(c)};
  ScreenRenderer r(ColourMode::Cube256);
  std::string out;
  r.Render(s, false, out);
  VtermScreen vt;
  vt.Feed(out);
  for (int c = 0; c < 16; ++c) {
    int index = vt.Cell(c, 0).fg.indexed.idx;
    // An assertion that ends the test, because a smaller index would make XtermColour read outside
    // its table.
    ASSERT_GE(index, 16) << "colour " << c;
    Rgb got = XtermColour(index), want = kVgaPalette[static_cast<size_t>(c)];
    EXPECT_LE(std::abs(got.r - want.r), 12) << "colour " << c;
    EXPECT_LE(std::abs(got.g - want.g), 12) << "colour " << c;
    EXPECT_LE(std::abs(got.b - want.b), 12) << "colour " << c;
  }
}

TEST(Renderer, BitSevenBlinksOrBrightensTheBackground) {
  Screen s;
  s.At(5, 5) = Cell{'B', 0x9E};  // yellow on blue, bit 7 set
  VtermScreen vt;
  ScreenRenderer r(ColourMode::TrueColour);
  std::string out;
  r.Render(s, true, out);
  vt.Feed(out);
  EXPECT_TRUE(vt.Cell(5, 5).attrs.blink);
  EXPECT_EQ(vt.Bg(5, 5), kVgaPalette[1]);
  // The neighbour must stay steady, which shows that the blink attribute is switched off again
  // after the cell.
  EXPECT_FALSE(vt.Cell(6, 5).attrs.blink);
  // Switching blinking off redraws with the bright background.
  out.clear();
  // The cells are the same as before; only the blink argument differs, and that alone must cause a
  // redraw.
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_FALSE(vt.Cell(5, 5).attrs.blink);
  EXPECT_EQ(vt.Bg(5, 5), kVgaPalette[9]);
  EXPECT_EQ(vt.Fg(5, 5), kVgaPalette[14]);
}

TEST(Renderer, CursorShownOnlyWhileOnAtItsCell) {
  Screen s;
  ScreenRenderer r(ColourMode::TrueColour);
  VtermScreen vt;
  std::string out;
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_FALSE(vt.CursorVisible());
  s.cursorVisible = true;
  s.cursorCol = 12;
  s.cursorRow = 7;
  // Writing this cell moves the terminal's cursor to row 3, so the renderer has to place the
  // cursor after the cells.
  s.At(3, 3).ch = 'z';  // a cell written elsewhere in the same frame
  out.clear();
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_TRUE(vt.CursorVisible());
  EXPECT_EQ(vt.CursorCol(), 12);
  EXPECT_EQ(vt.CursorRow(), 7);
  // No cell changes in this frame, so a cursor move alone must still produce output.
  s.cursorCol = 40;
  out.clear();
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_EQ(vt.CursorCol(), 40);
  // A position off the screen counts as off.
  s.cursorCol = 200;
  out.clear();
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_FALSE(vt.CursorVisible());
  // Back to a valid column but switched off, so the cursor must stay hidden.
  s.cursorVisible = false;
  s.cursorCol = 1;
  out.clear();
  r.Render(s, false, out);
  vt.Feed(out);
  EXPECT_FALSE(vt.CursorVisible());
}

TEST(Renderer, InvalidateRedrawsEverything) {
  std::mt19937 rng(5);
  Screen s = RandomScreen(rng);
  ScreenRenderer r(ColourMode::Cube256);
  std::string out;
  r.Render(s, false, out);
  // Without this call the second Render would send nothing for an unchanged screen, and the new
  // terminal below would stay blank.
  r.Invalidate();
  out.clear();
  r.Render(s, false, out);
  VtermScreen vt;
  vt.Feed(out);
  ExpectShows(vt, s, false, ColourMode::Cube256);
}

TEST(Renderer, ColourModeFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourMode want;
  } cases[] = {
      {"truecolor", "xterm-256color", ColourMode::TrueColour},
      {"24bit", "xterm", ColourMode::TrueColour},
      {nullptr, "xterm-256color", ColourMode::Cube256},
      {"", "screen-256color", ColourMode::Cube256},
      {nullptr, "xterm", ColourMode::Ansi16},
      {nullptr, "linux", ColourMode::Ansi16},
      {nullptr, nullptr, ColourMode::Ansi16},
  };
  // COLORTERM is tried before TERM, which is why xterm with 24bit gives true colour. Null stands
  // for an unset variable and is printed as a dash, since streaming a null char pointer is
  // undefined.
  for (const Case& c : cases)
    EXPECT_EQ(platform::terminal::ColourModeFor(c.colorterm, c.term), c.want)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
}

}  // namespace
