#include "box/air_window.h"

#include <array>
#include <cmath>

#include "tui/data_window.h"

namespace tui {

uint16_t PressureMmHg(double P) {
  const double mm = std::floor(P * 1000.0 + 0.5);
  if (!(mm >= 0.0)) return 0;  // also NaN
  if (mm > 65535.0) return 65535;
  return static_cast<uint16_t>(mm);
}

void WriteAirLabels(Ui& ui, WindowId window) {
  auto& win = ui.Win();
  OutputGuard out(ui, window);
  win.WriteAt(1, 1, "T =       °C");
  win.WriteAt(1, 2, "P =     mm Hg");
}

void ShowAir(Ui& ui, WindowId window, const core::AirConditions& air) {
  auto& win = ui.Win();
  OutputGuard out(ui, window);
  win.GotoXY(5, 1);
  WriteReal(ui, air.T, 1, 4);
  win.GotoXY(5, 2);
  win.WriteCard(PressureMmHg(air.P), 3);
}

bool EditAir(Ui& ui, WindowId window, core::AirConditions& air,
             const std::function<void()>& computeDriverDerived) {
  std::array<FieldDef, 2> fields{FieldDef::Real(4, 1, 1, 4), FieldDef::Cardinal(4, 2, 3)};
  fields[0].value = air.T;
  fields[1].cardinal = PressureMmHg(air.P);
  if (!RunDataWindow(ui, window, fields, false, false)) return false;
  air.T = fields[0].value;
  air.P = fields[1].cardinal / 1000.0;
  core::UpdateAir(air);
  if (computeDriverDerived) computeDriverDerived();
  return true;
}

}  // namespace tui
