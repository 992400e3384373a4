#include "morvelin/program.h"

#include <string>
#include <utility>

#include "box/derived.h"
#include "box/program_plot.h"
#include "morvelin/layout.h"
#include "morvelin/plots.h"

namespace morvelin {

const box::BoxScreen& Program::Screen() {
  static const box::BoxScreen screen{
      .name = "morvelin",
      .summary = "Designs fibre-filled transmission-line woofers.",
      .sessionFile = kSessionFileName,
      .statusName = layout::kStatusName,
      .titleLines = layout::kTitleLines,
      .titleSkipsWithD = true,
      .mainMenu = layout::kMainMenu,
      .plotSelect = layout::kPlotSelect,
      .showMenu = layout::kShowMenu,
      .miscMenu = layout::kMiscMenu,
      .miscTopics = MiscTopics(),
      .eqWindows = layout::kEqWindows,
      .passiveItems = layout::kPassiveTypeItems,
      .passiveMenu = layout::kPassiveTypeMenu,
      .passive = &layout::kPassiveEqLayout,
      .airWindow = layout::kAirWindow,
      .miscWindow = layout::kMiscWindow,
      .miscTitle = layout::kMiscTitle,
      .miscHeadings = layout::kMiscHeadings,
      // The 26 characters of "Miscellaneous A parameters" fill 26 of the 27
      // the title may take; it is centred as it stands, without a blank.
      .miscTitleWidth = 0,
      .driverBoxesRow = layout::kDriverBoxesRow,
      .driverTopics = box::kDriverTopics,
      .calculating = layout::kCalculating,
      .calculatingText = layout::kCalculatingText,
      // It blinks yellow on red while each system's curves are computed.
      .calculatingBlinks = true,
      .watts = layout::kWatts,
      .pickPlace = kPickPlace,
      .plotLabels = &kLinePlotLabels,
      .infoPages = InfoPages(),
      .infoTitle = kInfoTitle,
      .builtInAir = &core::MorvelinDefaultAir,
  };
  return screen;
}

Program::Program(platform::Machine& machine, std::string sessionPath,
                 const platform::Options& options)
    : BoxProgram(machine, std::move(sessionPath), options) {}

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
