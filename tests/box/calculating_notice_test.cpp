// The "Calculating..." notice: shown and put on the screen at once, blinking
// where the program asks for it (the attribute as the adapter shows it), and
// hidden again with blinking off.
#include <optional>

#include "box/plot.h"
#include "tests/tui/harness.h"
#include "tui/templates.h"

namespace box_test {
namespace {

using tui_test::Span;

TEST(CalculatingNotice, ShowsAtOnceAndBlinksWhereAsked) {
  struct Case {
    const char* name;
    platform::AdapterKind adapter;
    bool blink;
    uint8_t attr;  // of the notice's cells as presented
  };
  const Case cases[] = {
      {"blinking, colour", platform::AdapterKind::VGA, true, platform::MakeAttr(14, 12)},
      {"steady, colour", platform::AdapterKind::VGA, false, platform::MakeAttr(14, 12)},
      {"blinking, monochrome", platform::AdapterKind::VGAMono, true, platform::MakeAttr(7, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tui_test::Rig rig(c.adapter);
    rig.ui->DisableBlink();
    const tui::WindowId w = rig.ui->OpenWindow(tui::Area(53, 12, 67, 12, 14, 12, true));
    rig.machine->Windows().WriteAt(1, 1, "Calculating...");
    std::optional<platform::Frame> shown;
    std::optional<uint8_t> attr;
    rig.keys.onPresent = [&](const platform::Frame& f) {
      shown = f;
      attr = f.text->At(53, 12).attr;
    };
    box::CalculatingNotice(*rig.ui, w, true, c.blink);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->blink, c.blink);
    EXPECT_EQ(attr, c.attr);
    EXPECT_EQ(Span(rig.Now(), 53, 12, 14), "Calculating...");
    box::CalculatingNotice(*rig.ui, w, false, c.blink);
    EXPECT_FALSE(rig.machine->Blink());
    EXPECT_FALSE(rig.machine->Windows().Visible(w));
    EXPECT_EQ(Span(rig.Now(), 53, 12, 14), std::string(14, ' '));
  }
}

TEST(CalculatingNotice, NoWindowDoesNothing) {
  tui_test::Rig rig;
  rig.ui->DisableBlink();
  box::CalculatingNotice(*rig.ui, platform::kNoWindow, true, true);
  EXPECT_FALSE(rig.machine->Blink());
}

}  // namespace
}  // namespace box_test
