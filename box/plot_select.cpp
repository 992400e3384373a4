/*
 * Turns two menu choices into a 4-bit set of systems, and such a set into slot indices. The count
 * menu's item picks the second menu, whose item number then indexes the table of sets, so menu
 * items and tables must keep the same order. Zero stands for no choice throughout, and ReadyToPlot
 * turns it away.
 */
#include "box/plot_select.h"

#include "tui/help.h"

namespace box {

PlotSelect::PlotSelect(tui::Ui& ui, const PlotSelectDef& def)
    : ui_(ui),
      count_(tui::CreateMenu(ui, def.countItems, 0, def.countDef)),
      single_(tui::CreateMenu(ui, def.singleItems, 0, def.singleDef)),
      pairs_(tui::CreateMenu(ui, def.pairsItems, 0, def.pairsDef)),
      triples_(tui::CreateMenu(ui, def.triplesItems, 0, def.triplesDef)) {}

uint8_t PlotSelect::Choose() {
  // Item 3 of the pairs menu, for example, gives kPairSets[3] = 6, systems B and C.
  auto pick = [this](tui::Menu& menu, std::span<const uint8_t> sets) -> uint8_t {
    int i = tui::RunMenu(ui_, menu, true);
    if (i < 0 || static_cast<size_t>(i) >= sets.size()) return 0;
    return sets[static_cast<size_t>(i)];
  };
  switch (tui::RunMenu(ui_, count_, true)) {
    case 0:
      return pick(single_, kSingleSets);
    case 1:
      return pick(pairs_, kPairSets);
    case 2:
      return pick(triples_, kTripleSets);
    case 3:
      return kPlotAll;
    default:
      return 0;
  }
}

// Set 10 gives {1, 3, 0, 0} with count 2; the unused entries also read as slot A, so callers must
// stop at count.
std::array<int, 4> PlotList(uint8_t plotSet, int& count) {
  std::array<int, 4> list{};
  count = 0;
  for (int s = 0; s < 4; ++s) {
    if ((plotSet >> s) & 1u) list[static_cast<size_t>(count++)] = s;
  }
  return list;
}

bool ReadyToPlot(tui::Ui& ui, const graph::Graph& graph, uint8_t plotSet) {
  if (plotSet == 0) return false;
  if (!graph.Geometry().graphics) {
    tui::ShowNoGraphics(ui);
    return false;
  }
  return true;
}

}  // namespace box
