/*
 * Thin helpers for a program's opening screen; SkipTitle checks for emptiness before reading a
 * character, so a missing or empty first argument gives false.
 */
#include "box/start.h"

namespace box {

bool SkipTitle(const platform::Options& options) {
  return !options.args.empty() && !options.args.front().empty() && options.args.front()[0] == 'd';
}

void ShowTitleUnlessSkipped(tui::Ui& ui, std::span<const tui::TitleLine> lines, bool skip) {
  if (!skip) tui::ShowTitleBox(ui, lines);
}

void WriteStatusLine(tui::Ui& ui, std::string_view name) {
  tui::WriteStatusLine(ui, name, kStatusHelp, kStatusHelpColumn);
}

}  // namespace box
