// Any values and any keys: the windows end (or run out of keys) without
// undefined behaviour, and what a finished window shows is its values.
#include <cmath>
#include <limits>
#include <random>

#include "harness.h"
#include "tui/data_window.h"
#include "tui/menu.h"

namespace tui_test {
namespace {

using tui::FieldDef;

// Beside plain numbers stand both zeros, magnitudes of 309 digits, the smallest positive double,
// both infinities and NaN.
constexpr double kValues[] = {0.0,
                              -0.0,
                              40.0,
                              0.399,
                              -12.5,
                              99999.0,
                              1e308,
                              -1e308,
                              5e-324,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};

const Key kKeys[] = {k::Enter,     k::Esc,       k::Space,     k::F1,        k::Home,
                     k::End,       k::Left,      k::Right,     k::Up,        k::Down,
                     k::Char('0'), k::Char('5'), k::Char('9'), k::Char('-'), k::Char('.'),
                     k::Char('a'), Key{0, 0},    Key{255, 0},  Key{0, 200}};

// The distribution includes both ends, hence size - 1; an empty pool would wrap that to the
// largest size_t, so a pool needs at least one element. T must be named by the caller, as an array
// does not deduce a span.
template <class T>
const T& Pick(std::mt19937& rng, std::span<const T> pool) {
  return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
}

FieldDef RandomField(std::mt19937& rng, uint16_t row) {
  auto small = [&](int hi) {
    return static_cast<uint16_t>(std::uniform_int_distribution<int>(0, hi)(rng));
  };
  switch (small(2)) {
    case 0: {
      FieldDef f = FieldDef::Text(small(3), row, small(14));
      // The length, 0 to 16, is drawn apart from the third argument above, 0 to 14, so either can
      // be the larger.
      f.text = std::string(small(16), 'x');
      return f;
    }
    case 1: {
      FieldDef f = FieldDef::Real(small(3), row, small(7), small(9));
      f.value = Pick<double>(rng, kValues);
      return f;
    }
    default: {
      FieldDef f = FieldDef::Cardinal(small(3), row, small(6));
      f.cardinal = static_cast<uint16_t>(rng());
      return f;
    }
  }
}

// Called after the run, so it builds the text from the field as the run left it.
std::string Expected(const FieldDef& f) {
  switch (f.kind) {
    case tui::FieldKind::Text:
      return f.text;
    case tui::FieldKind::Real:
      return tui::RealFieldText(f.value, f.decimals, f.width);
    case tui::FieldKind::Cardinal: {
      std::string t = std::to_string(f.cardinal);
      // 42 at width 5 gets three leading spaces; 65535 at width 3 stays whole.
      if (t.size() < f.width) t.insert(0, f.width - t.size(), ' ');
      return t;
    }
  }
  return {};
}

// A run makes all its draws before its window starts, so the number of keys a window reads does
// not shift the input of later runs.
TEST(Robustness, DataWindowsWithAnyValuesAndKeys) {
  std::mt19937 rng(20261222);
  int finished = 0;
  for (int run = 0; run < 300; ++run) {
    SCOPED_TRACE(run);
    Rig rig;
    const tui::WindowId w =
        rig.ui->OpenWindow({.x1 = 0, .y1 = 0, .x2 = 40, .y2 = 8, .fg = 7, .bg = 1, .framed = true});
    std::vector<FieldDef> fields;
    const int count = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < count; ++i)
      fields.push_back(RandomField(rng, static_cast<uint16_t>(i + 1)));
    for (int i = 0; i < 40; ++i) {
      const Key key = Pick<Key>(rng, kKeys);
      // Help windows take one key each; give them a plain one.
      rig.keys.Push(key);
      if (key == k::F1) rig.keys.Push(k::Space);
    }
    try {
      tui::RunDataWindow(*rig.ui, w, fields, false, run % 5 == 0);
    } catch (const platform::KeysExhausted&) {
      // Running out of keys is an allowed end, but the window may be in the middle of an edit, so
      // its screen is not compared.
      continue;
    }
    ++finished;
    const Screen s = rig.Now();
    for (const FieldDef& f : fields) {
      const std::string want = Expected(f);
      // The value starts one screen column right of the field's column: column 3 on row 2 is read
      // from column 4 of row 2.
      EXPECT_EQ(Span(s, f.column + 1, f.row, static_cast<int>(want.size())), want);
    }
  }
  // Without this the test would also pass if every run ran out of keys and compared nothing.
  EXPECT_GT(finished, 100);  // most runs end by Enter or Esc within the keys
}

TEST(Robustness, MenusWithAnyEnabledSetAndKeys) {
  std::mt19937 rng(7);
  constexpr std::array<tui::MenuItem, 4> items{
      {{"One", 1, 1}, {"Two", 5, 1}, {"Three", 2, 2}, {"Four", 9, 9}}};
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE(run);
    Rig rig;
    // Four bits for four items; 0 can occur too, and `initial` below may name a disabled item.
    const uint32_t enabled = rng() & 0xF;
    tui::MenuDef def{.X1 = 10,
                     .Y1 = 10,
                     .X2 = 20,
                     .Y2 = 14,
                     .enabled = enabled,
                     .markChoice = run % 2 == 0,
                     .hotKeys = "otrf"};
    const int initial = static_cast<int>(rng() % 4);
    tui::Menu m = tui::CreateMenu(*rig.ui, items, initial, def);
    for (int i = 0; i < 12; ++i) {
      const Key key = Pick<Key>(rng, kKeys);
      rig.keys.Push(key);
      if (key == k::F1) rig.keys.Push(k::Space);
    }
    rig.keys.Type("OTRF").Push(k::Enter);
    // Outside the accepted -1 to 3, so it would fail the checks if left in place.
    int got = -3;
    try {
      // This flag follows run % 3 and markChoice run % 2, so all four pairs occur within six runs.
      got = tui::RunMenu(*rig.ui, m, run % 3 == 0);
    } catch (const platform::KeysExhausted&) {
      continue;
    }
    EXPECT_GE(got, -1);
    EXPECT_LT(got, 4);
    // A disabled item comes back only as the current one, given by Esc.
    if (got >= 0 && enabled != 0 && !m.Enabled(got)) {
      EXPECT_EQ(got, initial);
    }
  }
}

}  // namespace
}  // namespace tui_test
