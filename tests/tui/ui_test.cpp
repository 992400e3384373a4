/*
 * Drives the text interface with scripted keys on a headless machine and checks what comes back.
 * The keyboard tests queue keys first, then read them through Ui, where an exhausted script throws
 * instead of blocking. The colour and window tests open windows and compare screen attributes or
 * the window manager's state, and the last one reads the machine's blink setting.
 */
#include "tui/ui.h"

#include "harness.h"
#include "platform/headless.h"

namespace tui_test {
namespace {

TEST(Keyboard, KeysTypedWhileBusyAreLost) {
  platform::ScriptedBackend script;
  platform::Machine machine(script, {});
  tui::Ui ui(machine);
  // `a` and `b` arrive together, so reading `a` drops `b` and the second read gives Up, reported
  // with false and its scan code.
  script.Burst({k::Char('a'), k::Char('b')}).Push(k::Up);
  EXPECT_EQ(ui.ReadKey(), (std::pair<bool, uint8_t>{true, 'a'}));
  EXPECT_EQ(ui.ReadKey(), (std::pair<bool, uint8_t>{false, platform::scan::Up}));
  EXPECT_THROW(ui.WaitKey(), platform::KeysExhausted);
}

TEST(Keyboard, WaitKeyInSetIgnoresEverythingOutsideTheSet) {
  Rig rig;
  std::bitset<256> pick;
  for (char c : std::string_view("rpq")) pick.set(static_cast<uint8_t>(c));
  rig.keys.Push(k::Up).Push(k::F1).Push(k::Char('x')).Push(k::Char('R'));
  // Key{0, 'q'} carries the code of q but no character, so only the seventh key matches; the
  // capital R fails too, since the set holds just `r`.
  rig.keys.Push(k::Enter).Push(platform::Key{0, 'q'}).Push(k::Char('q'));
  EXPECT_EQ(rig.ui->WaitKeyInSet(pick), 'q');
  EXPECT_EQ(rig.keys.KeysRead(), 7u);
  rig.Finish();
}

TEST(Colours, MonochromeTurnsEveryWindowLightGreyOnBlack) {
  for (auto adapter : {platform::AdapterKind::VGA, platform::AdapterKind::Hercules}) {
    Rig rig(adapter);
    const bool colour = rig.ui->ColourDisplay();
    EXPECT_EQ(colour, adapter == platform::AdapterKind::VGA);
    const tui::WindowId w = rig.ui->OpenWindow({.x1 = 2,
                                                .y1 = 2,
                                                .x2 = 20,
                                                .y2 = 6,
                                                .fg = 14,
                                                .bg = 2,
                                                .framed = true,
                                                .frameFg = 12,
                                                .frameBg = 4});
    rig.ui->Win().WriteAt(1, 1, "x");
    // Passed as a variable because SetTextColour rewrites it: 4 becomes 7 on the monochrome
    // adapter.
    uint8_t colourVar = 4;
    rig.ui->SetTextColour(colourVar);
    rig.ui->Win().Write("y");
    const Screen s = rig.Now();
    EXPECT_EQ(Attr(s, 2, 2), colour ? platform::MakeAttr(12, 4) : platform::MakeAttr(7, 0));
    EXPECT_EQ(Attr(s, 3, 3), colour ? platform::MakeAttr(14, 2) : platform::MakeAttr(7, 0));
    EXPECT_EQ(colourVar, colour ? 4 : 7);
    EXPECT_EQ(Attr(s, 4, 3), colour ? platform::MakeAttr(4, 2) : platform::MakeAttr(7, 0));
    // Highlighting and back.
    rig.ui->HighlightOn(w);
    // Highlighting swaps the current pair, 4 on 2, not the 14 on 2 the window was opened with.
    EXPECT_EQ(rig.ui->Win().Fg(), colour ? 2 : 0);
    EXPECT_EQ(rig.ui->Win().Bg(), colour ? 4 : 7);
    rig.ui->HighlightOff(w);
    EXPECT_EQ(rig.ui->Win().Fg(), colour ? 4 : 7);
    EXPECT_EQ(rig.ui->Win().Bg(), colour ? 2 : 0);
  }
}

TEST(Windows, RaiseWindowKeepsTheOutputWindowOnTop) {
  Rig rig;
  auto& win = rig.ui->Win();
  const tui::WindowId a = rig.ui->OpenWindow({.x1 = 0, .y1 = 0, .x2 = 10, .y2 = 3});
  const tui::WindowId hidden =
      rig.ui->OpenWindow({.x1 = 5, .y1 = 1, .x2 = 15, .y2 = 4, .hidden = true});
  const tui::WindowId b = rig.ui->OpenWindow({.x1 = 8, .y1 = 2, .x2 = 20, .y2 = 5});
  // `a` becomes the output window although `b` was opened later; raising `hidden` then shows it,
  // but below `a`.
  win.SetCurrent(a);
  rig.ui->RaiseWindow(hidden);
  EXPECT_TRUE(win.Visible(hidden));
  EXPECT_EQ(win.Top(), a);
  EXPECT_EQ(win.Current(), a);
  (void)b;
}

TEST(Display, DisableBlinkSelectsBrightBackgrounds) {
  Rig rig;
  EXPECT_TRUE(rig.machine->Blink());
  rig.ui->DisableBlink();
  EXPECT_FALSE(rig.machine->Blink());
}

}  // namespace
}  // namespace tui_test
