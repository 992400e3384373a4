#include "box/watts.h"

#include <cmath>
#include <limits>

#include "tui/data_window.h"

namespace box {

WattsLimits LimitsFor(double rating) {
  if (std::isfinite(rating) && rating > 0.0) return {rating, rating};
  return {1.0, std::numeric_limits<double>::infinity()};
}

DrivePower AskDrivePower(tui::Ui& ui, const WattsDef& def, double rating) {
  const WattsLimits limits = LimitsFor(rating);
  tui::OutputGuard out(ui);
  tui::WindowId w = ui.OpenWindow(def.window);
  ui.Win().WriteAt(def.labelColumn, def.labelRow, def.label);
  // The field is filled once: a refused value stays in it for the next run,
  // and Esc gives back the power offered at first.
  tui::FieldDef field[1] = {
      tui::FieldDef::Real(def.fieldColumn, def.fieldRow, def.decimals, def.width)};
  field[0].value = limits.start;
  tui::RunUntilAccepted(ui, w, field[0], false,
                        [&](const tui::FieldDef& f) { return f.value <= limits.max; });
  ui.Win().Close(w);
  DrivePower p;
  p.W = field[0].value;
  p.text = tui::RealText(p.W, 1).value_or("");
  return p;
}

}  // namespace box
