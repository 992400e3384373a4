// The main loop of a box program. Each pass:
//  1. the full screen is made the output window (between items no window of
//     the screen is the output window, so a pop-up menu closing never raises
//     one over another); the main menu runs with its topics as item help and
//     Esc giving -1;
//  2. `runItem` carries out the choice and says whether the data may have
//     changed (Recompute);
//  3. if it did, and the choice is neither -1 nor Quit (nor Quit either when
//     `recomputeAfterQuit`), the main menu's current item is set to the
//     choice (MarkCurrent) and `recompute` runs;
//  4. `endOfPass` runs (the program copies Current into its slot);
//  5. after -1 (Esc) or Quit the loop ends; the program then ends its run.
#pragma once
#include <functional>
#include <span>

#include "box/box_session.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

struct MainLoop {
  tui::Menu& menu;
  std::span<const tui::Topic> topics;  // one per main-menu item
  int quitItem = 0;
  // The transmission-line program recomputes after Quit as after any item.
  bool recomputeAfterQuit = false;
  std::function<bool(int item)> runItem = {};  // called for -1 (Esc) too
  std::function<void()> recompute = {};        // may be empty
  std::function<void()> endOfPass = {};        // may be empty
  // The session file: when it could not be read or cannot be saved, a
  // notice says so before the first menu (the end of the run still reports
  // a failure to save).
  const box::BoxSession* session = nullptr;
};

// Runs passes until Esc or Quit; returns the last choice (-1 or quitItem).
int RunMainLoop(tui::Ui& ui, const MainLoop& loop);

}  // namespace box
