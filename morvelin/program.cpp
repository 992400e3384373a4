#include "morvelin/program.h"

#include <string>
#include <utility>

#include "box/air_window.h"
#include "box/derived.h"
#include "box/driver_library_keys.h"
#include "box/main_loop.h"
#include "box/misc_menu.h"
#include "box/plot.h"
#include "box/start.h"
#include "morvelin/fields.h"
#include "morvelin/help_texts.h"
#include "morvelin/layout.h"
#include "morvelin/plots.h"
#include "tui/help.h"

namespace morvelin {

Program::Program(platform::Machine& machine, std::string sessionPath, bool showTitle)
    : ui_(machine),
      graph_(ui_),
      session_(std::move(sessionPath), kSlotSize),
      showTitle_(showTitle) {}

std::string Program::ErrorMessage() const {
  return box::SessionReport("morvelin", saveFailed_, session_);
}

int Program::Run() {
  // Start-up: the graph framework knows the adapter (constructor); then the
  // printer check and the default item help.
  printer_.emplace(ui_);
  ui_.ResetItemHelp();
  BuildScreen();

  air_ = core::MorvelinDefaultAir();
  box::ShowAir(ui_, airWindow_, air_);

  plotSet_ = box::kPlotA;
  slots_.Load(session_, EncodeSlot(kDefaultSystem),
              [](std::span<const uint8_t> r) { return DecodeSlot(r); });
  box::SetSlotTitles(ui_, Titles(), slots_.Displayed());
  tui::DisableItem(ui_, showMenu_, 0);
  FullRedisplay();
  SetUpModel();

  // Every item but the screen print and the information pages may change
  // the displayed system: the model is set up again after it, Quit included.
  box::RunMainLoop(ui_, box::MainLoop{.menu = mainMenu_,
                                      .topics = MainMenuTopics(),
                                      .quitItem = layout::kQuit,
                                      .recomputeAfterQuit = true,
                                      .runItem = [this](int item) { return RunItem(item); },
                                      .recompute = [this] { SetUpModel(); },
                                      .endOfPass = [this] { slots_.StoreCurrent(); },
                                      .session = &session_});
  saveFailed_ = !box::EndRun(ui_, session_,
                             slots_.Records([](const SystemSlot& s) { return EncodeSlot(s); }));
  return saveFailed_ ? 1 : 0;
}

void Program::BuildScreen() {
  auto& win = ui_.Win();
  ui_.DisableBlink();
  win.SetCurrent(win.FullScreen());
  win.CursorOff();
  box::ShowTitleUnlessSkipped(ui_, layout::kTitleLines, !showTitle_);

  plotSelect_.emplace(ui_, layout::kPlotSelect);
  miscMenu_ = tui::CreateMenu(ui_, layout::kMiscItems, 0, layout::kMiscMenu);
  box::WriteStatusLine(ui_, layout::kStatusName);

  mainMenu_ = tui::CreateMenu(ui_, layout::kMainItems, 0, layout::kMainMenu);
  const tui::WindowId driverWindow = box::OpenDriverWindow(ui_);
  line_.line = OpenLineWindow(ui_);
  line_.fiber = OpenFiberWindow(ui_);
  eqOrder_ = box::OpenEqOrderWindow(ui_, layout::kEqWindows);
  eqData_ = box::OpenEqDataWindow(ui_, layout::kEqWindows);
  passiveMenu_ = tui::CreateMenu(ui_, layout::kPassiveTypeItems, 0, layout::kPassiveTypeMenu);
  passiveWindow_ = ui_.OpenWindow(layout::kPassiveWindow);
  showMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kShowMenu);
  airWindow_ = ui_.OpenWindow(layout::kAirWindow);
  box::WriteAirLabels(ui_, airWindow_);

  miscWindow_ = ui_.OpenWindow(layout::kMiscWindow);
  win.SetTitle(miscWindow_, layout::kMiscTitle, platform::TitlePlace::UpperCentre);
  win.WriteAt(1, 1, layout::kMiscHeading);
  const auto [box1, box2] = box::OpenDriverBoxes(ui_, layout::kDriverBoxesRow);
  calculating_ = ui_.OpenWindow(layout::kCalculating);
  win.WriteAt(1, 1, layout::kCalculatingText);
  line_.density = OpenDensityArea(ui_);
  lambdaArea_ = OpenLambdaArea(ui_);

