/*
 * Runs the equalizer's order and data windows, with the main menu above them, on a headless
 * machine and checks the composed screen. EqRig builds the menu, the two windows and the panel
 * that ties them together, using the layout of one program. ShowEq paints a record. The edit calls
 * read keys, so a test queues its key script, with screen checks placed between keys, before it
 * calls EditEqOrder, EditEqData or RunMenu. The checks then cover the text, the data window's
 * visibility, the menu item's enabled state and the values left in the record.
 */
#include "tui/eq_windows.h"

#include "harness.h"
#include "tui/menu.h"

namespace tui_test {
namespace {

// A main menu like the box programs': the order item and the data item sit
// just above the equalizer windows.
constexpr std::array<tui::MenuItem, 6> kItems{{
    {"Driver", 7, 1},
    {"Type", 22, 1},
    {"Losses", 33, 1},
    {"Box", 51, 1},
    {"Hp eq", 62, 1},
    {"Eqdata", 67, 2},
}};

using tui::WindowId;

// The Rig base is constructed first, so the Ui exists before the menu and windows are opened on
// it.
struct EqRig : Rig {
  explicit EqRig(const tui::EqWindowsLayout& l = tui::kVortamenEqWindows) : layout(l) {
    // Item positions count from the menu's corner: Eqdata at row 2 appears on screen row 1 + 2 =
    // 3. Bits 0 to 4 of enabled are set, so item 5, Eqdata, starts disabled and a test that finds
    // it enabled has seen the panel do it. The hot keys follow the item order, which makes "h"
    // item 4 and "e" item 5.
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
    menu = tui::CreateMenu(*ui, kItems, 0, def);
    orderWindow = tui::OpenEqOrderWindow(*ui, layout);
    dataWindow = tui::OpenEqDataWindow(*ui, layout);
    // The panel gets the rig's own menu, and its changes are read back through rig.menu, so the
    // menu and both windows must exist before this.
    panel = std::make_unique<tui::EqPanel>(*ui, menu, orderWindow, dataWindow, layout);
  }
  // The order window's text.
  std::string OrderText(const Screen& s) const {
    // Both end columns belong to the text, hence the + 1.
    return Span(s, layout.orderX1, layout.orderY1, layout.orderX2 - layout.orderX1 + 1);
  }
  // Row r (1-based) inside the data window.
  std::string DataRow(const Screen& s, int r) const {
    // Leaves out the two frame columns. With the top edge on screen row 4, row 1 is screen row 5.
    return Span(s, layout.dataX1 + 1, layout.dataY1 + r, layout.dataX2 - layout.dataX1 - 1);
  }
  bool DataVisible() const { return machine->Windows().Visible(dataWindow); }

