// The drive-power prompt of the box programs' plots: a one-field window
// that offers the power rating and accepts no value above it.
#pragma once
#include <string>
#include <string_view>

#include "platform/windows.h"
#include "tui/ui.h"

namespace box {

struct WattsDef {
  platform::WindowTemplate window;  // opened for the prompt and closed after it
  std::string_view label = "Watts Input = ";
  uint16_t labelColumn = 1, labelRow = 1;
  uint16_t fieldColumn = 14, fieldRow = 1;
  uint16_t decimals = 1;
  uint16_t width = 5;  // wide enough for any rating the driver window takes (9999.9)
};

struct DrivePower {
  double W = 0.0;
  std::string text;  // W with one decimal, no padding ("80.0")
};

// The power a prompt starts from and the most it accepts, for a rating
// `limit`: a rating that is not a positive finite number (a damaged file)
// cannot be met by the unsigned field, so the prompt then offers 1 W and
// accepts any value.
struct WattsLimits {
  double start = 0.0;
  double max = 0.0;  // +inf: no limit
};
WattsLimits LimitsFor(double rating);

// Runs the prompt until the accepted value does not exceed the rating; Esc
// gives back the power first offered, which is always accepted.
DrivePower AskDrivePower(tui::Ui& ui, const WattsDef& def, double rating);

}  // namespace box