  driver_.emplace(ui_, box::DriverWindows{driverWindow, box1, box2},
                  box::DriverPanelTexts{box::kDriverTopics, tui::kTopicX, tui::kTopicY});
  driver_->SetLibraryHooks(box::LibraryKeys(ui_, library_));
  eq_.emplace(ui_, mainMenu_, eqOrder_, eqData_, layout::kEqWindows);
  passive_.emplace(ui_, mainMenu_, passiveMenu_, passiveWindow_, layout::kPassiveEqLayout);
}

box::SlotTitles Program::Titles() {
  // The 26 characters of "Miscellaneous A parameters" fill 26 of the 27 the
  // title may take; it is centred as it stands, without a trailing blank.
  return box::SlotTitles{.mainMenu = &mainMenu_, .miscWindow = miscWindow_};
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  ShowDriver();
  eq_->ShowEq(slots_.Current().eq);
  passive_->ShowPassiveEq(slots_.Current().passive);
  RunFiberWindow(ui_, line_, slots_.Current(), true);
  RunLineWindow(ui_, line_, slots_.Current(), true);
}

void Program::SetUpModel() {
  model_ = SetupLineModel(slots_.Current(), air_);
  ++modelSetups_;
  ShowLambda(ui_, lambdaArea_, model_.lambda);
}

// The driver window and boxes for the displayed system, with its derived
// values stored into the working copy.
void Program::ShowDriver() {
  driver_->ShowDriverData(slots_.Current().driver, air_);
  StoreDriverDerived();
}

void Program::StoreDriverDerived() {
  box::StoreDriverDerived(slots_.Current(), driver_->Derived());
}

bool Program::RunItem(int item) {
  switch (item) {
    case layout::kDriver:
      // The derived values are computed, shown and stored whether or not a
      // field changed.
      if (!driver_->EditDriverData(slots_.Current().driver, air_)) {
        driver_->ComputeDriverDerived(slots_.Current().driver, air_);
      }
      StoreDriverDerived();
      break;
    case layout::kLine:
      RunLineWindow(ui_, line_, slots_.Current(), false);
      break;
    case layout::kFiber:
      RunFiberWindow(ui_, line_, slots_.Current(), false);
      break;
    case layout::kEqOrder:
      eq_->EditEqOrder(slots_.Current().eq);
      break;
    case layout::kEqData:
      eq_->EditEqData(slots_.Current().eq);
      break;
    case layout::kPassiveType:
      passive_->ChoosePassiveType(slots_.Current().passive);
      break;
    case layout::kPassiveEq:
      passive_->EditPassiveEq(slots_.Current().passive);
      break;
    case layout::kShow:
      ShowSystem();
      break;
    case layout::kPlot:
      Plot();
      break;
    case layout::kMisc:
      // Accepted air conditions change the displayed system's derived
      // driver values only.
      return box::RunMiscMenu(ui_, box::MiscMenu{.menu = miscMenu_,
                                                 .topics = MiscTopics(),
                                                 .printer = *printer_,
                                                 .infoPages = InfoPages(),
                                                 .infoTitle = kInfoTitle,
                                                 .airWindow = airWindow_,
                                                 .air = air_,
                                                 .airChanged = [this] { ShowDriver(); }});
    default:
      break;  // Quit, and -1: Esc ends the program like Quit
  }
  return true;
}

void Program::ShowSystem() {
  if (slots_.ChooseShown(ui_, showMenu_, Titles())) FullRedisplay();
}

void Program::Plot() {
  plotSet_ = plotSelect_->Choose();
  if (!box::ReadyToPlot(ui_, graph_, plotSet_)) return;
  // The displayed system plots as its windows show it.
  slots_.StoreCurrent();
  // The notice blinks yellow on red while each system's curves are computed.
  PlotSystems(
      ui_, graph_, layout::kWatts,
      [this](bool show) { box::CalculatingNotice(ui_, calculating_, show, true); }, plotSet_,
      slots_.Slots(), air_);
}

}  // namespace morvelin
