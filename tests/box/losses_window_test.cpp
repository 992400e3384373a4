// The shared losses window on the headless screen: its rows by box type, the
// lossless " ∞", the QBS line where the program puts it, the storage rules
// and the field values a damaged Q starts from.
#include "box/losses_window.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/tui/harness.h"
#include "tui/templates.h"

namespace tui_test {
namespace {

// A losses window at (29,3)-(43,7) and a QBS area at (41,20)-(58,22).
struct LossesRig : Rig {
  LossesRig() {
    window.window = ui->OpenWindow(window.base);
    window.qbsArea = ui->OpenWindow(tui::MiscArea(41, 20, 58, 22));
  }
  box::LossesWindow window{.base = tui::GreyOnBlue(29, 3, 43, 7), .qbsRow = 2};
};

constexpr tui::Topic kLossesTopics[] = {{3, {"QAS"}, 1}, {3, {"QLS"}, 1}, {3, {"QPS"}, 1}};

TEST(LossesWindow, RowsByTypeInfinityAndQBS) {
  struct Case {
    const char* name;
    box::LossQs q;
    bool closed;
    std::string row1, row3, qbs;
    int bottom;
  };
  const Case cases[] = {
      {"PR default",
       {28.0, 14.0, 28.0},
       false,
       "QAS =    28.0",
       "QPS =    28.0",
       "QBS =     7.0",
       7},
      {"closed", {28.0, 14.0, 28.0}, true, "QAS =    28.0", "─────────────", "QBS =     9.3", 6},
      {"lossless",
       {99999.0, 99999.0, 99999.0},
       false,
       "QAS =  ∞     ",
       "QPS =  ∞     ",
       "QBS =  ∞     ",
       7},
      {"unconvertible",
       {std::numeric_limits<double>::quiet_NaN(), 14.0, 28.0},
       false,
       "QAS =        ",
       "QPS =    28.0",
       "QBS =        ",
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LossesRig rig;
    const tui::WindowId other = rig.ui->OpenWindow(tui::Area(0, 0, 5, 0, 7, 0));
    box::ShowLosses(*rig.ui, rig.window, c.q, c.closed);
    const Screen s = rig.Now();
    EXPECT_EQ(Span(s, 30, 4, 13), c.row1);
    EXPECT_EQ(Span(s, 30, 6, 13), c.row3);
    EXPECT_EQ(Span(s, 41, 21, 13), c.qbs);
    EXPECT_EQ(Span(s, 29, c.bottom, 1), "└");
    EXPECT_EQ(rig.ui->Win().Current(), other);
  }
}

TEST(LossesWindow, EditStoresWithinTheLimitsAndRedraws) {
  LossesRig rig;
  box::LossQs q{1e9, 14.0, 28.0};  // a damaged QAS starts the field at 99999.0
  box::ShowLosses(*rig.ui, rig.window, q, false);
  rig.keys.Push(k::Right).Then([](const Screen& s) { EXPECT_EQ(Span(s, 36, 4, 7), "99999.0"); });
  rig.keys.Push(k::Esc);  // the field keeps its value; the highlight moves on
  // QLS 0.0 → 0.1, QPS 999999 → 99999.
  rig.keys.Push(k::Right).Push(k::Home).Type("00000").Push(k::Enter);
  rig.keys.Push(k::F1).Then([](const Screen& s) { EXPECT_EQ(Span(s, 15, 16, 3), "QPS"); });
  rig.keys.Push(k::Space);
  rig.keys.Push(k::Right).Push(k::Home).Type("999999").Push(k::Enter).Push(k::Enter);
  EXPECT_TRUE(box::EditLosses(*rig.ui, rig.window, q, false, kLossesTopics));
  rig.Finish();
  EXPECT_EQ(q.QAS, 99999.0);
  EXPECT_EQ(q.QLS, 0.1);
  EXPECT_EQ(q.QPS, 99999.0);
  EXPECT_EQ(Span(rig.Now(), 30, 5, 13), "QLS =     0.1");
  EXPECT_EQ(Span(rig.Now(), 30, 6, 13), "QPS =  ∞     ");
}

TEST(LossesWindow, ClosedEditsTwoFieldsAndKeepsQPS) {
  LossesRig rig;
  box::LossQs q{28.0, 14.0, -5.0};
  rig.keys.Push(k::Right).Push(k::Home).Type("   50").Push(k::Enter).Push(k::Down).Push(k::Enter);
  EXPECT_TRUE(box::EditLosses(*rig.ui, rig.window, q, true, kLossesTopics));
  rig.Finish();
  EXPECT_EQ(q.QAS, 50.0);
  EXPECT_EQ(q.QPS, -5.0);
  EXPECT_EQ(Span(rig.Now(), 41, 21, 13), "QBS =    10.9");
  EXPECT_EQ(Span(rig.Now(), 29, 6, 1), "└");
}

TEST(LossesWindow, EscChangesNothing) {
  LossesRig rig;
  box::LossQs q{0.0, 14.0, 28.0};
  rig.keys.Push(k::Esc);
  EXPECT_FALSE(box::EditLosses(*rig.ui, rig.window, q, false, kLossesTopics));
  rig.Finish();
  EXPECT_EQ(q.QAS, 0.0);  // not stored: nothing changed
}

}  // namespace
}  // namespace tui_test
