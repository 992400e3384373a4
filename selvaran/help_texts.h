// The item-help topics of selvaran's menus and data windows.
#pragma once
#include <array>

#include "tui/help.h"

namespace selvaran {

// The driver field topics in field order (ID, fS, VAS, QES, QMS, RE, SD, PE,
// xmax), in this program's wording.
extern const std::array<tui::Topic, 9> kDriverTopics;

}  // namespace selvaran
