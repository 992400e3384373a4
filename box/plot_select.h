// The plot selection of the box programs: a pop-up menu for the number of
// systems, then a menu of single systems, pairs or triples, giving PlotSet,
// the 4-bit set of systems to plot (A = 1, B = 2, C = 4, D = 8).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graph/graph.h"
#include "tui/menu.h"
#include "tui/templates.h"
#include "tui/ui.h"

namespace box {

// Bits of PlotSet.
inline constexpr uint8_t kPlotA = 1, kPlotB = 2, kPlotC = 4, kPlotD = 8;
inline constexpr uint8_t kPlotAll = 15;

// The sets chosen by the items of the pairs and triples menus, in item order
// (a,b a,c a,d b,c b,d c,d and a,b,c a,b,d a,c,d b,c,d).
inline constexpr std::array<uint8_t, 4> kSingleSets{kPlotA, kPlotB, kPlotC, kPlotD};
inline constexpr std::array<uint8_t, 6> kPairSets{3, 5, 9, 6, 10, 12};
inline constexpr std::array<uint8_t, 4> kTripleSets{7, 11, 13, 14};

// The items of the menus of the four systems (Show, Move, the single plot
// menu), the plot count menu ("aLl"), the pairs menu (at column 2) and the
// triples menu as the band-pass and transmission-line programs have them.
inline constexpr std::array<tui::MenuItem, 4> kSystemItems{{
    {" A ", 1, 1},
    {" B ", 1, 2},
    {" C ", 1, 3},
    {" D ", 1, 4},
}};
inline constexpr std::array<tui::MenuItem, 4> kPlotCountItems{{
    {"One", 1, 1},
    {"Two", 1, 2},
    {"tHree", 1, 3},
    {"aLl", 1, 4},
}};
inline constexpr std::array<tui::MenuItem, 6> kPlotPairItems{{
    {"a,b", 2, 1},
    {"a,c", 2, 2},
    {"a,d", 2, 3},
    {"b,c", 2, 4},
    {"b,d", 2, 5},
    {"c,d", 2, 6},
}};
inline constexpr std::array<tui::MenuItem, 4> kPlotTripleItems{{
    {"a,b,c", 1, 1},
    {"a,b,d", 1, 2},
    {"a,c,d", 1, 3},
    {"b,c,d", 1, 4},
}};

// A program's four menus: the count menu's items are One, Two, Three and
// All in this order; the others list the systems of kSingleSets, kPairSets
// and kTripleSets in their order.
struct PlotSelectDef {
  tui::MenuDef countDef;
  std::span<const tui::MenuItem> countItems;
  tui::MenuDef singleDef;
  std::span<const tui::MenuItem> singleItems;
  tui::MenuDef pairsDef;
  std::span<const tui::MenuItem> pairsItems;
  tui::MenuDef triplesDef;
  std::span<const tui::MenuItem> triplesItems;
};

// The four menus of a program whose plot menus all have their upper left
// corner at column `x`, row `y`: their lower right corner `width` columns to
// the right (the single systems' menu one column narrower on either side)
// and 5 rows down, the pairs' menu 7; the count menu takes `countKeys`.
constexpr PlotSelectDef PlotSelectAt(uint16_t x, uint16_t y, uint16_t width,
                                     std::string_view countKeys,
                                     std::span<const tui::MenuItem> countItems = kPlotCountItems,
                                     std::span<const tui::MenuItem> pairsItems = kPlotPairItems) {
  const uint16_t x2 = static_cast<uint16_t>(x + width);
  const uint16_t y2 = static_cast<uint16_t>(y + 5);
  return PlotSelectDef{
      .countDef = tui::PopUp(x, y, x2, y2, countKeys),
      .countItems = countItems,
      .singleDef =
          tui::PopUp(static_cast<uint16_t>(x + 1), y, static_cast<uint16_t>(x2 - 1), y2, "abcd"),
      .singleItems = kSystemItems,
      .pairsDef = tui::PopUp(x, y, x2, static_cast<uint16_t>(y2 + 2), ""),
      .pairsItems = pairsItems,
      .triplesDef = tui::PopUp(x, y, x2, y2, ""),
      .triplesItems = kPlotTripleItems,
  };
}

class PlotSelect {
 public:
  // Creates the four pop-up menus (hidden until they run).
  PlotSelect(tui::Ui& ui, const PlotSelectDef& def);

  // Runs the count menu and the menu it leads to; the chosen PlotSet, or 0
  // when Esc left any of them.
  uint8_t Choose();

 private:
  tui::Ui& ui_;
  tui::Menu count_, single_, pairs_, triples_;
};

// Whether a chosen PlotSet can be drawn: not when the menus were left (0),
// and not on a display without graphics, which shows its notice instead.
bool ReadyToPlot(tui::Ui& ui, const graph::Graph& graph, uint8_t plotSet);

// The slot indices of a PlotSet in the order A, B, C, D ({0, 2} for 5);
// `count` receives how many there are.
std::array<int, 4> PlotList(uint8_t plotSet, int& count);

}  // namespace box
