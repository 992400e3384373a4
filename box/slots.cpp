/*
 * The slot work that does not depend on the slot type: titles, the end of the run and the report
 * after it. EndRun saves before it resets the screen; its result, negated, is the `saveFailed`
 * that SessionReport takes, with the same session supplying the reason.
 */
#include "box/slots.h"

#include <string>

#include "platform/options.h"
#include "tui/templates.h"

namespace box {

char SlotLetter(int slot) {
  // The mask keeps the letter within A to D: 4 gives 'A' again.
  return static_cast<char>('A' + (slot & 3));
}

void SetSlotTitles(tui::Ui& ui, const SlotTitles& titles, int displayed) {
  const char letter = SlotLetter(displayed);
  if (titles.mainMenu != nullptr) {
    tui::SetMenuTitle(ui, *titles.mainMenu,
                      std::string("Current Displayed System: ") + letter + "══",
                      platform::TitlePlace::LowerRight);
  }
  std::string misc = std::string("Miscellaneous ") + letter + " parameters";
  // Only lengthens, since resize would cut a title already longer than the width.
  if (static_cast<int>(misc.size()) < titles.miscTitleWidth)
    misc.resize(static_cast<size_t>(titles.miscTitleWidth), ' ');
  ui.Win().SetTitle(titles.miscWindow, misc, platform::TitlePlace::UpperCentre);
}

std::string SessionReport(std::string_view program, bool saveFailed,
                          const box::BoxSession& session) {
  if (saveFailed) {
    if (session.Error().empty()) return {};
    return platform::Printable(std::string(program) + ": " + session.Error());
  }
  if (!session.Recreated()) return {};
  return platform::Printable(std::string(program) + ": " + session.Path() +
                             " was removed while the program ran; saved anew");
}

bool EndRun(tui::Ui& ui, box::BoxSession& session,
            const std::vector<box::BoxSession::Record>& records) {
  // Error() is read after Save has run, and a reason left there counts as a failure even when Save
  // returns true.
  const bool saved = session.Save(records) && session.Error().empty();
  auto& win = ui.Win();
  win.HideAll();
  win.SetCurrent(win.FullScreen());
  ui.SetTextColour(uint8_t{tui::kGrey});
  win.SetBg(tui::kBlack);
  win.Clear();
  win.CursorOn();
  return saved;
}

}  // namespace box
