/*
 * Runs a data window's fields through scripted keys and checks both what is on the screen and what
 * is left in the field values. Each test opens a window in a rig, queues keys with checks between
 * them, and then calls RunDataWindow, which works through that script; a check therefore sees the
 * screen as the keys before it left it. The script has to be queued before the call and must end
 * with the key that closes the window. The fields are passed as plain structs that the window
 * edits in place, so the tests read results straight from them. The number formatting is also
 * tested by itself, against fixed texts and against printf.
 */
#include "tui/data_window.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "harness.h"
#include "platform/screen.h"

namespace tui_test {
namespace {

using tui::FieldDef;

// The window's own colours and the same pair swapped, which is how a highlighted field looks on a
// colour adapter.
constexpr uint8_t kNormal = platform::MakeAttr(7, 1);
constexpr uint8_t kHigh = platform::MakeAttr(1, 7);

// A light grey on blue window at (1,3)-(18,13): window column c is screen
// column c + 1, window row r is screen row r + 3.
tui::WindowId OpenFieldWindow(Rig& rig) {
  return rig.ui->OpenWindow({.x1 = 1,
                             .y1 = 3,
                             .x2 = 18,
                             .y2 = 13,
                             .fg = 7,
                             .bg = 1,
                             .framed = true,
                             .frameFg = 7,
                             .frameBg = 1});
}

// Number of screen cells a value takes. A real field has one cell more than its width: width 5
// shows 40.0 as "  40.0", six cells, and in a signed field that first cell holds the minus.
int ShownWidth(const FieldDef& f) {
  switch (f.kind) {
    case tui::FieldKind::Text:
      return f.maxLength;
    case tui::FieldKind::Real:
      return f.width + 1;
    case tui::FieldKind::Cardinal:
      return f.width;
  }
  // Reached only if `kind` holds none of the three enumerators; the switch has no default, so a
  // compiler can warn when a new kind is added.
  return 0;
}
// The value starts one cell after the field's own column, hence + 2 and not + 1: a field at column
// 6, row 2 is read from screen column 8, row 5.
std::string Shown(const Screen& s, const FieldDef& f) {
  return Span(s, f.column + 2, f.row + 3, ShownWidth(f));
}
// Looks at the first cell of the value only. For a real field that is often a leading blank, so
// the blanks must be highlighted with the digits.
bool IsHighlighted(const Screen& s, const FieldDef& f) {
  return Attr(s, f.column + 2, f.row + 3) == kHigh;
}
// Position of the hardware cursor inside a field's value (0-based), or -1.
int CursorIn(const Screen& s, const FieldDef& f) {
  // A cursor waiting in the cell before the value also gives -1, since (column + 1) - (column + 2)
  // = -1, so -1 covers both a hidden cursor and a field that is not being edited.
  if (!s.cursorVisible || s.cursorRow != f.row + 3) return -1;
  return s.cursorCol - (f.column + 2);
}

FieldDef RealField(uint16_t col, uint16_t row, uint16_t decimals, uint16_t width, double v) {
  FieldDef f = FieldDef::Real(col, row, decimals, width);
  f.value = v;
  return f;
}
FieldDef CardinalField(uint16_t col, uint16_t row, uint16_t width, uint16_t v) {
  FieldDef f = FieldDef::Cardinal(col, row, width);
  f.cardinal = v;
  return f;
}
FieldDef TextField(uint16_t col, uint16_t row, uint16_t maxLength, std::string v) {
  FieldDef f = FieldDef::Text(col, row, maxLength);
  f.text = std::move(v);
  return f;
}

// The driver-window-like set: fS, VAS, QES.
std::vector<FieldDef> ThreeFields() {
  // They stand in rows directly below each other, so Up and Down follow the vector's order. The
  // third has three decimals and a leading zero, which the editor treats specially.
  return {RealField(6, 2, 1, 5, 40.0), RealField(6, 3, 1, 5, 28.3), RealField(6, 4, 3, 5, 0.399)};
}

// The characters a multi-field window does not use itself go to the caller's
// handler, outside a field's editor only; what it puts into the fields is
// shown at once (a shorter text clearing the longer one) and counts as a
// change, and Esc restores the fields as they were.
TEST(DataWindowOtherKeys, GoToTheCallersHandlerAndItsFieldsAreShown) {
  // Both endings run the same script: Enter must keep what the handler wrote, Esc must undo it.
  for (const Key end : {k::Enter, k::Esc}) {
    SCOPED_TRACE(end.ch);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> fields{FieldDef::Text(4, 1, 12), RealField(6, 2, 1, 5, 40.0)};
    fields[0].text = "Longer name";
    std::string seen;
    // Records every key it is given, and on 'l' alone changes both fields through the span, which
    // refers to the caller's own vector.
    const tui::OtherKeys other = [&](Key key, std::span<FieldDef> f) {
      seen.push_back(static_cast<char>(key.ch));
      if (key.ch == 'l') {
        f[0].text = "Short";
        f[1].value = 52.5;
      }
    };
    // 'x' reaches the handler, Down and Right open the second field's editor, '3' turns 40.0 into
    // 30.0, Enter closes the editor, and 'l' reaches the handler again.
    rig.keys.Type("x").Push(k::Down).Push(k::Right).Type("3").Push(k::Enter).Type("l");
    rig.keys.Then([&](const Screen& s) {
      EXPECT_EQ(Shown(s, fields[0]), "Short       ");
      EXPECT_EQ(Shown(s, fields[1]), "  52.5");
    });
    rig.keys.Push(end);
    const bool changed = tui::RunDataWindow(*rig.ui, w, fields, false, false, nullptr, other);
    rig.Finish();
    // "3" went into the field's editor, not to the handler.
    EXPECT_EQ(seen, "xl");
    EXPECT_EQ(changed, end == k::Enter);
    EXPECT_EQ(fields[0].text, end == k::Enter ? "Short" : "Longer name");
    // Esc brings back 40.0, the value from before the run, and not the 30.0 that the editor had
    // stored before the handler wrote 52.5.
    EXPECT_EQ(fields[1].value, end == k::Enter ? 52.5 : 40.0);
  }
}

// Covers padding, cutting, rounding and values that are no finite number. Rounding works on the
// decimal digits as written, with halves going away from zero, so 1.50515 with four decimals gives
// 1.5052 although the nearest double lies slightly below that half.
TEST(WriteReal, FixedPointTextRightAlignedOrCut) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    // The result has width + 1 characters: shorter text is padded on the left, longer text loses
    // its right end. 123456.78 with one decimal and width 5 would be 123456.8 and is cut to
    // 123456.
    int decimals, width;
    std::string text;
  } cases[] = {
      {40.0, 1, 5, "  40.0"},
      {0.399, 3, 5, " 0.399"},
      {0.3995, 3, 5, " 0.400"},  // rounds to nearest
      {88.5324, 1, 5, "  88.5"},
      {-12.25, 2, 5, "-12.25"},
      {123456.78, 1, 5, "123456"},  // cut to width + 1, leftmost kept
      {1e300, 2, 5, "100000"},
      {7.0, 0, 3, "   7"},
      {-0.0, 1, 4, "  0.0"},
      {-0.04, 1, 4, "  0.0"},     // no sign on a zero
      {1.50515, 4, 5, "1.5052"},  // the decimal written, not the double below it
      {0.125, 2, 5, "  0.13"},    // halves round up
      {-0.125, 2, 5, " -0.13"},   // and away from zero
      {9.9996, 3, 5, "10.000"},   // a carry into a new digit
      {0.06, 1, 5, "   0.1"},
      {0.04, 1, 5, "   0.0"},
      {5e-324, 2, 5, "  0.00"},
      {123.456, 0, 5, "   123"},
      {99999.0, 1, 5, "99999."},  // cut after the point
      {7.10855014, 4, 6, " 7.1086"},
      {std::nan(""), 1, 5, "      "},  // blanks, so no stale number stays
      {inf, 1, 5, "      "},
      {-inf, 2, 3, "    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(tui::RealFieldText(c.v, c.decimals, c.width), c.text);
  }
  Rig rig;
  // GotoXY counts from 1 and the screen from 0, so position (3,2) is read back at column 2, row 1.
  rig.ui->Win().GotoXY(3, 2);
  tui::WriteReal(*rig.ui, 52.04, 1, 5);
  EXPECT_EQ(Span(rig.Now(), 2, 1, 6), "  52.0");
}

// Compares the writer with printf over random magnitudes and decimals. The two are expected to
// differ near halves, because printf rounds the exact binary value, so those inputs are left out.
TEST(WriteReal, AgreesWithExactRoundingAwayFromHalves) {
  // Exact binary rounding and the writer differ only within a hair of a half.
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> power(-8, 12), places(0, 6);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const int d = places(rng);
    const double v = mantissa(rng) * std::pow(10.0, power(rng));
    char buf[128];
    // The longest text here is about 22 characters (a sign, 14 digits, the point and 6 decimals),
    // well within the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string exact = buf;
    if (exact.find_first_of("123456789") == std::string::npos && exact[0] == '-')
      exact.erase(0, 1);  // the writer shows no sign on a zero
    // Distance of the last kept digit's remainder from one half. For 0.125 with two decimals,
    // scaled is 12.5 and the distance 0, so it is skipped: printf rounds that tie to 0.12, the
    // writer to 0.13.
    const double scaled = std::fabs(v) * std::pow(10.0, d);
    const double fromHalf = std::fabs(scaled - std::floor(scaled) - 0.5);
    // The writer keeps 15 significant digits: compare where those suffice
    // and the value is not within their last digit of a half.
    if (scaled >= 1e14 || fromHalf < 1e-14 * std::max(1.0, scaled)) continue;
    ++compared;
    ASSERT_EQ(tui::RealText(v, d).value(), exact) << v << " " << d;
  }
  // Keeps the test from passing on too few values, should the filter above ever skip most of the
  // 20000.
  EXPECT_GT(compared, 15000);
}

