#include "tui/help.h"

#include <array>
#include <string>

#include "harness.h"
#include "platform/cp437.h"
#include "tui/data_window.h"
#include "tui/info_pages.h"
#include "tui/menu.h"

namespace tui_test {
namespace {

// Frame corners of the message window as found on the screen: the yellow on
// green top-left corner and the corners that close it.
struct Box {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  friend bool operator==(const Box&, const Box&) = default;
};
Box FindMessageBox(const Screen& s) {
  const uint8_t a = platform::MakeAttr(14, 2);
  Box b;
  for (int y = 0; y < platform::kScreenRows && b.x1 < 0; ++y)
    for (int x = 0; x < platform::kScreenCols; ++x)
      if (Span(s, x, y, 1) == "┌" && Attr(s, x, y) == a) {
        b.x1 = x, b.y1 = y;
        break;
      }
  if (b.x1 < 0) return b;
  for (int x = b.x1 + 1; x < platform::kScreenCols; ++x)
    if (Span(s, x, b.y1, 1) == "┐") {
      b.x2 = x;
      break;
    }
  for (int y = b.y1 + 1; y < platform::kScreenRows; ++y)
    if (Span(s, b.x1, y, 1) == "└") {
      b.y2 = y;
      break;
    }
  return b;
}

TEST(ShowHelp, WindowGeometryFollowsTheFirstLineAndTheLineCount) {
  const std::string fifty(50, '=');
  struct Case {
    const char* name;
    std::function<void(tui::Ui&)> show;
    Box box;
    std::vector<std::string> inside;  // the lines from (x + 2, y + 1)
  } cases[] = {
      {"no help topic",
       [](tui::Ui& ui) { tui::NoHelpTopic(ui, 7); },
       {40, 9, 74, 11},
       {"No help available on this item."}},
      {"no graphics",
       [](tui::Ui& ui) { tui::ShowNoGraphics(ui); },
       {40, 9, 78, 12},
       {"Video adapter is either MDA or not ", "identified.  Graphics not possible."}},
      {"four lines at (13,15)",
       [&](tui::Ui& ui) {
         tui::ShowHelp(ui, tui::HelpLines{fifty, "two", "three", "-- then SD = πr²."}, 13, 4, 15);
       },
       {13, 15, 66, 20},
       {fifty, "two", "three", "-- then SD = πr²."}},
      {"n counts, not the array",
       [&](tui::Ui& ui) {
         tui::ShowHelp(ui, tui::HelpLines{"abcdefghijklmnopqrstu", "def", "ghi"}, 0, 2, 0);
       },
       {0, 0, 24, 3},
       {"abcdefghijklmnopqrstu", "def"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ui->OpenWindow({.x1 = 5, .y1 = 5, .x2 = 60, .y2 = 20, .fg = 7, .bg = 1, .framed = true});
    rig.ui->Win().WriteAt(10, 6, "under the message");
    const Screen before = rig.Now();
    rig.keys.Then([&](const Screen& s) {
      const Box b = FindMessageBox(s);
      EXPECT_EQ(b, c.box);
      for (size_t i = 0; i < c.inside.size(); ++i)
        EXPECT_EQ(Span(s, b.x1 + 2, b.y1 + 1 + static_cast<int>(i),
                       static_cast<int>(platform::Utf8ToCp437(c.inside[i]).size())),
                  c.inside[i]);
      // One blank column each side of the first line.
      EXPECT_EQ(Span(s, b.x1 + 1, b.y1 + 1, 1), " ");
      EXPECT_EQ(Span(s, b.x2 - 1, b.y1 + 1, 1), " ");
      EXPECT_NE(testing_support::ScreenLine(s, b.y2).find("any key continues"), std::string::npos);
    });
    rig.keys.Push(k::Up);  // any key, extended ones included
    c.show(*rig.ui);
    rig.Finish();
    EXPECT_EQ(rig.Now(), before);
  }
}

TEST(ShowHelp, TitleIsCentredInTheLowerFrameLine) {
  Rig rig;
  rig.keys.Then([](const Screen& s) {
    // 33 cells between the corners of (40,9)-(74,11); the 17-character title
    // starts 8 cells in.
    EXPECT_EQ(Span(s, 41, 11, 33), "────────any key continues────────");
    EXPECT_EQ(Attr(s, 49, 11), platform::MakeAttr(14, 2));
  });
  rig.keys.Push(k::Enter);
  tui::NoHelpTopic(*rig.ui, 0);
  rig.Finish();
}

TEST(ShowHelp, RestoresTheOutputWindowAndLeavesHiddenWindowsHidden) {
  Rig rig;
  auto& win = rig.ui->Win();
  const tui::WindowId a = rig.ui->OpenWindow({.x1 = 0, .y1 = 0, .x2 = 20, .y2 = 5});
  const tui::WindowId popup =
      rig.ui->OpenWindow({.x1 = 30, .y1 = 0, .x2 = 50, .y2 = 5, .hidden = true});
  win.Raise(popup);
  win.Hide(popup);
  win.SetCurrent(a);
  rig.keys.Push(k::Space);
  tui::NoHelpTopic(*rig.ui, 0);
  rig.Finish();
  EXPECT_EQ(win.Current(), a);
  EXPECT_FALSE(win.Visible(popup));
}

TEST(ShowHelp, LinesThatDoNotFitAreCutNotSpilled) {
  Rig rig;
  const Screen before = rig.Now();
  rig.keys.Then([](const Screen& s) {
    // The window is limited to the screen: the 40-wide first line at column 70
    // shows only up to the screen's edge, the longer second line stops at the
    // frame, nothing wraps onto another row.
    EXPECT_EQ(Span(s, 72, 23, 8), "abcdefg│");
    EXPECT_EQ(Span(s, 0, 24, 1), " ");
  });
  rig.keys.Push(k::Space);
  tui::ShowHelp(
      *rig.ui, tui::HelpLines{std::string(40, 'a').replace(0, 8, "abcdefgh"), std::string(70, 'z')},
      70, 2, 22);
  rig.Finish();
  EXPECT_EQ(rig.Now(), before);
}

TEST(ItemHelp, SetAndResetChooseTheProcedure) {
  Rig rig;
  std::vector<int> topics;
  rig.ui->SetItemHelp([&](uint16_t i) { topics.push_back(i); });
  rig.ui->CallItemHelp(3);
  rig.ui->CallItemHelp(0);
  EXPECT_EQ(topics, (std::vector<int>{3, 0}));
  rig.ui->ResetItemHelp();
  rig.keys.Then([](const Screen& s) { EXPECT_EQ(FindMessageBox(s), (Box{40, 9, 74, 11})); });
  rig.keys.Push(k::Esc);
  rig.ui->CallItemHelp(3);
  rig.Finish();
  EXPECT_EQ(topics.size(), 2u);
}

// Three pages; line r of page p reads "page p line r", except page 1's first
// line, which is longer than page 2's.
std::array<tui::InfoPage, 3> Pages(std::vector<std::string>& store) {
  store.clear();
  store.reserve(60);
  std::array<tui::InfoPage, 3> pages{};
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < tui::kInfoPageLines; ++r) {
      store.push_back("page " + std::to_string(p + 1) + " line " + std::to_string(r + 1));
      if (p == 0 && r == 0) store.back() += " and a long tail";
      pages[static_cast<size_t>(p)][static_cast<size_t>(r)] = store.back();
    }
  return pages;
}

// Window (8,1)-(71,23): page line r is at screen row r + 1 from column 10,
// written over all 60 columns.
SteppedBackend::Check PageIs(const std::vector<std::string>& store, int p) {
  return [&store, p](const Screen& s) {
    for (int r : {0, 19}) {
      std::string line = store[static_cast<size_t>((p - 1) * 20 + r)];
      line.resize(60, ' ');
      EXPECT_EQ(Span(s, 10, 2 + r, 60), line) << "page " << p;
    }
  };
}

TEST(InfoPages, KeysTurnPagesRoundAndEscCloses) {
  std::vector<std::string> store;
  const auto pages = Pages(store);
  Rig rig;
  const Screen before = rig.Now();
  rig.keys.Then(PageIs(store, 1)).Then([](const Screen& s) {
    EXPECT_NE(testing_support::ScreenLine(s, 23).find(
                  "press Esc to quit Help - any other key continues."),
              std::string::npos);
    EXPECT_EQ(Span(s, 8, 1, 1), "┌");
    EXPECT_EQ(Span(s, 71, 23, 1), "┘");
    EXPECT_EQ(Attr(s, 10, 2), platform::MakeAttr(14, 2));
  });
  rig.keys.Push(k::Right).Then(PageIs(store, 2));  // an extended key turns the page
  rig.keys.Push(k::F1).Then(PageIs(store, 3));
  rig.keys.Push(k::Space).Then(PageIs(store, 1));  // after the last comes the first
  rig.keys.Push(k::Char('x')).Then(PageIs(store, 2));
  rig.keys.Push(k::Esc);
  tui::ShowInfoPages(*rig.ui, pages);
  rig.Finish();
  EXPECT_EQ(rig.Now(), before);
}

TEST(InfoPages, TitleIsTheCallersAndEscOnTheFirstPageCloses) {
  std::vector<std::string> store;
  const auto pages = Pages(store);
  Rig rig;
  rig.keys.Then([](const Screen& s) {
    EXPECT_NE(testing_support::ScreenLine(s, 23).find("Esc quits"), std::string::npos);
  });
  rig.keys.Push(k::Esc);
  tui::ShowInfoPages(*rig.ui, std::span(pages).first(1), "Esc quits");
  rig.Finish();
  // With no pages at all the viewer still waits for Esc.
  rig.keys.Push(k::Down).Push(k::Esc);
  tui::ShowInfoPages(*rig.ui, {});
  rig.Finish();
}

}  // namespace
}  // namespace tui_test

namespace tui_test {
namespace {

// A whole screen: a driver-like data window with its second field
// highlighted, a marked menu beside it, and the no-help message over both.
TEST(ShowHelp, MessageOverADataWindowAndAMenuGolden) {
  Rig rig;
  const tui::WindowId w = rig.ui->OpenWindow({.x1 = 1,
                                              .y1 = 3,
                                              .x2 = 18,
                                              .y2 = 13,
                                              .fg = 7,
                                              .bg = 1,
                                              .framed = true,
                                              .frameFg = 7,
                                              .frameBg = 1});
  rig.ui->Win().WriteAt(1, 1, "ID:");
  rig.ui->Win().WriteAt(1, 2, " fS =        Hz");
  rig.ui->Win().WriteAt(1, 3, "VAS =        l");
  constexpr std::array<tui::MenuItem, 3> items{{{"Pr", 2, 1}, {"Vented", 2, 2}, {"Closed", 2, 3}}};
  tui::Menu menu = tui::CreateMenu(*rig.ui, items, 1,
                                   {.X1 = 19,
                                    .Y1 = 3,
                                    .X2 = 28,
                                    .Y2 = 7,
                                    .textColour = 7,
                                    .background = 1,
                                    .frameColour = 7,
                                    .frameBackground = 1,
                                    .markChoice = true,
                                    .hotKeys = "pvc"});
  std::vector<tui::FieldDef> f{tui::FieldDef::Text(4, 1, 12), tui::FieldDef::Real(6, 2, 1, 5),
                               tui::FieldDef::Real(6, 3, 1, 5)};
  f[0].text = "Default";
  f[1].value = 40.0;
  f[2].value = 28.3;
  rig.keys.Push(k::Down).Push(k::F1).Then(
      [](const Screen& s) { EXPECT_SCREEN_GOLDEN(s, "tui_help_over_data_window"); });
  rig.keys.Push(k::Space).Push(k::Esc);
  EXPECT_FALSE(tui::RunDataWindow(*rig.ui, w, f, false, false));
  rig.Finish();
  EXPECT_EQ(menu.current, 1);
}

}  // namespace
}  // namespace tui_test
