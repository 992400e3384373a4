// The four systems A to D of a box program: the slots, the one on display
// and its working copy `Current`, loaded from and saved to the session file;
// Show and Move with their pop-up menus; the two titles that name the
// displayed system; and the end of the run.
//
// Usage (each program keeps one BoxSlots in its state):
//   slots_.Load(session_, EncodeSlot(DefaultSystem()), DecodeSlot);
//   box::SetSlotTitles(ui_, titles_, slots_.Displayed());
//   tui::DisableItem(ui_, showMenu_, 0);
//   ... main loop: edit slots_.Current(), then slots_.StoreCurrent() ...
//   if (slots_.ChooseShown(ui_, showMenu_, titles_)) FullRedisplay();
//   slots_.CopyTo(ui_, moveMenu_);
//   saveFailed_ = !box::EndRun(ui_, session_, slots_.Records(EncodeSlot));
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "box/box_session.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

inline constexpr size_t kSlotCount = 4;

// Where the displayed system's letter is shown: the main menu's title "Current
// Displayed System: A══" at its lower right, and the miscellaneous window's
// title "Miscellaneous A parameters", centred in its top frame line and, when
// `miscTitleWidth` is larger than the text, padded with blanks to it.
struct SlotTitles {
  tui::Menu* mainMenu = nullptr;
  tui::WindowId miscWindow = platform::kNoWindow;
  int miscTitleWidth = 0;
};

// Writes both titles for slot `displayed` (0 to 3: A to D).
void SetSlotTitles(tui::Ui& ui, const SlotTitles& titles, int displayed);

// The letter of a slot: 'A' to 'D'.
char SlotLetter(int slot);

template <class Slot>
class BoxSlots {
 public:
  // Reads the four records (box::BoxSession::Load with `defaults`, the
  // encoded default system) and decodes each; slot A is then displayed and
  // copied into Current.
  template <class Decode>
  void Load(box::BoxSession& session, std::span<const uint8_t> defaults, Decode decode) {
    const auto records = session.Load(defaults);
    for (size_t i = 0; i < kSlotCount; ++i) slots_[i] = decode(records[i]);
    displayed_ = 0;
    current_ = slots_[0];
  }

  // The four records to save, encoded by `encode` (returning the bytes as
  // any contiguous container).
  template <class EncodeFn>
  std::vector<box::BoxSession::Record> Records(EncodeFn encode) const {
    std::vector<box::BoxSession::Record> records;
    for (const Slot& s : slots_) {
      const auto bytes = encode(s);
      records.emplace_back(bytes.begin(), bytes.end());
    }
    return records;
  }

  Slot& Current() { return current_; }
  const Slot& Current() const { return current_; }
  int Displayed() const { return displayed_; }
  std::array<Slot, kSlotCount>& Slots() { return slots_; }
  const std::array<Slot, kSlotCount>& Slots() const { return slots_; }

  // Copies Current into the displayed slot (the end of every pass of the
  // main loop, and before anything reads the slots).
  void StoreCurrent() { slots_[static_cast<size_t>(displayed_)] = current_; }

  // Runs the Show menu (Esc gives nothing). On another system X: Current is
  // stored, X becomes the displayed system (disabled in the menu, the one
  // before enabled), both titles take its letter and Current becomes a copy
  // of it; returns true, and the caller redisplays Current. Esc, or a choice
  // of the displayed system, changes nothing and returns false.
  bool ChooseShown(tui::Ui& ui, tui::Menu& showMenu, const SlotTitles& titles) {
    const int choice = tui::RunMenu(ui, showMenu, true);
    if (choice < 0 || choice >= static_cast<int>(kSlotCount) || choice == displayed_) return false;
    StoreCurrent();
    tui::EnableItem(ui, showMenu, displayed_);
    tui::DisableItem(ui, showMenu, choice);
    displayed_ = choice;
    SetSlotTitles(ui, titles, displayed_);
    current_ = slots_[static_cast<size_t>(choice)];
    return true;
  }

  // Runs the Move menu (Esc gives nothing); on a choice X the displayed
  // system (Current) is copied into slot X, itself included. The display does
  // not change. Returns true when something was copied.
  bool CopyTo(tui::Ui& ui, tui::Menu& moveMenu) {
    const int choice = tui::RunMenu(ui, moveMenu, true);
    if (choice < 0 || choice >= static_cast<int>(kSlotCount)) return false;
    StoreCurrent();
    slots_[static_cast<size_t>(choice)] = current_;
    return true;
  }

 private:
  std::array<Slot, kSlotCount> slots_{};
  Slot current_{};
  int displayed_ = 0;
};

// The line a program prints about its session file after the screen is
// restored: why it could not be written ("vortamen: <why>"), or that it was
// removed during the run and written anew ("vortamen: vortamen.ses was
// removed while the program ran; saved anew"); empty otherwise. Control
// characters of the file's name show as '?'.
std::string SessionReport(std::string_view program, bool saveFailed,
                          const box::BoxSession& session);

// The end of a run: writes the records to the session file, then hides every
// window, makes the full screen the output window, light grey on black,
// clears it and switches the cursor on. False when the session file could
// not be written (session.Error() says why).
bool EndRun(tui::Ui& ui, box::BoxSession& session,
            const std::vector<box::BoxSession::Record>& records);

}  // namespace box
