// The shared misC/Misc pop-up menu on the headless screen: each item, what
// it says about recomputing, and the air window shown only while it runs.
#include "box/misc_menu.h"

#include <gtest/gtest.h>

#include <array>

#include "box/air_window.h"
#include "tests/support/temp_dir.h"
#include "tests/tui/harness.h"
#include "tui/templates.h"

namespace tui_test {
namespace {

constexpr std::array<tui::MenuItem, 3> kItems{{{"Pr scr", 1, 1}, {"Info", 1, 2}, {"Tmp&pr", 1, 3}}};
constexpr tui::Topic kMiscTopics[] = {{5, {"print"}, 1}, {4, {"info"}, 1}, {3, {"air"}, 1}};
const std::array<tui::InfoPage, 2> kPages{{{"page one"}, {"page two"}}};

struct MiscRig : Rig {
  explicit MiscRig(const platform::MachineConfig& config) : Rig(config) {
    printer.emplace(*ui);
    menu = tui::CreateMenu(*ui, kItems, 0, tui::PopUp(67, 16, 73, 20, "pit"));
    airWindow = ui->OpenWindow(tui::GreyOnBlue(64, 15, 78, 18, true, true));
    box::WriteAirLabels(*ui, airWindow);
    // Between the items of a main loop the full screen is the output window.
    ui->Win().SetCurrent(ui->Win().FullScreen());
  }
  bool Run() {
    return box::RunMiscMenu(*ui, box::MiscMenu{.menu = menu,
                                               .topics = kMiscTopics,
                                               .printer = *printer,
                                               .infoPages = kPages,
                                               .airWindow = airWindow,
                                               .air = air,
                                               .airChanged = [this] { ++airChanges; }});
  }
  std::optional<box::ScreenPrinter> printer;
  tui::Menu menu;
  tui::WindowId airWindow = platform::kNoWindow;
  core::AirConditions air = core::DefaultAir();
  int airChanges = 0;
};

TEST(MiscMenu, ItemsAndWhetherTheyRecompute) {
  testing_support::TempDir dir;
  platform::MachineConfig config;
  config.printerPath = (dir.Path() / "printer.txt").string();
  MiscRig rig(config);
  rig.keys.Type("p");
  EXPECT_FALSE(rig.Run());
  const auto printed = testing_support::ReadBytes(dir.Path() / "printer.txt");
  const std::string text(printed.begin(), printed.end());
  size_t rows = 0;
  for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 2))
    ++rows;
  EXPECT_EQ(rows, 25u);

  rig.keys.Type("i").Then([](const Screen& s) { EXPECT_EQ(Span(s, 10, 2, 8), "page one"); });
  rig.keys.Type("x").Then([](const Screen& s) { EXPECT_EQ(Span(s, 10, 2, 8), "page two"); });
  rig.keys.Push(k::Esc);
  EXPECT_FALSE(rig.Run());

  rig.keys.Push(k::Esc);
  EXPECT_TRUE(rig.Run());  // nothing chosen: the pass recomputes as usual

  // Tmp&pr: the window shows while it runs; 0 °C is accepted.
  EXPECT_FALSE(rig.ui->Win().Visible(rig.airWindow));
  rig.keys.Type("t").Then([&](const Screen& s) {
    EXPECT_TRUE(rig.ui->Win().Visible(rig.airWindow));
    EXPECT_EQ(Span(s, 65, 16, 12), "T =  21.0 °C");
    EXPECT_EQ(Span(s, 65, 17, 13), "P = 750 mm Hg");
  });
  rig.keys.Push(k::Right).Push(k::Home).Type("  00").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.Run());
  EXPECT_FALSE(rig.ui->Win().Visible(rig.airWindow));
  EXPECT_EQ(rig.air.SoundSpeed, 331.4);
  EXPECT_EQ(rig.airChanges, 1);

  // F1 shows the topic of the item highlighted (the last choice).
  rig.keys.Push(k::F1).Then([](const Screen& s) { EXPECT_EQ(Span(s, 15, 16, 3), "air"); });
  rig.keys.Push(k::Space).Push(k::Esc);
  EXPECT_TRUE(rig.Run());
  rig.Finish();
}

}  // namespace
}  // namespace tui_test
