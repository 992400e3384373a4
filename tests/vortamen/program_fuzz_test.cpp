// Pseudo-random key sequences (with short purposeful ones mixed in) through
// whole runs of vortamen, on every kind of display and from default, random
// and damaged session files. Before every key: no unconvertible number on the
// screen (text or graphics), every window inside the screen; at the main
// menu, no window left open and the screen following the displayed system.
// At the end of a run: the program ends on Esc or Quit from the main menu,
// the file written is a whole session file that reloads to the same systems,
// and a damaged original is kept beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/vortamen/harness.h"
#include "vortamen/layout.h"

namespace vortamen_test {
namespace {

using platform::AdapterKind;
namespace keys = platform::keys;

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 4;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_;
};

// Hot letters of the main menu and its sub-menus, the PICK box letters,
// and what number fields take.
constexpr std::string_view kTyped = "dtlbhevsmpcir pvc abcd otha mpahsdrvq 0123456789 .-";

platform::Key RandomKey(Random& rng) {
  const uint32_t r = rng.Next();
  switch (r % 20) {
    case 0:
    case 1:
      return keys::Enter;
    case 2:
    case 3:
      return keys::Esc;
    case 4:
      return keys::Right;
    case 5:
      return keys::Left;
    case 6:
      return (r >> 8) % 2 ? keys::Up : keys::Down;
    case 7:
      return (r >> 8) % 2 ? keys::Home : keys::End;
    case 8:
      return keys::F1;
    default:
      return keys::Char(kTyped[(r >> 8) % kTyped.size()]);
  }
}

// Short purposeful sequences from the main menu, so that random runs also
// reach the states a few keys deep: a box type chosen, a value entered, a
// system plotted. '>' is Right, '\x1f' Down, '\r' Enter, '#' one to five
// random digits.
// clang-format off
constexpr std::string_view kMacros[] = {
    "tv", "tp", "tc", "v>#\r", "b>#\r\r", "b>\x1f>#\r\r", "r>#\r\r", "h#", "e>#\r\r",
    "l>#\r\r", "d\x1f>#\r\r", "sb", "sa", "mc", "poa\r", "pa\r", "poa#\rm", "pa\rv",
    "tvpoa\r#\rv", "tppoa\r#\rr",
};
// clang-format on

void PushMacro(Session& s, Random& rng) {
  const std::string_view m = kMacros[rng.Below(std::size(kMacros))];
  for (char c : m) {
    if (c == '>') {
      s.Push(keys::Right);
    } else if (c == '\x1f') {
      s.Push(keys::Down);
    } else if (c == '\r') {
      s.Push(keys::Enter);
    } else if (c == '#') {
      const int digits = 1 + static_cast<int>(rng.Below(5));
      for (int i = 0; i < digits; ++i) s.Push(keys::Char(static_cast<char>('0' + rng.Below(10))));
    } else {
      s.Push(keys::Char(c));
    }
  }
}

// A number printed without a conversion check: "nan", "-nan", "inf" as a
// word of its own in a row of characters (help texts do say "information",
// "resonance" and "inf-baffle").
bool ShowsUnconvertedNumber(const uint8_t* row, int cols) {
  auto letter = [](uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
  for (int col = 0; col + 3 <= cols; ++col) {
    const int a = row[col] | 0x20, b = row[col + 1] | 0x20, c = row[col + 2] | 0x20;
    if (!(a == 'n' && b == 'a' && c == 'n') && !(a == 'i' && b == 'n' && c == 'f')) continue;
    const bool joinedBefore = col > 0 && letter(row[col - 1]);
    const uint8_t next = col + 3 < cols ? row[col + 3] : uint8_t{' '};
    if (!joinedBefore && !letter(next) && next != '-') return true;
  }
  return false;
}

// The first row of character cells that shows such a number, or -1; `cells`
// holds `rows` rows of `cols` cells, each with its character in `.ch`.
template <typename Cell>
int UnconvertedNumberRow(const Cell* cells, int cols, int rows) {
  std::vector<uint8_t> line(static_cast<size_t>(cols));
  for (int r = 0; r < rows; ++r) {
    const Cell* from = cells + static_cast<ptrdiff_t>(r) * cols;
    for (int c = 0; c < cols; ++c) line[static_cast<size_t>(c)] = from[c].ch;
    if (ShowsUnconvertedNumber(line.data(), cols)) return r;
  }
  return -1;
}

struct InvariantBroken {};

// One run: random keys first, then keys that lead back to the main menu and
// end the program there with Esc or Quit.
class FuzzRun {
 public:
  FuzzRun(Session& s, Random& rng, int randomKeys, bool quitWithEsc)
      : s_(s), rng_(rng), randomKeys_(randomKeys), quitWithEsc_(quitWithEsc) {
    s_.Keys().beforeKey = [this](size_t keysRead) { BeforeKey(keysRead); };
  }

  // Runs the program; false (with the failure reported) when it broke an
  // invariant or did not end.
  bool Go() {
    bool ended = false;
    try {
      ended = s_.Go();
    } catch (const InvariantBroken&) {
      return false;
    }
    if (!ended) {
      ADD_FAILURE() << "the program did not end on Esc, Quit and the way back to the main menu\n"
                    << testing_support::ScreenText(s_.Screen());
      return false;
    }
    // The end comes from the main menu only: the closing Esc or Quit, or
    // Quit chosen there by an earlier key.
    const size_t last = s_.Keys().KeysRead() - 1;
    if (last != quitAt_) {
      EXPECT_TRUE(lastReadAtMainMenu_ && s_.Program().MainMenu().current == vortamen::layout::kQuit)
          << "the program ended on key " << last << ", not by Quit at the main menu";
    }
    EXPECT_EQ(s_.Status(), 0);
    return true;
  }
  size_t KeysRead() const { return s_.Keys().KeysRead(); }

 private:
  bool AtMainMenu() {
    return !s_.Machine().InGraphicsMode() &&
           s_.Machine().Windows().Current() == s_.Program().MainMenu().window;
  }

  void Fail(size_t keysRead, const std::string& what) {
    ADD_FAILURE() << what << " before key " << keysRead << "\n"
                  << testing_support::ScreenText(s_.Keys().LastScreen());
    throw InvariantBroken{};
  }

  // The screen last shown, and the program's windows now.
  void Check(size_t keysRead) {
    const auto& graphics = s_.Keys().LastGraphics();
    if (graphics) {
      const platform::Framebuffer& fb = *graphics;
      const int row = UnconvertedNumberRow(fb.text.data(), fb.TextCols(), fb.TextRows());
      if (row >= 0)
        Fail(keysRead, "graphics text row " + std::to_string(row) + " shows nan or inf");
    } else {
      const platform::Screen& screen = s_.Keys().LastScreen();
      const int row =
          UnconvertedNumberRow(screen.cells.data(), platform::kScreenCols, platform::kScreenRows);
      if (row >= 0) Fail(keysRead, "screen row " + std::to_string(row) + " shows nan or inf");
    }
    const platform::WindowManager& wm = s_.Machine().Windows();
    // Window ids only grow; a key opens a few windows at most.
    int open = 0;
    for (int id = 0; id <= highestId_ + 16; ++id) {
      if (!wm.IsOpen(id)) continue;
      ++open;
      highestId_ = std::max(highestId_, id);
      const auto g = wm.GetGeometry(id);
      if (g.x1 < 0 || g.y1 < 0 || g.x2 >= platform::kScreenCols || g.y2 >= platform::kScreenRows ||
          g.x1 > g.x2 || g.y1 > g.y2)
        Fail(keysRead, "window " + std::to_string(id) + " outside the screen");
    }
    if (AtMainMenu()) CheckMainMenu(keysRead, open);
  }

  // The main menu waits for a key: nothing is left open or written over,
  // and the screen follows the displayed system.
  void CheckMainMenu(size_t keysRead, int open) {
    if (mainMenuWindows_ < 0) mainMenuWindows_ = open;
    if (open != mainMenuWindows_)
      Fail(keysRead, "the main menu has " + std::to_string(open) + " windows open, at first " +
                         std::to_string(mainMenuWindows_));
    const platform::Screen screen = s_.Screen();
    auto shows = [&](int col, int row, const std::string& text) {
      const auto cells = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<uint8_t>(c) & 0xC0) != 0x80;
      });
      return testing_support::ScreenSpan(screen, col, row, static_cast<int>(cells)) == text;
    };
    auto fail = [&](const std::string& what) {
      ADD_FAILURE() << what << " at the main menu before key " << keysRead << "\n"
                    << testing_support::ScreenText(screen);
      throw InvariantBroken{};
    };
    const vortamen::SystemSlot& shown = s_.Program().Current();
    const std::string letter(1, "ABCD"[s_.Program().Displayed() & 3]);
    if (!shows(0, 0, "VORTAMEN v. 1.2, 1991") || !shows(57, 0, "Press F1 for Item Help."))
      fail("the status line is gone");
    if (!shows(50, 15, "Current Displayed System: " + letter))
      fail("the main menu names another system");
    if (!shows(27, 18, "Miscellaneous " + letter + " parameters"))
      fail("the miscellaneous window names another system");
    const int kind = static_cast<int>(vortamen::KindOf(shown));
    if (!shows(20, 4 + kind, "»")) fail("the box type is not marked");
    if (shows(23, 9, "V/pr") != (kind != static_cast<int>(vortamen::BoxKind::Closed)))
      fail("the V/pr item does not follow the box type");
    if (shows(67, 3, "Eqdata") != (vortamen::EqOrderOf(shown) != 0))
      fail("the Eqdata item does not follow the equalizer order");
  }

  void BeforeKey(size_t keysRead) {
    if (keysRead == 0) return;  // the title box
    Check(keysRead);
    const bool mainMenu = AtMainMenu();
    lastReadAtMainMenu_ = mainMenu;
    if (s_.Keys().Pending() > 0) return;
    if (static_cast<int>(keysRead) <= randomKeys_) {
      if (mainMenu && rng_.Below(3) == 0) {
        PushMacro(s_, rng_);
        return;
      }
      platform::Key k = RandomKey(rng_);
      // The run goes on until its closing keys: Esc and Quit at the main
      // menu become another of its letters.
      if (mainMenu && (k == keys::Esc || k == keys::Char('q')))
        k = keys::Char("dtlbhevsmpcir"[rng_.Below(13)]);
      s_.Push(k);
      return;
    }
    if (++closingKeys_ > 60) return;  // the script runs out: the run fails
    const platform::WindowId current = s_.Machine().Windows().Current();
    if (mainMenu) {
      quitAt_ = keysRead;
      s_.Push(quitWithEsc_ ? keys::Esc : keys::Char('q'));
    } else if (s_.Machine().InGraphicsMode()) {
      s_.Push(keys::Char('q'));  // leaves the PICK box (or a graph, then the box)
    } else if (escFrom_ == current) {
      // Esc left the window where it was: a prompt that insists on a value
      // it accepts (the equalizer order, the drive power). Zeros make a
      // field with a decimal point zero; a field too narrow for its point
      // takes a 1 in its last place (its rating is then far above 1 W).
      s_.Push(keys::Home);
      s_.Type(++insisted_ % 2 ? "0000000" : "000001");
      s_.Push(keys::Enter);
      escFrom_ = platform::kNoWindow;
      return;
    } else {
      s_.Push(keys::Esc);
      escFrom_ = current;
      return;
    }
    escFrom_ = platform::kNoWindow;
  }

  Session& s_;
  Random& rng_;
  int randomKeys_;
  bool quitWithEsc_;
  int highestId_ = 0;
  int mainMenuWindows_ = -1;
  int closingKeys_ = 0;
  int insisted_ = 0;
  size_t quitAt_ = 0;
  bool lastReadAtMainMenu_ = false;
  platform::WindowId escFrom_ = platform::kNoWindow;
};

