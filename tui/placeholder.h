// A stand-in screen for a program whose screens are not built yet: its name in
// a framed window, until Esc.
#pragma once
#include <string_view>

#include "platform/machine.h"

namespace tui {

int RunPlaceholder(platform::Machine& machine, std::string_view name, std::string_view summary);

}  // namespace tui