// Enter in an editor stores its field at once and moves on to the next one; Esc at window level
// must still take back all of these stored edits, so the window has to remember the values it
// started with.
TEST(DataWindow, EscAfterEditingTwoFieldsRestoresBoth) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  std::vector<FieldDef> f = ThreeFields();
  rig.keys.Then([&](const Screen& s) {
    EXPECT_TRUE(IsHighlighted(s, f[0]));
    EXPECT_EQ(Shown(s, f[0]), "  40.0");
    EXPECT_EQ(Shown(s, f[2]), " 0.399");
  });
  // Right opens the editor with the cursor on the first digit, position 2 of "  40.0", past the
  // leading blanks.
  rig.keys.Push(k::Right).Then([&](const Screen& s) { EXPECT_EQ(CursorIn(s, f[0]), 2); });
  rig.keys.Type("52").Push(k::Enter).Then([&](const Screen& s) {
    EXPECT_EQ(Shown(s, f[0]), "  52.0");
    EXPECT_FALSE(IsHighlighted(s, f[0]));
    EXPECT_TRUE(IsHighlighted(s, f[1]));
    // The new value is in the struct while the window is still open, so code that reads the fields
    // during the run sees it.
    EXPECT_EQ(f[0].value, 52.0);
  });
  // Only the first digit is overtyped: '3' replaces the 2 of 28.3 and the rest stays, giving 38.3.
  rig.keys.Push(k::Right).Type("3").Push(k::Enter).Then([&](const Screen& s) {
    EXPECT_EQ(Shown(s, f[1]), "  38.3");
    EXPECT_TRUE(IsHighlighted(s, f[2]));
  });
  rig.keys.Push(k::Esc);
  EXPECT_FALSE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.Finish();
  EXPECT_EQ(f[0].value, 40.0);
  EXPECT_EQ(f[1].value, 28.3);
  const Screen s = rig.Now();
  EXPECT_EQ(Shown(s, f[0]), "  40.0");
  EXPECT_EQ(Shown(s, f[1]), "  28.3");
  // Column 8, row 5 is the first cell of the first field; no highlight may remain there once the
  // window has ended.
  EXPECT_EQ(Attr(s, 8, 5), kNormal);
}