// Byte offsets of every real of the record.
constexpr size_t kRealOffsets[] = {15, 23,  31,  39,  47,  55,  63,  71,  80,  88,
                                   96, 104, 112, 120, 128, 136, 144, 154, 162, 170};

void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  if (at + 8 > b.size()) return;
  const auto bits = std::bit_cast<uint64_t>(v);
  for (size_t i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::vector<uint8_t> DefaultFile() {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < vortamen::kSlotCount; ++i) {
    const auto r = vortamen::EncodeSlot(vortamen::DefaultSystem());
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Default records whose reals, box types and equalizer orders are bad values.
std::vector<uint8_t> BadValues(Random& rng, int perSlot) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[] = {nan,
                        -nan,
                        inf,
                        -inf,
                        0.0,
                        -0.0,
                        -1.0,
                        -1e300,
                        1e300,
                        1e-310,
                        std::numeric_limits<double>::max(),
                        1e9,
                        -40.0};
  std::vector<uint8_t> bytes = DefaultFile();
  for (size_t slot = 0; slot < vortamen::kSlotCount; ++slot) {
    const size_t o = slot * vortamen::kSlotSize;
    for (int i = 0; i < perSlot; ++i) {
      PutReal(bytes, o + kRealOffsets[rng.Below(std::size(kRealOffsets))],
              bad[rng.Below(std::size(bad))]);
    }
    bytes[o + vortamen::slot_offset::kBoxType] =
        static_cast<uint8_t>(rng.Below(4) == 0 ? rng.Below(256) : rng.Below(3));
    const uint32_t order = rng.Below(3) == 0 ? rng.Below(65536) : rng.Below(4);
    bytes[o + vortamen::slot_offset::kEqOrder] = static_cast<uint8_t>(order);
    bytes[o + vortamen::slot_offset::kEqOrder + 1] = static_cast<uint8_t>(order >> 8);
  }
  return bytes;
}

std::vector<uint8_t> RandomBytes(Random& rng, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng.Next());
  return bytes;
}

