#include "selvaran/help_texts.h"

namespace selvaran {

// The lines are stored padded to their topic's width.
// clang-format off
constinit const std::array<tui::Topic, 9> kDriverTopics{{
    {38, {"Driver  make,  model  etc.   Optional,",
          "for your information only.            "}, 2},
    {26, {"Driver resonant frequency."}, 1},
    {49, {"Driver equivalent volume compliance.             ",
          "(Cubic feet) X 28.32 or (cubic inches) X 0.001639",
          "= liters.                                        "}, 3},
    {33, {"Important to have a good value.  ",
          "If only Qt is known, see Qms Help",
          "on how to get working values.    "}, 3},
    {36, {"If only Qt is known, take Qms = 3   ",
          "and then use Qes = QmsQts/(Qms-Qts)."}, 2},
    {37, {"Use driver impedance if Re not known."}, 1},
    {37, {"If unknown, take piston radius as r =",
          "  (cone radius+half surround width)  ",
          "--- then SD = πr². cm² = 6.45in²     "}, 3},
    {30, {"Thermal power rating in watts."}, 1},
    {47, {"One-way linear excursion capability.  Usually  ",
          "between 2 and 8 mm.  InchesX25.4 = millimeters."}, 2},
}};
// clang-format on

}  // namespace selvaran