// The result depends on values, not on whether an editor was used: typing 4 over the 4 of 40.0 is
// no change. With several fields, the first Enter or Esc after Right only closes the editor, and a
// further Enter closes the window.
TEST(DataWindow, EnterReportsWhetherAnythingChanged) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool changed;
    double value0;
  } cases[] = {
      {"enter without an edit", {k::Enter}, false, 40.0},
      {"moving about only", {k::Down, k::End, k::Home, k::Up, k::Enter}, false, 40.0},
      {"editor left with Esc", {k::Right, k::Char('7'), k::Esc, k::Enter}, false, 40.0},
      {"same value typed again", {k::Right, k::Char('4'), k::Enter, k::Enter}, false, 40.0},
      {"one edit", {k::Right, k::Char('7'), k::Enter, k::Enter}, true, 70.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f = ThreeFields();
    for (Key key : c.keys) rig.keys.Push(key);
    EXPECT_EQ(tui::RunDataWindow(*rig.ui, w, f, false, false), c.changed);
    rig.Finish();
    EXPECT_EQ(f[0].value, c.value0);
  }
}

TEST(DataWindow, UpDownHomeEndAndRightMoveBetweenFieldsWithWrap) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  std::vector<FieldDef> f = ThreeFields();
  // Builds a check that field `i` is the only one highlighted. `i` is copied because the check
  // runs after this call has returned; the fields are taken by reference, since they outlive the
  // script.
  auto highlightIs = [&](int i) {
    return [&f, i](const Screen& s) {
      for (int j = 0; j < 3; ++j) EXPECT_EQ(IsHighlighted(s, f[j]), i == j) << "field " << j;
      // The cursor waits in the cell before the value.
      EXPECT_TRUE(s.cursorVisible);
      EXPECT_EQ(s.cursorCol, f[i].column + 1);
      EXPECT_EQ(s.cursorRow, f[i].row + 3);
    };
  };
  rig.keys.Then(highlightIs(0));
  rig.keys.Push(k::Up).Then(highlightIs(2));
  rig.keys.Push(k::Down).Then(highlightIs(0));
  rig.keys.Push(k::End).Then(highlightIs(2));
  rig.keys.Push(k::Home).Then(highlightIs(0));
  // Up wraps from the first field to the third, '1' replaces the zero of 0.399 to make 1.399, and
  // Enter wraps from the third field back to the first.
  rig.keys.Push(k::Up).Push(k::Right).Type("1").Push(k::Enter).Then(highlightIs(0));
  // Outside an editor, and with no handler given, these keys change neither the fields nor the
  // selection.
  rig.keys.Push(k::Left).Push(k::Char('x')).Push(k::Space).Then(highlightIs(0));
  rig.keys.Push(k::Enter);
  EXPECT_TRUE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.Finish();
  EXPECT_DOUBLE_EQ(f[2].value, 1.399);
  EXPECT_FALSE(rig.Now().cursorVisible);
}

