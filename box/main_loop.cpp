/*
 * Drives a program through its callbacks, one menu choice per pass with any recomputation after
 * it, until Esc or Quit.
 */
#include "box/main_loop.h"

#include "box/session_notice.h"

namespace box {

int RunMainLoop(tui::Ui& ui, const MainLoop& loop) {
  if (loop.session != nullptr) NoticeSessionProblems(ui, *loop.session);
  for (;;) {
    ui.Win().SetCurrent(ui.Win().FullScreen());
    const int choice = tui::RunMenuWithTopics(ui, loop.menu, loop.topics, true);
    const bool recompute = loop.runItem ? loop.runItem(choice) : false;
    const bool quit = choice == loop.quitItem;
    if (recompute && choice != -1 && (!quit || loop.recomputeAfterQuit)) {
      tui::MarkCurrent(ui, loop.menu, choice);
      if (loop.recompute) loop.recompute();
    }
    // This comes before the exit test, so the last pass still runs it after Esc or Quit.
    if (loop.endOfPass) loop.endOfPass();
    if (choice == -1 || quit) return choice;
  }
}

}  // namespace box
