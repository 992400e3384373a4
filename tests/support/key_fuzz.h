// Pseudo-random key sequences (with short purposeful ones mixed in) through
// a whole run of a box program, with invariants checked before every key: no
// unconvertible number on the screen (text or graphics), every window inside
// the screen; at the main menu, no window left open and the program's own
// checks of what the screen must show. The run ends with keys that lead back
// to the main menu and end the program there with Esc or Quit.
//
//   Random rng(seed);
//   KeyFuzz<Session> run(session, rng, kFuzzKeys, 75, /*quitWithEsc=*/true,
//                        [&](const platform::Screen& s) { return ""; });
//   run.Go();
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/screen_dump.h"
#include "tests/support/unconverted_number.h"

namespace testing_support {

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

// Whether `text` (UTF-8) stands on the screen from (col, row).
bool ScreenShows(const platform::Screen& s, int col, int row, std::string_view text);

// What random keys a program gets.
struct FuzzKeys {
  // Ordinary characters random keys draw from: hot letters, PICK letters,
  // what number fields take.
  std::string_view typed;
  // Short purposeful sequences pushed at the main menu: '>' is Right, '\x1f'
  // Down, '\r' Enter, '#' one to five random digits.
  std::span<const std::string_view> macros;
  // The main menu's letters that stand in for Esc and Quit during the random
  // part (the run goes on until its closing keys).
  std::string_view mainLetters;
  int quitItem = 0;  // the main menu's Quit item
};

// One random key.
platform::Key RandomKey(Random& rng, std::string_view typed);

struct InvariantBroken {};

// `Run` is a testing_support::ProgramRun whose program has MainMenu().
template <class Run>
class KeyFuzz {
 public:
  // Returns what is wrong with the screen at the main menu, or "".
  using MainMenuCheck = std::function<std::string(const platform::Screen&)>;

  KeyFuzz(Run& s, Random& rng, const FuzzKeys& keys, int randomKeys, bool quitWithEsc,
          MainMenuCheck check)
      : s_(s),
        rng_(rng),
        keys_(keys),
        randomKeys_(randomKeys),
        quitWithEsc_(quitWithEsc),
        check_(std::move(check)) {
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
                    << ScreenText(s_.Screen());
      return false;
    }
    // The end comes from the main menu only: the closing Esc or Quit, or
    // Quit chosen there by an earlier key.
    const size_t last = s_.Keys().KeysRead() - 1;
    if (last != quitAt_) {
      EXPECT_TRUE(lastReadAtMainMenu_ && s_.Program().MainMenu().current == keys_.quitItem)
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

  [[noreturn]] void Fail(size_t keysRead, const std::string& what, const platform::Screen& screen) {
    ADD_FAILURE() << what << " before key " << keysRead << "\n" << ScreenText(screen);
    throw InvariantBroken{};
  }

  // The screen last shown, and the program's windows now.
  void Check(size_t keysRead) {
    const auto& graphics = s_.Keys().LastGraphics();
    if (graphics) {
      const platform::Framebuffer& fb = *graphics;
      const int row = UnconvertedNumberRow(fb.text.data(), fb.TextCols(), fb.TextRows());
      if (row >= 0)
        Fail(keysRead, "graphics text row " + std::to_string(row) + " shows nan or inf",
             s_.Keys().LastScreen());
    } else {
      const platform::Screen& screen = s_.Keys().LastScreen();
      const int row =
          UnconvertedNumberRow(screen.cells.data(), platform::kScreenCols, platform::kScreenRows);
      if (row >= 0)
        Fail(keysRead, "screen row " + std::to_string(row) + " shows nan or inf", screen);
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
        Fail(keysRead, "window " + std::to_string(id) + " outside the screen",
             s_.Keys().LastScreen());
    }
    if (!AtMainMenu()) return;
    // The main menu waits for a key: nothing is left open or written over.
    const platform::Screen screen = s_.Screen();
    if (mainMenuWindows_ < 0) mainMenuWindows_ = open;
    if (open != mainMenuWindows_)
      Fail(keysRead,
           "the main menu has " + std::to_string(open) + " windows open, at first " +
               std::to_string(mainMenuWindows_),
           screen);
    const std::string wrong = check_(screen);
    if (!wrong.empty()) Fail(keysRead, wrong + " at the main menu", screen);
  }

  void PushMacro() {
    const std::string_view m = keys_.macros[rng_.Below(static_cast<uint32_t>(keys_.macros.size()))];
    for (char c : m) {
      if (c == '>') {
        s_.Push(platform::keys::Right);
      } else if (c == '\x1f') {
        s_.Push(platform::keys::Down);
      } else if (c == '\r') {
        s_.Push(platform::keys::Enter);
      } else if (c == '#') {
        const int digits = 1 + static_cast<int>(rng_.Below(5));
        for (int i = 0; i < digits; ++i)
          s_.Push(platform::keys::Char(static_cast<char>('0' + rng_.Below(10))));
      } else {
        s_.Push(platform::keys::Char(c));
      }
    }
  }

  void BeforeKey(size_t keysRead) {
    namespace keys = platform::keys;
    if (keysRead == 0) return;  // the title box
    Check(keysRead);
    const bool mainMenu = AtMainMenu();
    lastReadAtMainMenu_ = mainMenu;
    if (s_.Keys().Pending() > 0) return;
    if (static_cast<int>(keysRead) <= randomKeys_) {
      if (mainMenu && !keys_.macros.empty() && rng_.Below(3) == 0) {
        PushMacro();
        return;
      }
      platform::Key k = RandomKey(rng_, keys_.typed);
      if (mainMenu && (k == keys::Esc || k == keys::Char('q')))
        k = keys::Char(
            keys_.mainLetters[rng_.Below(static_cast<uint32_t>(keys_.mainLetters.size()))]);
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

  Run& s_;
  Random& rng_;
  FuzzKeys keys_;
  int randomKeys_;
  bool quitWithEsc_;
  MainMenuCheck check_;
  int highestId_ = 0;
  int mainMenuWindows_ = -1;
  int closingKeys_ = 0;
  int insisted_ = 0;
  size_t quitAt_ = 0;
  bool lastReadAtMainMenu_ = false;
  platform::WindowId escFrom_ = platform::kNoWindow;
};

// Random bytes, for a damaged session file.
std::vector<uint8_t> RandomBytes(Random& rng, size_t n);

// Values that no field should hold: NaN, infinities, zeros, negatives, huge
// and tiny numbers.
double BadReal(Random& rng);

}  // namespace testing_support