// With a single field there is nothing to choose, so no Right is needed, and the editor's own
// Enter or Esc ends the window and decides the result.
TEST(DataWindow, OneFieldWindowEditsAtOnceAndItsEditorClosesIt) {
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f{CardinalField(4, 2, 3, 750)};
    rig.keys.Then([&](const Screen& s) {
      EXPECT_TRUE(IsHighlighted(s, f[0]));
      EXPECT_EQ(CursorIn(s, f[0]), 0);
    });
    rig.keys.Type("8").Then([&](const Screen& s) {
      EXPECT_EQ(Shown(s, f[0]), "850");
      EXPECT_EQ(CursorIn(s, f[0]), 1);
    });
    rig.keys.Push(enter ? k::Enter : k::Esc);
    EXPECT_EQ(tui::RunDataWindow(*rig.ui, w, f, false, false), enter);
    rig.Finish();  // no key read after the editor's own Enter or Esc
    EXPECT_EQ(f[0].cardinal, enter ? 850 : 750);
    // Esc must also redraw: 850 was on the screen while typing, and the old 750 has to replace it.
    EXPECT_EQ(Shown(rig.Now(), f[0]), enter ? "850" : "750");
    EXPECT_FALSE(IsHighlighted(rig.Now(), f[0]));
  }
}

// One real field run on its own: the editor starts at once.
struct RealCase {
  const char* name;
  double value;
  uint16_t decimals, width;
  std::vector<Key> keys;  // before the final Enter
  std::string shown;      // the field's text before Enter
  int cursor;             // the cursor's position before Enter
  // Text with a gap between digits, like "1 28.3", is not accepted and the old value stays. A
  // field with only ".0" left does count as a number: it stores 0.0 in place of 40.0.
  double stored;          // the value after Enter
};

