// The item-help topics of selvaran's menus and data windows, and its eight
// information pages. Every topic is stored with its lines padded to the
// topic's width (the first line sets the message window's width); every
// topic window's frame starts at (13,15).
#pragma once
#include <array>
#include <span>

#include "tui/help.h"
#include "tui/info_pages.h"

namespace selvaran {

using tui::Topic;

// The driver field topics in field order (ID, fS, VAS, QES, QMS, RE, SD, PE,
// xmax), in this program's wording.
extern const std::array<tui::Topic, 9> kDriverTopics;

inline constexpr int kHelpX = 13;
inline constexpr int kHelpY = 15;

// By menu item or field index.
// The main-menu items' topics (the Driver item's is the driver window's,
// box::kDriverWindowTopic) (all of them in
// menu order: Program::kMainMenu.Topics(), selvaran/program.h).
extern const tui::Topic kRearItemTopic, kRearLossItemTopic, kRearBoxItemTopic, kEqOrderItemTopic,
    kEqDataItemTopic, kFrontItemTopic, kFrontBoxItemTopic, kPassiveTypeItemTopic,
    kPassiveEqItemTopic, kPlotItemTopic, kSystemItemTopic, kMoveItemTopic, kShowItemTopic,
    kMiscItemTopic, kQuitItemTopic;
std::span<const Topic> MiscMenuTopics();     // Pr scr, Info, Tmp&pr
std::span<const Topic> RearTypeTopics();     // Pr, Vented, Closed
std::span<const Topic> FrontTypeTopics();    // pVent, Pr, Mvent, None
std::span<const Topic> PassiveMenuTopics();  // None, Lops, Hips, Both, Rs
// The rear losses window: QAS, QLS for a closed rear chamber, and QPS too
// for a vented or PR one.
std::span<const Topic> RearLossesTopics(bool closed);
// The rear box window by rear type code: 0 Pr (VB, fP, VP, SP), 1 Vented
// (VB, fB, VD), 2 Closed (VB).
std::span<const Topic> RearBoxTopics(int rearType);
// The front box window: a vent (VBF, QAF, fBF, VD) or a PR (VBF, QAF, fPF,
// SPF, VPF, QPF).
std::span<const Topic> FrontBoxTopics(bool pr);

std::span<const tui::InfoPage> InfoPages();

}  // namespace selvaran
