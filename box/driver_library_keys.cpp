/*
 * Ties the L and S keys of the Driver window to the driver library. LibraryKeys returns two
 * closures. The load one reads the library afresh, tells its problems, lets the user pick and
 * hands back that driver's data. The save one works out the ID, refuses when the ID or the folder
 * is missing, asks before replacing and then reports how the save went. Both talk to the user
 * through Notice, and neither touches the window's fields itself.
 */
#include "box/driver_library_keys.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "box/driver_pick.h"
#include "box/notice_lines.h"
#include "tui/help.h"
#include "tui/templates.h"

namespace box {

namespace {

// A notice of up to four lines (UTF-8); a line longer than a notice holds
// goes on in the next one, broken at a blank.
void Notice(tui::Ui& ui, const std::vector<std::string>& text) {
  const size_t most = static_cast<size_t>(tui::kHelpLineLength);
  std::vector<std::string> lines;
  for (const std::string& paragraph : text) {
    std::vector<std::string> broken = NoticeLines(paragraph, most);
    lines.insert(lines.end(), broken.begin(), broken.end());
  }
  if (lines.size() > static_cast<size_t>(tui::kMaxHelpLines))
    lines.resize(static_cast<size_t>(tui::kMaxHelpLines));
  size_t width = 0;
  // Widths count characters, not bytes: "Ω" is two bytes in UTF-8 but takes one column.
  for (const std::string& l : lines) width = std::max(width, Characters(l));
  // The first line sets the window's width.
  if (!lines.empty()) lines[0].append(width - Characters(lines[0]), ' ');
  // The views point into `lines`, so the padding has to be done before they are made: an append
  // may move a string's buffer.
  std::vector<std::string_view> views(lines.begin(), lines.end());
  tui::ShowHelp(ui, views, tui::kTopicX, tui::kTopicY);
}

// The library's problems, three at most and how many more.
void ShowProblems(tui::Ui& ui, const DriverLibrary& library, std::string_view program) {
  const std::vector<std::string>& notes = library.Notes();
  if (notes.size() <= 2) {
    Notice(ui, notes);
    return;
  }
  // This is reached with three notes or more, so the count is at least 2 and the plural fits: five
  // notes show the first and "4 more problems".
  Notice(ui, {notes[0], std::to_string(notes.size() - 1) + " more problems: '" +
                            std::string(program) + " library' lists them all."});
}

// Asks a yes-or-no question in a window like a notice's; true for Y.
bool Ask(tui::Ui& ui, const std::string& question) {
  auto& win = ui.Win();
  tui::OutputGuard out(ui);
  const int width = static_cast<int>(Characters(question));
  const tui::WindowId w = ui.OpenWindow(
      tui::Framed(static_cast<uint16_t>(tui::kTopicX), static_cast<uint16_t>(tui::kTopicY),
                  static_cast<uint16_t>(tui::kTopicX + width + 3),
                  static_cast<uint16_t>(tui::kTopicY + 2), tui::kYellow, tui::kGreen));
  win.SetTitle(w, "Y or N", platform::TitlePlace::LowerCentre);
  win.GotoXY(2, 1);
  win.Write(question);
  // Esc is among the keys waited for, so it closes the question and counts as a no.
  std::bitset<256> keys;
  for (char c : {'y', 'Y', 'n', 'N', '\x1b'}) keys.set(static_cast<unsigned char>(c));
  const uint8_t answer = ui.WaitKeyInSet(keys);
  win.Close(w);
  return answer == 'y' || answer == 'Y';
}

}  // namespace

DriverLibraryHooks LibraryKeys(tui::Ui& ui, const LibraryPaths& paths) {
  const std::string program = ui.Machine().Config().program;
  DriverLibraryHooks hooks;
  hooks.load = [&ui, &paths, program]() -> std::optional<core::DriverData> {
    const DriverLibrary library = ReadLibrary(paths);
    if (!library.Notes().empty()) ShowProblems(ui, library, program);
    if (library.Drivers().empty()) {
      Notice(ui, {"The driver library has no driver yet.",
                  "S in the Driver window saves the driver shown there."});
      return std::nullopt;
    }
    const std::optional<size_t> chosen = PickDriver(ui, library.Drivers());
    if (!chosen) return std::nullopt;
    // The index belongs to this very library, which ends with the call; the data is copied out
    // before that.
    return library.Drivers()[*chosen].data;
  };
  hooks.save = [&ui, &paths](const core::DriverData& d) {
    LibraryDriver entry;
    entry.data = d;
    entry.id = LibraryIdOf(d);
    if (entry.id.empty()) {
      Notice(ui, {"The library names a driver by its ID: type one of",
                  "1 to 12 characters into the ID field first."});
      return;
    }
    if (paths.user.empty()) {
      Notice(ui, {"The driver library has no folder: neither", "XDG_DATA_HOME nor HOME is set."});
      return;
    }
    // Only the user's file is asked about. Saving under the ID of an installed driver raises no
    // question, as the installed entry is not changed.
    if (UserLibraryHas(paths.user, entry.id) &&
        !Ask(ui, "Replace " + entry.id + " in the driver library?  Y/N"))
      return;
    const SaveResult r = SaveToLibrary(paths.user, entry);
    if (!r.saved) {
      Notice(ui, {"The driver library cannot be saved:", r.reason + "."});
      return;
    }
    // This makes three lines at most with the backup's two, unless Notice has to break one.
    std::vector<std::string> lines{entry.id + (r.replaced ? " replaced" : " saved") +
                                   " in the driver library."};
    if (r.keptBackup) {
      lines.push_back("The damaged library file is kept as");
      lines.push_back(r.backupName + " beside it.");
    }
    Notice(ui, lines);
  };
  return hooks;
}

}  // namespace box
