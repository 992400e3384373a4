/*
 * Runs the pick list as one loop: draw, read a key, change the state, until Enter or Esc. The
 * state is the highlighted index, the index on the top line and the letters typed so far. Moves
 * and searches change only the index and the letters, and Draw then scrolls the list to suit. The
 * drivers are only viewed, not copied, so the caller's list must stay unchanged while the window
 * is open.
 */
#include "box/driver_pick.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "tui/help.h"
#include "tui/templates.h"

namespace box {

namespace {

// The PC's scan codes of Page Up and Page Down, and Backspace's character.
constexpr uint8_t kPageUp = 73, kPageDown = 81;
// Both codes take back a letter.
constexpr uint8_t kBackspace = 8, kDelete = 127;
constexpr int kIdColumn = 2;
constexpr size_t kStatusWidth = core::kDriverIdMaxText;

constexpr std::string_view kHelp[] = {
    "Up, Down, PgUp, PgDn, Home, End: move.  Type the first",
    "letters of an ID to find it.  Enter loads the driver",
    "into the Driver window, Esc leaves the list.",
};

// Folds A to Z only; other bytes of the PC's character set, accented letters included, must match
// exactly.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The ID as the window shows it: its bytes in the PC's character set.
std::string Shown(const LibraryDriver& d) {
  return core::DriverIdText(d.data);
}

bool Begins(const std::string& id, const std::string& typed) {
  if (typed.size() > id.size()) return false;
  for (size_t i = 0; i < typed.size(); ++i)
    if (Lower(id[i]) != Lower(typed[i])) return false;
  return true;
}

// Needs at least one driver: with none, Enter would return index 0 of an empty list. PickDriver
// checks this first.
class PickList {
 public:
  PickList(tui::Ui& ui, std::span<const LibraryDriver> drivers)
      : ui_(ui), drivers_(drivers), count_(static_cast<int>(drivers.size())) {}

  std::optional<size_t> Run() {
    auto& win = ui_.Win();
    tui::OutputGuard out(ui_);
    window_ = ui_.OpenWindow(tui::GreyOnBlue(kPickX1, kPickY1, kPickX2, kPickY2));
    win.SetTitle(window_, "LIBRARY", platform::TitlePlace::UpperCentre);
    win.SetCurrent(window_);
    win.CursorOff();
    std::optional<size_t> chosen;
    for (bool done = false; !done;) {
      Draw();
      const platform::Key k = ui_.ReadKeyRaw();
      if (k.ch == 13) {
        chosen = static_cast<size_t>(current_);
        done = true;
      } else if (k.ch == 27) {
        done = true;
      } else if (k.ch == kBackspace || k.ch == kDelete) {
        // The shorter text may fit an earlier ID, so the search starts again from the top. Once
        // nothing is left, Find leaves the highlight where it is.
        if (!typed_.empty()) typed_.pop_back();
        Find();
      } else if (k.Ordinary()) {
        Type(static_cast<char>(k.ch));
      } else {
        Move(k.scan);
      }
    }
    win.Close(window_);
    return chosen;
  }

 private:
  // Up and Down wrap round, while the page keys stop at the ends: with 30 drivers and 12 lines,
  // Page Down from index 25 goes to 29.
  void Move(uint8_t scan) {
    const int last = count_ - 1;
    switch (scan) {
      case platform::scan::Up:
        current_ = current_ == 0 ? last : current_ - 1;
        break;
      case platform::scan::Down:
        current_ = current_ == last ? 0 : current_ + 1;
        break;
      case kPageUp:
        current_ = std::max(0, current_ - kPickLines);
        break;
      case kPageDown:
        current_ = std::min(last, current_ + kPickLines);
        break;
      case platform::scan::Home:
        current_ = 0;
        break;
      case platform::scan::End:
        current_ = last;
        break;
      case platform::scan::F1:
        tui::ShowHelp(ui_, kHelp, tui::kTopicX, tui::kTopicY);
        // The list takes the output back after the help. Returning here also keeps the typed
        // letters, as help is not a move.
        ui_.Win().SetCurrent(window_);
        return;
      default:
        return;
    }
    typed_.clear();
  }

  // A letter more: the first ID that begins with the letters typed; a
  // letter no ID continues with is not taken.
  void Type(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || typed_.size() >= core::kDriverIdMaxText) return;
    typed_.push_back(c);
    // A failed Find has not moved the highlight, so dropping the letter restores the state before
    // the key.
    if (!Find()) typed_.pop_back();
  }

  bool Find() {
    if (typed_.empty()) return true;
    for (int i = 0; i < count_; ++i)
      if (Begins(Shown(drivers_[static_cast<size_t>(i)]), typed_)) {
        current_ = i;
        return true;
      }
    return false;
  }

  void Draw() {
    auto& win = ui_.Win();
    // The highlighted line stays in view; the list scrolls by as little as
    // it must.
    if (current_ < top_) top_ = current_;
    // With 12 lines and top_ at 0, moving to index 12 makes top_ 1, which puts the highlight on
    // the last line.
    if (current_ >= top_ + kPickLines) top_ = current_ - kPickLines + 1;
    for (int row = 0; row < kPickLines; ++row) {
      const int i = top_ + row;
      std::string text = i < count_ ? Shown(drivers_[static_cast<size_t>(i)]) : "";
      // The text has one byte a character, so resizing pads by columns. Every line is written,
      // blank ones too, which wipes what stood there before.
      text.resize(core::kDriverIdMaxText, ' ');
      if (i == current_) ui_.HighlightOn(window_);
      win.GotoXY(kIdColumn, row + 1);
      win.WriteCp437(text);
      if (i == current_) ui_.HighlightOff(window_);
    }
    // What has been typed, or where the list stands.
    std::string status = typed_.empty()
                             ? std::to_string(current_ + 1) + " of " + std::to_string(count_)
                             : "Find: " + typed_.substr(typed_.size() > 6 ? typed_.size() - 6 : 0);
    // Only the last six letters typed are shown, after the six characters of "Find: ": "Generic
    // 10" gives "Find: ric 10". The padding clears a longer status before it.
    status.resize(kStatusWidth, ' ');
    win.GotoXY(kIdColumn, kPickLines + 1);
    win.WriteCp437(status);
  }

  tui::Ui& ui_;
  std::span<const LibraryDriver> drivers_;
  int count_;
  int current_ = 0;
  int top_ = 0;
  std::string typed_;
  tui::WindowId window_ = platform::kNoWindow;
};

}  // namespace

std::optional<size_t> PickDriver(tui::Ui& ui, std::span<const LibraryDriver> drivers) {
  if (drivers.empty()) return std::nullopt;
  return PickList(ui, drivers).Run();
}

}  // namespace box
