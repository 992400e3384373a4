// The PICK box lines chosen by the plotted systems' types, the letters it
// takes, and the outlet graphs' titles and units.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "selvaran/plots.h"

namespace selvaran {
namespace {

SystemSlot Typed(uint8_t rear, uint8_t front) {
  SystemSlot s = DefaultSystem();
  s.RearType = rear;
  s.FrontType = front;
  return s;
}

std::vector<std::string> Texts(const std::vector<graph::PickLine>& lines) {
  std::vector<std::string> t;
  for (const auto& l : lines) t.emplace_back(l.text);
  return t;
}

TEST(SelvaranPlots, PickLinesFollowTheCommonTypes) {
  const std::vector<std::string> head = {"╔═══>PICK<═══╗", "║    Mag     ║", "║   Phase    ║",
                                         "║   vc mAg   ║", "║   vc pHs   ║", "║    Spl     ║",
                                         "║   Dr exc   ║"};
  const std::vector<std::string> tail = {"║    Quit    ║", "╚════════════╝"};
  struct Case {
    const char* name;
    std::vector<SystemSlot> systems;
    std::vector<std::string> middle;
    RearKind rear;
    FrontKind front;
  };
  const Case cases[] = {
      {"the default alone",
       {DefaultSystem()},
       {"║rear pR exc ║", "║Frnt vn vel ║"},
       RearKind::Pr,
       FrontKind::pVent},
      {"PR and closed rears, vent fronts",
       {Typed(0, 1), Typed(2, 2)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::Mvent},
      {"PR and closed rears, pipe fronts",
       {Typed(0, 1), Typed(2, 1)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::pVent},
      {"pipe and PR fronts",
       {Typed(1, 1), Typed(1, 0)},
       {"║rear Vn vel ║", "║Frnt vn vel ║"},
       RearKind::Vented,
       FrontKind::Mvent},
      {"PR front and none",
       {Typed(1, 0), Typed(1, 4)},
       {"║rear Vn vel ║", "║Frnt vn vel ║"},
       RearKind::Vented,
       FrontKind::Mvent},
      {"all PR fronts",
       {Typed(0, 0), Typed(0, 0), Typed(0, 0)},
       {"║rear pR exc ║", "║Frnt pr exc ║"},
       RearKind::Pr,
       FrontKind::Pr},
      {"no front chamber anywhere",
       {Typed(1, 4), Typed(1, 3)},
       {"║rear Vn vel ║"},
       RearKind::Vented,
       FrontKind::None},
      {"closed rears, no fronts", {Typed(2, 4)}, {}, RearKind::Closed, FrontKind::None},
      {"vented and PR rears",
       {Typed(1, 2), Typed(0, 2), Typed(1, 2), Typed(1, 2)},
       {"║Frnt vn vel ║"},
       RearKind::Closed,
       FrontKind::Mvent},
      {"damaged codes", {Typed(9, 200)}, {}, RearKind::Closed, FrontKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommonTypes t = CommonTypesOf(c.systems);
    EXPECT_EQ(t.rear, c.rear);
    EXPECT_EQ(t.front, c.front);
    std::vector<std::string> want = head;
    want.insert(want.end(), c.middle.begin(), c.middle.end());
    want.insert(want.end(), tail.begin(), tail.end());
    const auto lines = PickLines(t);
    EXPECT_EQ(Texts(lines), want);
    for (const auto& l : lines) {
      if (l.text == "║rear pR exc ║" || l.text == "║rear Vn vel ║") {
        EXPECT_EQ(l.keys, "RV");
      }
      if (l.text.substr(0, 7) == "║Frnt") {
        EXPECT_EQ(l.keys, "F");
      }
    }
  }
}

TEST(SelvaranPlots, PickTakesTheTenLettersInEitherCase) {
  const auto keys = PickKeys();
  const std::string letters = "ADFHMPQRSV";
  for (int c = 0; c < 256; ++c) {
    const bool want =
        letters.find(static_cast<char>(std::toupper(c))) != std::string::npos && std::isalpha(c);
    EXPECT_EQ(keys.test(static_cast<size_t>(c)), want) << c;
  }
}

TEST(SelvaranPlots, OutletGraphTitlesAndUnits) {
  struct Case {
    const char* name;
    CommonTypes types;
    bool single;
    const char *rearTitle, *rearUnit, *frontTitle, *frontUnit;
  };
  const Case cases[] = {
      {"one vented rear, pipe front",
       {RearKind::Vented, FrontKind::pVent},
       true,
       "REAR VENT AIR SPEED @ ",
       "%c  ",
       "FRONT VENT AIR SPEED @ ",
       "%c  "},
      {"one PR rear, PR front",
       {RearKind::Pr, FrontKind::Pr},
       true,
       "REAR PR EXCURSION @ ",
       "mm",
       "FRONT PR EXCURSION @ ",
       "mm"},
      {"one closed rear, no front",
       {RearKind::Closed, FrontKind::None},
       true,
       "REAR PR EXCURSION @ ",
       "mm",
       "FRONT PR EXCURSION @ ",
       "mm"},
      {"several vented rears, lumped fronts",
       {RearKind::Vented, FrontKind::Mvent},
       false,
       "VENT AIR SPEED @ ",
       "%c  ",
       "FRONT VENT AIR SPEED @ ",
       "%c  "},
      {"several of mixed rears",
       {RearKind::Closed, FrontKind::Pr},
       false,
       "PR EXCURSION @ ",
       "mm  ",
       "FRONT PR EXCURSION @ ",
       "mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutletGraphText rear = RearOutletGraph(c.types, c.single);
    EXPECT_EQ(rear.title, c.rearTitle);
    EXPECT_EQ(rear.unit, c.rearUnit);
    const OutletGraphText front = FrontOutletGraph(c.types);
    EXPECT_EQ(front.title, c.frontTitle);
    EXPECT_EQ(front.unit, c.frontUnit);
  }
}

}  // namespace
}  // namespace selvaran
