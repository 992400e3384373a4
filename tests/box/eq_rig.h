// The equalizer windows on a headless screen under a main menu like the box
// programs', and the table-driven checks every program's layout runs.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "box/eq_windows.h"
#include "tests/tui/harness.h"
#include "tui/menu.h"

namespace tui_test {

// A main menu like the box programs': the order item and the data item sit
// just above the equalizer windows.
inline constexpr std::array<tui::MenuItem, 6> kEqRigItems{{
    {"Driver", 7, 1},
    {"Type", 22, 1},
    {"Losses", 33, 1},
    {"Box", 51, 1},
    {"Hp eq", 62, 1},
    {"Eqdata", 67, 2},
}};

struct EqRig : Rig {
  explicit EqRig(const box::EqWindowsLayout& l) : layout(l) {
    tui::MenuDef def{.X1 = 0,
                     .Y1 = 1,
                     .X2 = 79,
                     .Y2 = 15,
                     .textColour = 12,
                     .background = 1,
                     .framed = true,
                     .frameChars = platform::kDoubleFrame,
                     .frameColour = 7,
                     .frameBackground = 1,
                     .enabled = 0x1F,
                     .hotKeys = "dtlbhe"};
    menu = tui::CreateMenu(*ui, kEqRigItems, 0, def);
    orderWindow = box::OpenEqOrderWindow(*ui, layout);
    dataWindow = box::OpenEqDataWindow(*ui, layout);
    panel = std::make_unique<box::EqPanel>(*ui, menu, orderWindow, dataWindow, layout);
  }
  // The order window's text.
  std::string OrderText(const Screen& s) const {
    return Span(s, layout.orderX1, layout.orderY1, layout.orderX2 - layout.orderX1 + 1);
  }
  // Row r (1-based) inside the data window.
  std::string DataRow(const Screen& s, int r) const {
    return Span(s, layout.dataX1 + 1, layout.dataY1 + r, layout.dataX2 - layout.dataX1 - 1);
  }
  bool DataVisible() const { return machine->Windows().Visible(dataWindow); }

  box::EqWindowsLayout layout;
  tui::Menu menu;
  tui::WindowId orderWindow{}, dataWindow{};
  std::unique_ptr<box::EqPanel> panel;
};

// ShowEq of one equalizer in one program's layout: the order text and the
// data window's rows.
struct ShowEqCase {
  const char* what;
  const box::EqWindowsLayout* layout;
  core::EqualizerData eq;
  const char* order;
  std::vector<std::string> rows;
};

inline void CheckShowEq(std::span<const ShowEqCase> cases) {
  for (const ShowEqCase& c : cases) {
    SCOPED_TRACE(c.what);
    EqRig rig(*c.layout);
    rig.panel->ShowEq(c.eq);
    const Screen s = rig.Now();
    EXPECT_EQ(rig.OrderText(s), c.order);
    EXPECT_TRUE(rig.DataVisible());
    EXPECT_TRUE(rig.menu.Enabled(c.layout->dataItem));
    const int rows = static_cast<int>(c.rows.size());
    for (int r = 0; r < rows; ++r) EXPECT_EQ(rig.DataRow(s, r + 1), c.rows[r]);
    // The lower frame edge sits on screen row 5 + order.
    EXPECT_EQ(Span(s, c.layout->dataX1, 5 + rows, 1), "└");
    EXPECT_EQ(Span(s, c.layout->dataX2, 5 + rows, 1), "┘");
    EXPECT_EQ(Span(s, c.layout->dataX1, 4, 1), "┌");
    EXPECT_EQ(Attr(s, c.layout->dataX1 + 1, 5), platform::MakeAttr(7, 1));
  }
}

// F1 in a field of the data window: the topic's lines and its width.
struct EqHelpCase {
  const box::EqWindowsLayout* layout;
  uint16_t order;
  std::vector<Key> moves;  // to the field
  std::string line1, line2;
};

inline void CheckEqHelp(std::span<const EqHelpCase> cases) {
  for (const EqHelpCase& c : cases) {
    SCOPED_TRACE(c.line1);
    EqRig rig(*c.layout);
    core::EqualizerData eq{c.order, 20.0, 20.0, 1.0};
    rig.panel->ShowEq(eq);
    for (const Key& key : c.moves) rig.keys.Push(key);
    rig.keys.Push(k::F1).Then([&](const Screen& s) {
      const int w = static_cast<int>(c.line1.size());
      EXPECT_EQ(Span(s, 15, 16, w), c.line1);
      if (!c.line2.empty()) {
        EXPECT_EQ(Span(s, 15, 17, w), c.line2);
      }
      EXPECT_EQ(Span(s, 13 + w + 3, 15, 1), "┐");
    });
    rig.keys.Push(k::Space);
    // One field: F1 inside its editor; then Enter ends it. More fields: Esc.
    rig.keys.Push(c.order == 1 ? k::Enter : k::Esc);
    EXPECT_FALSE(rig.panel->EditEqData(eq));
    rig.Finish();
  }
}

}  // namespace tui_test
