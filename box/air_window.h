// The air conditions window: temperature in degrees Celsius and barometric
// pressure in mm Hg, from which air density and speed of sound follow.
#pragma once
#include <cstdint>
#include <functional>

#include "core/air.h"
#include "tui/ui.h"

namespace box {

// P (metres of mercury) as whole millimetres: P * 1000, a half rounded up;
// limited to 0..65535.
uint16_t PressureMmHg(double P);

// The fixed labels "T =       °C" and "P =     mm Hg" of rows 1 and 2.
void WriteAirLabels(tui::Ui& ui, tui::WindowId window);
// Writes T and P into the window.
void ShowAir(tui::Ui& ui, tui::WindowId window, const core::AirConditions& air);
// Runs the window on T and P. On a change stores them, updates the air and
// calls `computeDriverDerived` (which recomputes and rewrites the derived
// driver quantities of the displayed system); returns whether it changed.
bool EditAir(tui::Ui& ui, tui::WindowId window, core::AirConditions& air,
             const std::function<void()>& computeDriverDerived);

}  // namespace box
