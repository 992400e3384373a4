/*
 * Two tables of member pointers and scale factors let one routine, RunScaledWindow, serve both the
 * line and the fibre window: it scales stored values into fields, runs the window and scales
 * changed values back. The density is refreshed after either window, because cL is edited in one
 * and Porosity in the other. Windows must be opened first, as the run and show functions take
 * their ids.
 */
#include "morvelin/line_windows.h"

#include <array>
#include <vector>

#include "box/derived.h"
#include "morvelin/help_texts.h"
#include "morvelin/layout.h"
#include "morvelin/misc_calc.h"
#include "tui/data_window.h"

namespace morvelin {

namespace {

// clang-format off
constexpr std::array<ScaledField, 6> kLineFields{{
    {&SystemSlot::LineLength,     1.0,     8, 1, 2, 4},  // m
    {&SystemSlot::PackingDensity, 1.0,     8, 2, 1, 3},  // kg/m³
    {&SystemSlot::Flare,          1.0,     8, 3, 2, 6},  // ratio
    {&SystemSlot::CouplingVolume, 1000.0,  8, 4, 1, 5},  // litres
    {&SystemSlot::cL,             1.0,     8, 5, 1, 4},  // m/s
    {&SystemSlot::S0,             10000.0, 8, 6, 1, 5},  // cm²
}};
// Columns start right after the label: "Porosity = " takes 11 characters, so its field begins at
// 12.
constexpr std::array<ScaledField, 5> kFiberFields{{
    {&SystemSlot::FiberDiameter,  1000.0,  7, 1, 6, 7},  // mm
    {&SystemSlot::rhof,           1.0,     7, 2, 1, 5},  // kg/m³
    {&SystemSlot::DragA,          1.0,    12, 3, 1, 3},
    {&SystemSlot::DragExp,        1.0,    12, 4, 1, 3},
    {&SystemSlot::Porosity,       1.0,    12, 5, 2, 3},
}};
// clang-format on

tui::WindowId OpenWithLabels(tui::Ui& ui, const platform::WindowTemplate& t,
                             std::span<const std::string_view> labels) {
  const tui::WindowId w = ui.OpenWindow(t);
  for (size_t i = 0; i < labels.size(); ++i) {
    // Window coordinates start at 1, so label 0 goes to row 1, matching the field rows in the
    // tables.
    ui.Win().WriteAt(1, static_cast<int>(i) + 1, labels[i]);
  }
  return w;
}

}  // namespace

std::span<const ScaledField> LineFields() {
  return kLineFields;
}
std::span<const ScaledField> FiberFields() {
  return kFiberFields;
}

tui::WindowId OpenLineWindow(tui::Ui& ui) {
  return OpenWithLabels(ui, layout::kLineWindow, layout::kLineLabels);
}
tui::WindowId OpenFiberWindow(tui::Ui& ui) {
  return OpenWithLabels(ui, layout::kFiberWindow, layout::kFiberLabels);
}
tui::WindowId OpenDensityArea(tui::Ui& ui) {
  const std::array<std::string_view, 2> lines{layout::kDensityLine1, layout::kDensityLine2};
  return OpenWithLabels(ui, layout::kDensityArea, lines);
}

bool RunScaledWindow(tui::Ui& ui, tui::WindowId window, std::span<const ScaledField> fields,
                     std::span<const tui::Topic> topics, SystemSlot& slot, bool displayOnly) {
  std::vector<tui::FieldDef> defs;
  for (const ScaledField& f : fields) {
    defs.push_back(tui::FieldDef::Real(f.column, f.row, f.decimals, f.width));
    // An S0 of 0.025 m² times 10000 is shown as 250 cm².
    defs.back().value = slot.*f.member * f.factor;
  }
  const tui::OutputGuard keep(ui);
  const bool changed = tui::RunDataWindowWithTopics(ui, window, defs, displayOnly, false, topics);
  // Leaving here keeps the stored values exact, with no rounding from scaling back and forth.
  if (displayOnly || !changed) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    slot.*fields[i].member = defs[i].value / fields[i].factor;
  }
  return true;
}

void ShowInLineDensity(tui::Ui& ui, tui::WindowId densityArea, SystemSlot& slot) {
  const double rhoL = InLineAirDensity(slot.cL, slot.Porosity);
  // The slot may keep an older value while the raw result is what gets written below.
  box::StoreIfFinite(slot.rhoL, rhoL);
  const tui::OutputGuard keep(ui, densityArea);
  ui.Win().GotoXY(layout::kDensityColumn, layout::kDensityRow);
  tui::WriteReal(ui, rhoL, kRhoLDecimals, kRhoLWidth);
}

tui::WindowId OpenLambdaArea(tui::Ui& ui) {
  return ui.OpenWindow(layout::kLambdaArea);
}

void ShowLambda(tui::Ui& ui, tui::WindowId lambdaArea, double lambda) {
  const tui::OutputGuard keep(ui, lambdaArea);
  // Clearing first removes the previous value.
  ui.Win().Clear();
  ui.Win().GotoXY(1, 1);
  ui.Win().Write(layout::kLambdaLabel);
  tui::WriteReal(ui, lambda, kLambdaDecimals, kLambdaWidth);
}

void RunLineWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly) {
  // The result is ignored: a newly shown slot needs its density redrawn even though nothing was
  // edited.
  RunScaledWindow(ui, w.line, kLineFields, LineTopics(), slot, displayOnly);
  ShowInLineDensity(ui, w.density, slot);
}

void RunFiberWindow(tui::Ui& ui, const LineWindowIds& w, SystemSlot& slot, bool displayOnly) {
  RunScaledWindow(ui, w.fiber, kFiberFields, FiberTopics(), slot, displayOnly);
  ShowInLineDensity(ui, w.density, slot);
}

}  // namespace morvelin
