#include "vortamen/program.h"

#include "box/air_window.h"
#include "box/losses_window.h"
#include "box/program_plot.h"
#include "vortamen/help_texts.h"
#include "vortamen/layout.h"

namespace vortamen {

// The windows of the DATA ENTRY screen after the driver window, in the
// order they are opened, each with its fixed labels.
void Program::OpenWindows() {
  auto& win = ui_.Win();
  typeMenu_ = tui::CreateMenu(ui_, layout::kTypeItems, 0, layout::kTypeMenu);
  box_.ventOrPR = ui_.OpenWindow(layout::kVentOrPRWindow);
  win.WriteAt(1, 1, "P-R  AREA:");
  win.WriteAt(1, 2, "       cm");
  box_.losses = box::OpenLossesWindow(ui_, layout::kLossesWindow);
  box_.box = ui_.OpenWindow(layout::kBoxWindow);
  win.WriteAt(1, 1, "VB =        l ");
  win.WriteAt(1, 2, "fB =        Hz");
  win.WriteAt(1, 3, "VP =        l");
  OpenEqWindows();
  OpenSystemMenus();
  OpenAirWindow();
  OpenMiscWindow();
  win.WriteAt(layout::kMiscSystemNoteColumn, layout::kMiscSystemNoteRow, layout::kMiscSystemNote);
  OpenDriverBoxes();
  box_.boxArea = ui_.OpenWindow(layout::kBoxArea);
  box_.systemArea = ui_.OpenWindow(layout::kSystemArea);
  OpenCalculating();
}

void Program::Start() {
  FullRedisplay();
}

// Each item redraws what it changes; no pass recomputes anything more.
void Program::Shown() {
  FullRedisplay();
}

void Program::DriverEdited(bool) {
  RedisplayMisc();
}

void Program::EqEdited() {
  RedisplayMisc();
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  driver_->ShowDriverData(Working().driver, air_);
  tui::MarkCurrent(ui_, typeMenu_, static_cast<int>(KindOf(Working())));
  ShowBoxType();
  eq_->ShowEq(Working().eq);
  RedisplayMisc();
}

// The windows that depend on the box type, and the V/pr item with them.
void Program::ShowBoxType() {
  ShowBox(ui_, box_, Working());
  ShowLosses(ui_, box_, Working());
  ShowVentOrPR(ui_, box_, Working());
  ShowEnabled();
}

void Program::RedisplayMisc() {
  ShowMisc(ui_, box_, Working(), air_);
}

bool Program::ChooseType() {
  const int choice = tui::RunMenuWithTopics(ui_, typeMenu_, TypeTopics(), false);
  // A stored type out of range stays as it is unless another one is chosen.
  if (choice >= 0 && choice != static_cast<int>(KindOf(Working())))
    Working().BoxType = static_cast<uint8_t>(choice);
  ShowBoxType();
  RedisplayMisc();
  return true;
}

bool Program::EditLosses() {
  vortamen::EditLosses(ui_, box_, Working());
  RedisplayMisc();
  return true;
}

bool Program::EditBox() {
  if (vortamen::EditBox(ui_, box_, Working())) {
    ShowVentOrPR(ui_, box_, Working());
    RedisplayMisc();
  }
  return true;
}

bool Program::EditVentOrPR() {
  vortamen::EditVentOrPR(ui_, box_, Working(), air_);
  return true;
}

// The air window stands on the screen; accepted values recompute the
// displayed system's driver quantities and, for a vented box, its vent length.
bool Program::EditAirConditions() {
  const bool changed = box::EditAir(
      ui_, airWindow_, air_, [this] { driver_->ComputeDriverDerived(Working().driver, air_); });
  if (changed && KindOf(Working()) == BoxKind::Vented)
    ShowVentLength(ui_, box_, Working().fB, Working().VentDiameter / 2.0, Working().VB, air_);
  return true;
}

}  // namespace vortamen