// Keys overwrite cells, and the cursor steps over the point and wraps at the end. In "  40.0" the
// point is at position 4, so '1', '2', '3' go to positions 2, 3 and 5 and the cursor ends at 0. A
// zero with no digit before it turns blank, which makes 0.399 appear as "  .399".
TEST(EditReal, OvertypingWithFixedPointAndNoLeadingZeros) {
  // clang-format off
  const RealCase cases[] = {
      {"cursor starts on the first digit", 40.0, 1, 5, {}, "  40.0", 2, 40.0},
      {"52 over 40", 40.0, 1, 5, {k::Char('5'), k::Char('2')}, "  52.0", 5, 52.0},
      {"0 at position 0 stays blank", 40.0, 1, 5, {k::Home, k::Char('0')}, "  40.0", 1, 40.0},
      {"1 at position 0 leaves a gap", 28.3, 1, 5, {k::Home, k::Char('1')}, "1 28.3", 1, 28.3},
      {"leading zero becomes blank, point accepted", 0.399, 3, 5, {k::Char('0')}, "  .399", 3, 0.399},
      {"typing over the point skips it", 40.0, 1, 5, {k::Char('1'), k::Char('2'), k::Char('3')}, "  12.3", 0, 12.3},
      {"zero after a digit is a digit", 40.0, 1, 5, {k::Char('1'), k::Char('0')}, "  10.0", 5, 10.0},
      {"zero right of the point is a digit", 40.5, 1, 5, {k::End, k::Char('0')}, "  40.0", 0, 40.0},
      {"leading blank typed as space", 40.0, 1, 5, {k::Space, k::Char('9')}, "   9.0", 5, 9.0},
      {"space after a digit changes nothing, cursor moves", 40.0, 1, 5, {k::Char('4'), k::Space, k::Char('7')}, "  40.7", 0, 40.7},
      {"right wraps from the last position", 40.0, 1, 5, {k::End, k::Right}, "  40.0", 0, 40.0},
      {"left wraps from position 0 and skips the point", 40.0, 1, 5, {k::Home, k::Left, k::Left}, "  40.0", 3, 40.0},
      {"home and end on a field without a point", 7.0, 0, 3, {k::End, k::Char('5'), k::Home}, "   5", 0, 5.0},
      {"letters, minus and point are ignored", 40.0, 1, 5, {k::Char('a'), k::Char('-'), k::Char('.')}, "  40.0", 2, 40.0},
      {"blank field is no number", 40.0, 1, 5, {k::Char('0'), k::Char('0')}, "    .0", 5, 0.0},
      {"a value too long for the field is kept when not edited", 1234567.8, 1, 5, {}, "123456", 0, 1234567.8},
      {"an edited long value takes the digits shown", 1234567.8, 1, 5, {k::Char('9')}, "923456", 1, 923456.0},
      {"NaN is kept when not edited", std::nan(""), 1, 5, {}, "   0.0", 3, std::nan("")},
      {"NaN with a gap typed stays NaN", std::nan(""), 1, 5, {k::Home, k::Char('1'), k::Char('2')}, "12 0.0", 2, std::nan("")},
      {"NaN takes a typed number over its zero", std::nan(""), 1, 5, {k::Char('8')}, "   8.0", 5, 8.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    // A value that does not fit, such as 1234567.8, is shown as "123456" and kept whole as long as
    // nothing is typed. After an edit the shown digits are all there is, so '9' over the first one
    // stores 923456.
    std::vector<FieldDef> f{RealField(6, 2, c.decimals, c.width, c.value)};
    for (Key key : c.keys) rig.keys.Push(key);
    rig.keys.Then([&](const Screen& s) {
      EXPECT_EQ(Shown(s, f[0]), c.shown);
      EXPECT_EQ(CursorIn(s, f[0]), c.cursor);
    });
    rig.keys.Push(k::Enter);
    tui::RunDataWindow(*rig.ui, w, f, false, false);
    rig.Finish();
    // NaN compares unequal even to itself, so it needs a check of its own.
    if (std::isnan(c.stored))
      EXPECT_TRUE(std::isnan(f[0].value));
    else
      EXPECT_EQ(f[0].value, c.stored);
  }
}

// Position 0 is kept for the sign, and blanks may follow the minus: "- 12.5" is -12.5. A gap
// between digits, as in "-1 2.5", still leaves the old value. The number has one cell less than in
// an unsigned field, so 1234.5 is shown as " 1234." and an edit of it loses the decimal.
TEST(EditReal, SignedFieldsTakeAMinusAtPositionZero) {
  struct Case {
    double value;
    std::vector<Key> keys;
    std::string shown;
    double stored;
  } cases[] = {
      {12.5, {k::Home, k::Char('-')}, "- 12.5", -12.5},
      {-12.5, {}, "- 12.5", -12.5},
      {-12.5, {k::Home, k::Char('7')}, "  12.5", 12.5},  // any other key: positive, not stored
      {-12.5, {k::Home, k::Char('-'), k::Char('3')}, "-312.5", -312.5},
      {-0.0, {}, "   0.0", 0.0},
      {2.5, {k::Left, k::Left, k::Left, k::Char('-'), k::Char('1')}, "-1 2.5", 2.5},
      // Too long for the room beside the sign: shown cut, kept unless edited.
      {1234.5, {}, " 1234.", 1234.5},
      {-1234.5, {}, "-1234.", -1234.5},
      {1234.5, {k::Char('5')}, " 5234.", 5234.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f{RealField(6, 2, 1, 5, c.value)};
    for (Key key : c.keys) rig.keys.Push(key);
    rig.keys.Then([&](const Screen& s) { EXPECT_EQ(Shown(s, f[0]), c.shown); });
    rig.keys.Push(k::Enter);
    // The last argument makes the real fields signed; with false, as in the tests before, a typed
    // minus is ignored.
    tui::RunDataWindow(*rig.ui, w, f, false, true);
    rig.Finish();
    EXPECT_EQ(f[0].value, c.stored);
  }
}

// A number is accepted only when its digits fill the whole width and it fits in 16 bits; otherwise
// the old value stays. "  6" in a field of width 3 therefore leaves 5, and 95535 leaves 65535.
// Unlike in a real field, a space after a digit does not move the cursor either.
TEST(EditCardinal, DigitsOverwriteAndSpacesOnlyLead) {
  struct Case {
    const char* name;
    uint16_t value, width;
    std::vector<Key> keys;
    std::string shown;
    int cursor;
    uint16_t stored;
    // clang-format off
  } cases[] = {
      {"8 over 750", 750, 3, {k::Char('8')}, "850", 1, 850},
      {"space at the first position: no number", 750, 3, {k::Space}, " 50", 1, 750},
      {"space after a digit does nothing", 750, 3, {k::Char('7'), k::Space}, "750", 1, 750},
      {"space after a space", 750, 3, {k::Space, k::Space, k::Char('3')}, "  3", 0, 750},
      {"a shorter number keeps its blanks and is no number", 5, 3, {k::End, k::Char('6')}, "  6", 0, 5},
      {"full width is a number", 5, 3, {k::Char('1'), k::Char('2'), k::Char('3')}, "123", 0, 123},
      {"movement wraps", 750, 3, {k::Left, k::Char('1'), k::Right, k::Char('2'), k::Home}, "721", 0, 721},
      {"beyond 16 bits is refused", 65535, 5, {k::Char('9')}, "95535", 1, 65535},
      {"letters are ignored", 750, 3, {k::Char('a'), k::Char('-')}, "750", 0, 750},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f{CardinalField(4, 2, c.width, c.value)};
    for (Key key : c.keys) rig.keys.Push(key);
    rig.keys.Then([&](const Screen& s) {
      EXPECT_EQ(Shown(s, f[0]), c.shown);
      EXPECT_EQ(CursorIn(s, f[0]), c.cursor);
    });
    rig.keys.Push(k::Enter);
    tui::RunDataWindow(*rig.ui, w, f, false, false);
    rig.Finish();
    EXPECT_EQ(f[0].cardinal, c.stored);
  }
}

// The editor works on all 12 cells, however short the text is: End goes to position 11, so 'X'
// lands there and 'Y' wraps to position 0. Blanks inside the text are stored, trailing ones are
// not.
TEST(EditText, OvertypesExtendsWrapsAndEscRestores) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Key end;
    std::string shown;  // 12 cells before the final key
    std::string stored;
    // clang-format off
  } cases[] = {
      {"overtype", {k::Char('A'), k::Char('B')}, k::Enter, "ABfault     ", "ABfault"},
      {"extend at the end", {k::End, k::Char('X'), k::Char('Y')}, k::Enter, "Yefault    X", "Yefault    X"},
      {"left wraps to the last position", {k::Left, k::Char('!')}, k::Enter, "Default    !", "Default    !"},
      {"spaces shorten", {k::Char('D'), k::Char('e'), k::Space, k::Space, k::Space, k::Space}, k::Enter, "De    t     ", "De    t"},
      {"Esc restores", {k::Char('Z'), k::End, k::Char('Q')}, k::Esc, "Zefault    Q", "Default"},
      {"F1 and control characters do nothing", {k::F1, k::Char('\x07'), k::Char('\x7f')}, k::Enter, "Default     ", "Default"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f{TextField(4, 1, 12, "Default")};
    for (Key key : c.keys) rig.keys.Push(key);
    rig.keys.Then([&](const Screen& s) { EXPECT_EQ(Shown(s, f[0]), c.shown); });
    rig.keys.Push(c.end);
    tui::RunDataWindow(*rig.ui, w, f, false, false);
    rig.Finish();
    EXPECT_EQ(f[0].text, c.stored);
    std::string after = c.end == k::Esc ? "Default" : c.stored;
    // Padded to the full field, because the redraw must also clear the cells after the text.
    after.resize(12, ' ');
    EXPECT_EQ(Shown(rig.Now(), f[0]), after);
  }
}

// Help has to work both while a field is selected and inside its editor, and must leave the screen
// exactly as it was.
TEST(DataWindow, F1WithoutTopicsShowsTheMessageThenTheFieldAsBefore) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  std::vector<FieldDef> f = ThreeFields();
  Screen before;
  rig.keys.Push(k::Down).Then([&](const Screen& s) { before = s; });
  rig.keys.Push(k::F1).Then([](const Screen& s) {
    // Frame (40,9)-(74,11): 35 columns, one line.
    EXPECT_EQ(Span(s, 40, 9, 1), "┌");
    EXPECT_EQ(Span(s, 74, 9, 1), "┐");
    EXPECT_EQ(Span(s, 40, 11, 1), "└");
    EXPECT_EQ(Span(s, 74, 11, 1), "┘");
    EXPECT_EQ(Span(s, 75, 9, 1), " ");
    EXPECT_EQ(Span(s, 41, 10, 33), " No help available on this item. ");
    EXPECT_EQ(Span(s, 41, 11, 33), "────────any key continues────────");
    EXPECT_EQ(Attr(s, 42, 10), platform::MakeAttr(14, 2));
  });
  // The key that closes the message is used up by it: 'q' has no further effect, and the whole
  // screen matches the one taken before F1.
  rig.keys.Push(k::Char('q')).Then([&](const Screen& s) { EXPECT_EQ(s, before); });
  rig.keys.Push(k::Right).Push(k::F1).Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  // The first Esc closes the message, the second leaves the editor, and Enter ends the window.
  // Were the first passed on to the editor, the second would already end the window.
  rig.keys.Push(k::Esc).Push(k::Esc).Push(k::Enter);
  EXPECT_FALSE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.Finish();
}

