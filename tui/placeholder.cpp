/*
 * Shows a name and a summary in a framed window, blocks until Esc, then wipes the screen and
 * returns 0.
 */
#include "tui/placeholder.h"

#include <string>

#include "tui/templates.h"

namespace tui {

int RunPlaceholder(platform::Machine& machine, std::string_view name, std::string_view summary) {
  auto& win = machine.Windows();
  platform::WindowId w = win.Open(Framed(10, 8, 69, 14, kYellow, kBlue, platform::kDoubleFrame));
  win.SetTitle(w, name, platform::TitlePlace::UpperCentre);
  win.WriteAt(3, 2, summary);
  win.WriteAt(3, 4, "This program's screens are not built yet.");
  win.SetTitle(w, "press Esc to quit", platform::TitlePlace::LowerCentre);
  while (machine.ReadKeyRaw() != platform::keys::Esc) {
  }
  // The full screen is made current first, so that Clear wipes all of it and not the window.
  win.SetCurrent(win.FullScreen());
  win.Close(w);
  win.Clear();
  return 0;
}

}  // namespace tui
