/*
 * Shows and edits air temperature and pressure in a two-row window, with pressure stored in metres
 * of mercury but displayed and typed as whole millimetres.
 */
#include "box/air_window.h"

#include <array>
#include <cmath>

#include "tui/data_window.h"

namespace box {

uint16_t PressureMmHg(double P) {
  const double mm = std::floor(P * 1000.0 + 0.5);
  if (!(mm >= 0.0)) return 0;  // also NaN
  // Both limits must precede the cast, since converting a double outside uint16_t's range is
  // undefined.
  if (mm > 65535.0) return 65535;
  return static_cast<uint16_t>(mm);
}

void WriteAirLabels(tui::Ui& ui, tui::WindowId window) {
  auto& win = ui.Win();
  tui::OutputGuard out(ui, window);
  win.WriteAt(1, 1, "T =       °C");
  win.WriteAt(1, 2, "P =     mm Hg");
}

void ShowAir(tui::Ui& ui, tui::WindowId window, const core::AirConditions& air) {
  auto& win = ui.Win();
  tui::OutputGuard out(ui, window);
  win.GotoXY(5, 1);
  tui::WriteReal(ui, air.T, 1, 4);
  win.GotoXY(5, 2);
  win.WriteCard(PressureMmHg(air.P), 3);
}

bool EditAir(tui::Ui& ui, tui::WindowId window, core::AirConditions& air,
             const std::function<void()>& computeDriverDerived) {
  std::array<tui::FieldDef, 2> fields{tui::FieldDef::Real(4, 1, 1, 4),
                                      tui::FieldDef::Cardinal(4, 2, 3)};
  fields[0].value = air.T;
  fields[1].cardinal = PressureMmHg(air.P);
  // Edits live in `fields` until here, so returning false leaves `air` untouched.
  if (!tui::RunDataWindow(ui, window, fields, false, false)) return false;
  air.T = fields[0].value;
  // P is rewritten even if only T changed, losing any fraction of a millimetre: 0.7604 becomes
  // 760, then 0.76.
  air.P = fields[1].cardinal / 1000.0;
  // Must run before the callback, which derives driver quantities from the updated air.
  core::UpdateAir(air);
  if (computeDriverDerived) computeDriverDerived();
  return true;
}

}  // namespace box