TEST(DataWindow, ItemHelpGetsTheFieldIndex) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  std::vector<FieldDef> f{RealField(6, 2, 1, 5, 1.0), CardinalField(6, 3, 3, 2)};
  std::vector<int> asked;
  rig.ui->SetItemHelp([&](uint16_t i) { asked.push_back(i); });
  // F1 asks for field 0, then for field 1 while selected, then for field 1 again from inside its
  // editor.
  rig.keys.Push(k::F1).Push(k::Down).Push(k::F1).Push(k::Right).Push(k::F1);
  // Enter leaves the editor and wraps to field 0, whose editor then asks with index 0; Esc and
  // Enter close the editor and the window. Help here takes no key to dismiss, as the handler reads
  // none.
  rig.keys.Push(k::Enter).Push(k::Right).Push(k::F1).Push(k::Esc).Push(k::Enter);
  tui::RunDataWindow(*rig.ui, w, f, false, false);
  rig.Finish();
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 1, 0}));
  rig.ui->ResetItemHelp();
  rig.keys.Push(k::F1).Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  // Space dismisses the built-in message, which is back after the reset; Enter ends the window.
  rig.keys.Push(k::Space).Push(k::Enter);
  tui::RunDataWindow(*rig.ui, w, f, false, false);
  rig.Finish();
  EXPECT_EQ(asked.size(), 4u);
}

