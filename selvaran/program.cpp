#include "selvaran/program.h"

#include "box/program_plot.h"
#include "selvaran/layout.h"
#include "selvaran/misc_window.h"
#include "selvaran/model.h"

namespace selvaran {

// The windows of the DATA ENTRY screen after the driver window, in the
// order they are opened.
void Program::OpenWindows() {
  rearMenu_ = tui::CreateMenu(ui_, layout::kRearItems, 0, layout::kRearMenu);
  chambers_.rearLosses = OpenRearLossesWindow(ui_);
  chambers_.rearBox = OpenRearBoxWindow(ui_);
  frontMenu_ = tui::CreateMenu(ui_, layout::kFrontItems, 0, layout::kFrontMenu);
  OpenEqWindows();
  chambers_.frontBox = OpenFrontBoxWindow(ui_);
  OpenPassiveWindows();
  chambers_.connection = OpenConnectionWindow(ui_);
  OpenSystemMenus();
  OpenAirWindow();
  OpenMiscWindow();
  OpenDriverBoxes();
  chambers_.rearArea = ui_.OpenWindow(layout::kRearBoxArea);
  frontArea_ = ui_.OpenWindow(layout::kFrontBoxArea);
  OpenCalculating();
}

// The four systems from the file, each with its derived driver values and
// acoustic elements brought up to date for the air of this run; the driver
// windows show system D's until A is displayed.
void Program::Loaded() {
  for (SystemSlot& slot : slots_.Slots()) {
    ShowDriver(slot);
    RecomputeElements(slot, air_);
  }
  Working() = slots_.Slots()[0];
}

void Program::Start() {
  ApplyConnectionRule();
  Recompute();
  FullRedisplay();
}

void Program::Shown() {
  FullRedisplay();
  ApplyConnectionRule();
}

void Program::Recompute() {
  RecomputeElements(Working(), air_);
  ShowConnection(ui_, chambers_, Working());
}

void Program::DriverEdited(bool changed) {
  if (changed) ShowDriver(Working());
  ShowBoxes();
}

void Program::AirChanged() {
  ShowDriver(Working());
}

// The speed of sound sets the vents: once the air window has closed, the
// rear vent's length (with its warning when it is too short) and the front
// vent's tuning are shown as the new air gives them.
void Program::AirWindowClosed() {
  RecomputeElements(Working(), air_);
  if (FrontOf(Working()) != FrontKind::None) {
    SystemSlot copy = Working();
    selvaran::EditFrontBox(ui_, chambers_, copy, air_, true);
  }
  ShowBoxes();
}

// Shows the driver and stores its derived values in the slot.
void Program::ShowDriver(SystemSlot& slot) {
  driver_->ShowDriverData(slot.driver, air_);
  box::StoreDriverDerived(slot, driver_->Derived());
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  ShowFrontBox(ui_, chambers_, frontMenu_, Working(), air_);
  ShowEnabled();
  ShowDriver(Working());
  tui::MarkCurrent(ui_, rearMenu_, static_cast<int>(RearOf(Working())));
  ShowRearBox(ui_, chambers_, Working());
  ShowRearLosses(ui_, chambers_, Working());
  eq_->ShowEq(Working().eq);
  passive_->ShowPassiveEq(Working().passive);
  ShowBoxes();
}

// The connection window stands only for a rear vent or PR with a front
// chamber (the "sYstem" item with it); a closed rear chamber is always in
// Cascade.
void Program::ApplyConnectionRule() {
  KeepClosedRearInCascade(Working());
  ShowEnabled();
  if (HasConnection(Working())) {
    ui_.Win().Raise(chambers_.connection);
    ShowConnection(ui_, chambers_, Working());
  } else {
    ui_.Win().Hide(chambers_.connection);
  }
}

void Program::ShowBoxes() {
  selvaran::ShowBoxes(ui_, chambers_, frontArea_, Working(), air_);
}

bool Program::ChooseRear() {
  const int choice = tui::RunMenuWithTopics(ui_, rearMenu_, RearTypeTopics(), false);
  // A stored type out of range stays as it is unless another one is chosen.
  if (choice >= 0 && choice != static_cast<int>(RearOf(Working())))
    Working().RearType = static_cast<uint8_t>(choice);
  ShowRearBox(ui_, chambers_, Working());
  ShowRearLosses(ui_, chambers_, Working());
  ShowBoxes();
  ApplyConnectionRule();
  return true;
}

bool Program::EditRearLosses() {
  selvaran::EditRearLosses(ui_, chambers_, Working());
  return true;
}

bool Program::EditRearBox() {
  if (!selvaran::EditRearBox(ui_, chambers_, Working())) return false;
  ShowBoxes();
  return true;
}

bool Program::ChooseFront() {
  // Esc keeps the type, also None, which the three items cannot show.
  const int choice = tui::RunMenuWithTopics(ui_, frontMenu_, FrontTypeTopics(), true);
  constexpr FrontKind kByItem[] = {FrontKind::pVent, FrontKind::Pr, FrontKind::Mvent};
  if (choice >= 0 && choice < static_cast<int>(std::size(kByItem)))
    Working().FrontType = static_cast<uint8_t>(kByItem[static_cast<size_t>(choice)]);
  ApplyConnectionRule();
  ShowFrontBox(ui_, chambers_, frontMenu_, Working(), air_);
  ShowBoxes();
  return true;
}

bool Program::EditFrontBox() {
  selvaran::EditFrontBox(ui_, chambers_, Working(), air_, false);
  ShowBoxes();
  return true;
}

bool Program::ToggleConnection() {
  Working().Connection = static_cast<uint8_t>(ConnectionOf(Working()) == ConnectionKind::Cascade
                                                  ? ConnectionKind::Parallel
                                                  : ConnectionKind::Cascade);
  return true;
}

}  // namespace selvaran
