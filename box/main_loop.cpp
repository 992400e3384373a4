/*
 * Drives a box program's main menu, passing each choice through the caller's callbacks until Esc
 * or Quit. The callbacks run in a fixed order, item, recompute, end of pass, so the last one sees
 * recomputed data.
 */
#include "box/main_loop.h"

#include <string>
#include <string_view>

namespace box {

void NoticeIfUnsaved(tui::Ui& ui, const tui::BoxSession& session) {
  const std::string problem = session.WriteProblem();
  if (problem.empty()) return;
  const std::string_view second = "Changes will be lost when the program ends.";
  std::string first = "Session file cannot be saved: " + problem + ".";
  // The first line sets the window's width.
  if (first.size() < second.size()) first.resize(second.size(), ' ');
  const std::string_view lines[] = {first, second};
  tui::ShowHelp(ui, lines, tui::kTopicX, tui::kTopicY);
}

int RunMainLoop(tui::Ui& ui, const MainLoop& loop) {
  if (loop.session != nullptr) NoticeIfUnsaved(ui, *loop.session);
  for (;;) {
    ui.Win().SetCurrent(ui.Win().FullScreen());
    const int choice = tui::RunMenuWithTopics(ui, loop.menu, loop.topics, true);
    // Without a runItem callback no choice counts as a change.
    const bool recompute = loop.runItem ? loop.runItem(choice) : false;
    const bool quit = choice == loop.quitItem;
    // Esc skips the recompute even when recomputeAfterQuit is set; that flag speaks for Quit
    // alone.
    if (recompute && choice != -1 && (!quit || loop.recomputeAfterQuit)) {
      tui::MarkCurrent(ui, loop.menu, choice);
      if (loop.recompute) loop.recompute();
    }
    // Comes before the exit test, so the final pass gets it too.
    if (loop.endOfPass) loop.endOfPass();
    if (choice == -1 || quit) return choice;
  }
}

}  // namespace box