  tui::EqWindowsLayout layout;
  tui::Menu menu;
  WindowId orderWindow{}, dataWindow{};
  // Declared last so that it is destroyed first, while the menu, the layout and the Ui in the base
  // still exist.
  std::unique_ptr<tui::EqPanel> panel;
};

TEST(EqWindows, ShowEqByProgramAndOrder) {
  struct Case {
    const char* what;
    const tui::EqWindowsLayout* layout;
    core::EqualizerData eq;
    const char* order;
    std::vector<std::string> rows;
  };
  // The three values differ, so a row that shows the wrong one fails. Order 1 shows Cr1, order 2
  // shows Cr2 and Dmp, and order 3 shows all three; the labels and decimals depend on the layout.
  const core::EqualizerData eq1{1, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq2{2, 25.0, 31.5, 0.7071};
  const core::EqualizerData eq3{3, 25.0, 31.5, 0.7071};
  const Case cases[] = {
      {"vortamen 1", &tui::kVortamenEqWindows, eq1, "Order = 1 ", {"Cnr =   25.00 Hz"}},
      {"vortamen 2",
       &tui::kVortamenEqWindows,
       eq2,
       "Order = 2 ",
       {"Cnr =   31.50 Hz", "Dmp =  0.7071   "}},
      {"vortamen 3",
       &tui::kVortamenEqWindows,
       eq3,
       "Order = 3 ",
       {"Cr1 =   25.00 Hz", "Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
      {"selvaran 1", &tui::kSelvaranEqWindows, eq1, "Order = 1 ", {"Cr1 =   25.00 Hz"}},
      {"selvaran 2",
       &tui::kSelvaranEqWindows,
       eq2,
       "Order = 2 ",
       {"Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
      {"morvelin 2",
       &tui::kMorvelinEqWindows,
       eq2,
       "Order = 2 ",
       {"Cr2 =   31.5 Hz", "Dmp = 0.7071   "}},
      {"morvelin 3",
       &tui::kMorvelinEqWindows,
       eq3,
       "Order = 3 ",
       {"Cr1 =   25.0 Hz", "Cr2 =   31.5 Hz", "Dmp = 0.7071   "}},
      // A corner of 0 makes the filter flat, but the window stays.
      {"vortamen 1 at 0 Hz",
       &tui::kVortamenEqWindows,
       {1, 0.0, 31.5, 0.7071},
       "Order = 1 ",
       {"Cnr =    0.00 Hz"}},
      // An order above 3 from a damaged file shows as 3.
      {"vortamen 9",
       &tui::kVortamenEqWindows,
       {9, 25.0, 31.5, 0.7071},
       "Order = 3 ",
       {"Cr1 =   25.00 Hz", "Cr2 =   31.50 Hz", "Dmp =  0.7071   "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig for each case, so no window size or enabled item carries over from the one
    // before.
    EqRig rig(*c.layout);
    rig.panel->ShowEq(c.eq);
    const Screen s = rig.Now();
    EXPECT_EQ(rig.OrderText(s), c.order);
    EXPECT_TRUE(rig.DataVisible());
    EXPECT_TRUE(rig.menu.Enabled(c.layout->dataItem));
    // The number of expected rows equals the order shown, not the one stored: the case with order
    // 9 has 3 rows, so its lower edge is on row 8.
    const int rows = static_cast<int>(c.rows.size());
    for (int r = 0; r < rows; ++r) EXPECT_EQ(rig.DataRow(s, r + 1), c.rows[r]);
    // The lower frame edge sits on screen row 5 + order.
    EXPECT_EQ(Span(s, c.layout->dataX1, 5 + rows, 1), "└");
    EXPECT_EQ(Span(s, c.layout->dataX2, 5 + rows, 1), "┘");
    EXPECT_EQ(Span(s, c.layout->dataX1, 4, 1), "┌");
    EXPECT_EQ(Attr(s, c.layout->dataX1 + 1, 5), platform::MakeAttr(7, 1));
  }
}

TEST(EqWindows, OrderZeroHidesTheDataAndDisablesItsItem) {
  EqRig rig;
  // Order 3 comes first so that the window is visible and the item enabled; order 0 then has to
  // undo both.
  rig.panel->ShowEq({3, 20.0, 20.0, 1.0});
  ASSERT_TRUE(rig.DataVisible());
  rig.panel->ShowEq({0, 20.0, 20.0, 1.0});
  const Screen s = rig.Now();
  EXPECT_EQ(rig.OrderText(s), "None      ");
  EXPECT_FALSE(rig.DataVisible());
  EXPECT_FALSE(rig.menu.Enabled(5));
  EXPECT_EQ(Span(s, 67, 3, 6), "      ");  // the item is blank
  EXPECT_EQ(Span(s, 62, 5, 16), std::string(16, ' '));
  // Its letter cannot choose it: "e" is passed over, "h" chooses Hp eq.
  rig.keys.Type("eh");
  // RunMenu returns the zero-based item index, and 4 is Hp eq.
  EXPECT_EQ(tui::RunMenu(*rig.ui, rig.menu, true), 4);
  rig.Finish();
}

TEST(EqWindows, OrderLoopKeepsAnOrderAboveThreeUntilAValidOne) {
  EqRig rig;
  core::EqualizerData eq{0, 20.0, 30.0, 1.0};
  rig.panel->ShowEq(eq);
  // ShowEq writes "None" for order 0, but the open field shows the digit.
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 0 "); });
  rig.keys.Type("7").Push(k::Enter);
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 7 "); });
  rig.keys.Push(k::Esc);
  rig.keys.Then([&](const Screen& s) { EXPECT_EQ(rig.OrderText(s), "Order = 7 "); });
  rig.keys.Type("2").Push(k::Enter);
  // The whole script runs inside this call. Neither Enter nor Esc leaves the loop while the order
  // is 7; the 2 does.
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 2);
  const Screen s = rig.Now();
  EXPECT_EQ(rig.OrderText(s), "Order = 2 ");
  EXPECT_TRUE(rig.DataVisible());
  EXPECT_TRUE(rig.menu.Enabled(5));
  // Order 2 reads Cr2, so 30 appears under the Cnr label and not the 20 of Cr1.
  EXPECT_EQ(rig.DataRow(s, 1), "Cnr =   30.00 Hz");
  EXPECT_EQ(Span(s, 67, 3, 6), "Eqdata");
}

TEST(EqWindows, ChangingTheOrderKeepsTheValues) {
  EqRig rig(tui::kSelvaranEqWindows);
  core::EqualizerData eq{3, 18.0, 22.5, 0.5};
  rig.panel->ShowEq(eq);
  rig.keys.Type("1").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  // Order 1 shows one row, but Cr2 and Dmp stay in the record and come back when order 3 is chosen
  // below.
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   18.00 Hz");
  EXPECT_EQ(Span(rig.Now(), 61, 6, 1), "└");
  rig.keys.Type("3").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 3);
  EXPECT_EQ(eq.Cr2, 22.5);
  EXPECT_EQ(eq.Dmp, 0.5);
  EXPECT_EQ(rig.DataRow(rig.Now(), 2), "Cr2 =   22.50 Hz");
  EXPECT_EQ(rig.DataRow(rig.Now(), 3), "Dmp =  0.5000   ");
}

TEST(EqWindows, StoredOrderAboveThreeChangesOnlyWhenTheUserChangesIt) {
  EqRig rig;
  core::EqualizerData eq{9, 20.0, 20.0, 1.0};
  rig.panel->ShowEq(eq);
  // F1 in the order field gives the default topic.
  rig.keys.Push(k::F1).Then(
      [](const Screen& s) { EXPECT_EQ(Span(s, 42, 10, 31), "No help available on this item."); });
  // Closes the help and returns to the order field.
  rig.keys.Push(k::Space);
  rig.keys.Push(k::Enter);  // keeps the 3 shown
  rig.panel->EditEqOrder(eq);
  // Enter on the unchanged field must not write the displayed 3 over the stored 9.
  EXPECT_EQ(eq.EqOrder, 9);
  rig.keys.Type("1").Push(k::Enter);
  rig.panel->EditEqOrder(eq);
  rig.Finish();
  EXPECT_EQ(eq.EqOrder, 1);
}

TEST(EqWindows, DataWindowStoresOnlyTheFieldsOfTheOrder) {
  EqRig rig;
  core::EqualizerData eq{2, 20.0, 30.0, 1.0};
  rig.panel->ShowEq(eq);
  // Order 2: field 1 is Cr2, field 2 is Dmp with 4 decimals.
  rig.keys.Push(k::Down).Push(k::Right).Type("1414").Push(k::Enter).Push(k::Enter);
  // The decimal point is not typed: 1414 gives 1.414. The first Enter ends the field and the
  // second ends the window and stores. Cr1 has no field at order 2 and so keeps its 20.
  EXPECT_TRUE(rig.panel->EditEqData(eq));
  EXPECT_EQ(eq.Dmp, 1.414);
  EXPECT_EQ(eq.Cr1, 20.0);
  EXPECT_EQ(eq.Cr2, 30.0);
  // A corner of 0 is stored as entered.
  rig.keys.Push(k::Right).Type("0 ").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(rig.panel->EditEqData(eq));
  EXPECT_EQ(eq.Cr2, 0.0);
  // Esc restores and stores nothing.
  rig.keys.Push(k::Right).Type("55").Push(k::Enter).Push(k::Esc);
  // Enter had already ended the field with 55 in it, yet Esc on the window still drops it, and the
  // result is false.
  EXPECT_FALSE(rig.panel->EditEqData(eq));
  rig.Finish();
  EXPECT_EQ(eq.Cr2, 0.0);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cnr =    0.00 Hz");
}

TEST(EqWindows, MorvelinEditsInTheWiderFormatUntilTheNextShowEq) {
  EqRig rig(tui::kMorvelinEqWindows);
  core::EqualizerData eq{1, 20.0, 20.0, 1.0};
  rig.panel->ShowEq(eq);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.0 Hz");
  rig.keys.Push(k::Enter);  // one field: the editor runs at once
  // False because Enter left the value unchanged.
  EXPECT_FALSE(rig.panel->EditEqData(eq));
  rig.Finish();
  // The editor writes two decimals where ShowEq writes one. The extra digit takes the blank, and
  // the text stays that way until ShowEq paints the row again.
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.00Hz");  // over the blank before Hz
  rig.panel->ShowEq(eq);
  EXPECT_EQ(rig.DataRow(rig.Now(), 1), "Cr1 =   20.0 Hz");
}

TEST(EqWindows, ItemHelpFollowsTheOrderAndTheProgram) {
  struct Case {
    const tui::EqWindowsLayout* layout;
    uint16_t order;
    std::vector<Key> moves;  // to the field
    std::string line1, line2;
  };
  const Case cases[] = {
      {&tui::kVortamenEqWindows, 1, {}, "Cnr is the corner frequency of the filter.", ""},
      {&tui::kSelvaranEqWindows, 1, {}, "Cr1 is the corner frequency of the 1st order filter.", ""},
      {&tui::kVortamenEqWindows,
       2,
       {k::Down},
       "Dmp is the filter damping.   ",
       "For Butterworth Dmp = 1.4142."},
      {&tui::kMorvelinEqWindows,
       3,
       {k::Down},
       "Cr2 is the corner frequency of the 2nd order",
       "section.  For Butterworth choose Cr1 = Cr2. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    EqRig rig(*c.layout);
    core::EqualizerData eq{c.order, 20.0, 20.0, 1.0};
    rig.panel->ShowEq(eq);
    for (const Key& key : c.moves) rig.keys.Push(key);
    // The check runs during EditEqData below, in the same pass of the loop, so capturing the case
    // by reference is sound.
    rig.keys.Push(k::F1).Then([&](const Screen& s) {
      // The second line is padded to the width of the first, so one width serves both. For the
      // damping text it is 29: the text fills columns 15 to 43, column 44 is blank and the corner
      // is at 13 + 29 + 3 = 45.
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
    // No value was changed, so both ways out, Enter on a single field and Esc on several, give
    // false.
    EXPECT_FALSE(rig.panel->EditEqData(eq));
    rig.Finish();
  }
}

}  // namespace
}  // namespace tui_test
