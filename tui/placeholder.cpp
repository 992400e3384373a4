#include "tui/placeholder.h"

#include <string>

namespace tui {

int RunPlaceholder(platform::Machine& machine, std::string_view name, std::string_view summary) {
  auto& win = machine.Windows();
  platform::WindowTemplate t;
  t.x1 = 10;
  t.y1 = 8;
  t.x2 = 69;
  t.y2 = 14;
  t.fg = 14;
  t.bg = 1;
  t.framed = true;
  t.frameChars = platform::kDoubleFrame;
  t.frameFg = 14;
  t.frameBg = 1;
  platform::WindowId w = win.Open(t);
  win.SetTitle(w, name, platform::TitlePlace::UpperCentre);
  win.WriteAt(3, 2, summary);
  win.WriteAt(3, 4, "This program's screens are not built yet.");
  win.SetTitle(w, "press Esc to quit", platform::TitlePlace::LowerCentre);
  while (machine.ReadKeyRaw() != platform::keys::Esc) {
  }
  win.SetCurrent(win.FullScreen());
  win.Close(w);
  win.Clear();
  return 0;
}

}  // namespace tui