// The session file a run starts from; none: the program creates it.
std::optional<std::vector<uint8_t>> StartFile(int kind, Random& rng) {
  switch (kind) {
    case 0:
      return std::nullopt;
    case 1:
      return RandomBytes(rng, vortamen::kSessionSize);
    case 2:
      return RandomBytes(rng, rng.Below(vortamen::kSessionSize));  // short, maybe empty
    case 3: {
      auto bytes = BadValues(rng, 20);  // every real bad, most of them many times
      bytes.resize(vortamen::kSessionSize + 1 + rng.Below(200), 0xA5);  // and too long
      return bytes;
    }
    case 4:
      return BadValues(rng, 3);
    default: {
      auto bytes = BadValues(rng, 6);
      bytes.resize(rng.Below(vortamen::kSessionSize));  // cut inside a record
      return bytes;
    }
  }
}

std::vector<uint8_t> Encoded(const std::array<vortamen::SystemSlot, vortamen::kSlotCount>& s) {
  std::vector<uint8_t> bytes;
  for (const auto& slot : s) {
    const auto r = vortamen::EncodeSlot(slot);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

TEST(ProgramFuzz, RandomKeysOnEveryAdapterFromAnySessionFile) {
  struct Display {
    const char* name;
    AdapterKind kind;
  };
  constexpr Display kDisplays[] = {{"vga", AdapterKind::VGA}, {"cga", AdapterKind::CGA},
                                   {"ega", AdapterKind::EGA}, {"herc", AdapterKind::Hercules},
                                   {"mda", AdapterKind::MDA}, {"vgamono", AdapterKind::VGAMono}};
  constexpr int kRuns = 24, kRandomKeys = 75, kFileKinds = 6;
  TempDir dir;
  const fs::path file = dir.Path() / "vortamen.ses";
  const fs::path backup = dir.Path() / "vortamen.ses.bak";
  Random rng(20261222u);
  size_t keysRead = 0;
  for (int run = 0; run < kRuns; ++run) {
    const Display& display = kDisplays[run % std::size(kDisplays)];
    // Each round of six runs pairs the file kinds with other displays.
    const int fileKind = (run + run / static_cast<int>(std::size(kDisplays))) % kFileKinds;
    SCOPED_TRACE("run " + std::to_string(run) + " on " + display.name + ", file kind " +
                 std::to_string(fileKind));
    fs::remove(file);
    fs::remove(backup);
    const auto original = StartFile(fileKind, rng);
    if (original) WriteBytes(file, *original);

    platform::MachineConfig config;
    config.adapter = display.kind;
    Session s(dir.Path(), config);
    FuzzRun driven(s, rng, kRandomKeys, run % 2 == 0);
    const bool ended = driven.Go();
    keysRead += driven.KeysRead();
    if (!ended) continue;

    const auto written = ReadBytes(file);
    ASSERT_EQ(written.size(), vortamen::kSessionSize);
    EXPECT_EQ(written, Encoded(s.Program().Slots()));
    const bool damaged = original && original->size() != vortamen::kSessionSize;
    EXPECT_EQ(fs::exists(backup), damaged);
    if (damaged) {
      EXPECT_EQ(ReadBytes(backup), *original);
    }

    Session reload(dir.Path(), config);
    EXPECT_FALSE(reload.Go());
    EXPECT_EQ(Encoded(reload.Program().Slots()), Encoded(s.Program().Slots()));
  }
  // Most sequences reach their end (a random Enter on Quit ends one early).
  EXPECT_GT(keysRead, static_cast<size_t>(kRuns * kRandomKeys * 3 / 4));
}

}  // namespace
}  // namespace vortamen_test