TEST(DataWindow, FieldsKeepTheirValuesFromOneRunToTheNext) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  // Width 1, so a single digit fills the field and is accepted as a number.
  std::vector<FieldDef> f{CardinalField(4, 2, 1, 3)};
  // Like a loop that runs until the value is in range: the second run starts
  // from what the first left, and Esc restores that, not the first value.
  rig.keys.Type("7").Push(k::Enter);
  EXPECT_TRUE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(Shown(s, f[0]), "7"); });
  rig.keys.Type("2").Push(k::Esc);
  EXPECT_FALSE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.Finish();
  EXPECT_EQ(f[0].cardinal, 7);
}

TEST(DataWindow, AShorterTextReplacesALongerOneWholly) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  std::vector<FieldDef> f{TextField(4, 1, 12, "Longer name!")};
  tui::RunDataWindow(*rig.ui, w, f, true, false);
  f[0].text = "Short";
  tui::RunDataWindow(*rig.ui, w, f, true, false);
  EXPECT_EQ(Shown(rig.Now(), f[0]), "Short       ");
  // Highlighted, only the text itself is.
  rig.keys.Then([&](const Screen& s) {
    // The text starts at screen column 6, so "Short" covers columns 6 to 10 and column 11 is the
    // first blank after it.
    EXPECT_EQ(Attr(s, 10, 4), kHigh);
    EXPECT_EQ(Attr(s, 11, 4), kNormal);
  });
  rig.keys.Push(k::Enter);
  tui::RunDataWindow(*rig.ui, w, f, false, false);
  rig.Finish();
}

