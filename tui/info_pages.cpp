#include "tui/info_pages.h"

#include <string>

#include "platform/cp437.h"
#include "tui/templates.h"

namespace tui {
namespace {

constexpr platform::WindowTemplate kInfoTemplate = Framed(8, 1, 71, 23, kYellow, kGreen);

// Every line is written over its whole width, so a page replaces the last.
void ShowPage(Ui& ui, const InfoPage& page) {
  auto& win = ui.Win();
  for (int r = 0; r < kInfoPageLines; ++r) {
    std::string line = platform::Utf8ToCp437(page[static_cast<size_t>(r)]);
    line.resize(kInfoLineLength, ' ');
    win.GotoXY(2, r + 1);
    win.WriteCp437(line);
  }
}

}  // namespace

void ShowInfoPages(Ui& ui, InfoPages pages, std::string_view title) {
  auto& win = ui.Win();
  OutputGuard out(ui);
  const WindowId box = ui.OpenWindow(kInfoTemplate);
  win.SetTitle(box, title, platform::TitlePlace::LowerCentre);
  const size_t count = pages.size();
  if (count > 0) ShowPage(ui, pages[0]);
  size_t next = 1;  // 0-based index of the page the next key shows
  for (;;) {
    const auto [ordinary, code] = ui.ReadKey();
    if (ordinary && code == 27) break;
    if (count == 0) continue;
    if (next >= count) next = 0;
    ShowPage(ui, pages[next]);
    ++next;
  }
  win.Close(box);
}

}  // namespace tui
