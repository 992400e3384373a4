#include "morvelin/program.h"

#include "box/derived.h"
#include "box/program_plot.h"
#include "morvelin/layout.h"

namespace morvelin {

// The windows of the DATA ENTRY screen after the driver window, in the
// order they are opened.
void Program::OpenWindows() {
  line_.line = OpenLineWindow(ui_);
  line_.fiber = OpenFiberWindow(ui_);
  OpenEqWindows();
  OpenPassiveWindows();
  OpenSystemMenus();
  OpenAirWindow();
  OpenMiscWindow();
  OpenDriverBoxes();
  OpenCalculating();
  line_.density = OpenDensityArea(ui_);
  lambdaArea_ = OpenLambdaArea(ui_);
}

void Program::Start() {
  FullRedisplay();
  Recompute();
}

void Program::Shown() {
  FullRedisplay();
}

// Every item but the screen print and the information pages may change the
// displayed system: the model is set up again after it, Quit included.
void Program::Recompute() {
  model_ = SetupLineModel(Working(), air_);
  ++modelSetups_;
  ShowLambda(ui_, lambdaArea_, model_.lambda);
}

// The derived values are computed, shown and stored whether or not a field
// changed.
void Program::DriverEdited(bool changed) {
  if (!changed) driver_->ComputeDriverDerived(Working().driver, air_);
  StoreDriverDerived();
}

// Accepted air conditions change the displayed system's derived driver
// values only.
void Program::AirChanged() {
  ShowDriver();
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  ShowDriver();
  eq_->ShowEq(Working().eq);
  passive_->ShowPassiveEq(Working().passive);
  RunFiberWindow(ui_, line_, Working(), true);
  RunLineWindow(ui_, line_, Working(), true);
}

// The driver window and boxes for the displayed system, with its derived
// values stored into the working copy.
void Program::ShowDriver() {
  driver_->ShowDriverData(Working().driver, air_);
  StoreDriverDerived();
}

void Program::StoreDriverDerived() {
  box::StoreDriverDerived(Working(), driver_->Derived());
}

bool Program::EditLine() {
  RunLineWindow(ui_, line_, Working(), false);
  return true;
}

bool Program::EditFiber() {
  RunFiberWindow(ui_, line_, Working(), false);
  return true;
}

}  // namespace morvelin