// With the third argument true, the values are drawn and the call returns false at once, so no
// keys are queued here.
TEST(DataWindow, DisplayOnlyWritesValuesAndReadsNoKey) {
  Rig rig;
  const tui::WindowId w = OpenFieldWindow(rig);
  const tui::WindowId other = rig.ui->OpenWindow({.x1 = 40, .y1 = 0, .x2 = 50, .y2 = 2});
  std::vector<FieldDef> f = ThreeFields();
  f.push_back(TextField(4, 1, 12, "Woofer"));
  EXPECT_FALSE(tui::RunDataWindow(*rig.ui, w, f, true, false));
  rig.Finish();
  const Screen s = rig.Now();
  EXPECT_EQ(Shown(s, f[1]), "  28.3");
  EXPECT_EQ(Shown(s, f[3]), "Woofer      ");
  // Drawing brings the window to the top but leaves the caller's current window as it was, so
  // later output still goes to `other`.
  EXPECT_EQ(rig.ui->Win().Current(), other);
  EXPECT_EQ(rig.ui->Win().Top(), w);
}

// On the monochrome adapter the window's blue background gives way to black, and the highlight
// swaps that pair instead.
TEST(Highlight, SwapsColoursOnColourAndIsBlackOnGreyOnMonochrome) {
  for (auto adapter : {platform::AdapterKind::VGA, platform::AdapterKind::VGAMono}) {
    const bool mono = adapter == platform::AdapterKind::VGAMono;
    SCOPED_TRACE(mono);
    Rig rig(adapter);
    const tui::WindowId w = OpenFieldWindow(rig);
    std::vector<FieldDef> f = ThreeFields();
    const uint8_t normal = mono ? platform::MakeAttr(7, 0) : kNormal;
    const uint8_t high = mono ? platform::MakeAttr(0, 7) : kHigh;
    rig.keys.Then([&](const Screen& s) {
      // Column 10 holds the first digit of both fields, as each value starts at column 8 with two
      // blanks; rows 5 and 6 are the first and second field.
      EXPECT_EQ(Attr(s, 10, 5), high);
      EXPECT_EQ(Attr(s, 10, 6), normal);
    });
    rig.keys.Push(k::Down).Then([&](const Screen& s) {
      EXPECT_EQ(Attr(s, 10, 5), normal);
      EXPECT_EQ(Attr(s, 10, 6), high);
    });
    rig.keys.Push(k::Enter);
    tui::RunDataWindow(*rig.ui, w, f, false, false);
    rig.Finish();
    // The second field was the highlighted one when Enter came, so it is the one that has to
    // return to the normal colours.
    EXPECT_EQ(Attr(rig.Now(), 10, 6), normal);
  }
}

}  // namespace
}  // namespace tui_test
