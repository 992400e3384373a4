#include "selvaran/program.h"

#include <string>
#include <utility>

#include "box/air_window.h"
#include "box/driver_library_keys.h"
#include "box/main_loop.h"
#include "box/misc_menu.h"
#include "box/start.h"
#include "selvaran/fields.h"
#include "selvaran/help_texts.h"
#include "selvaran/layout.h"
#include "selvaran/misc_window.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"
#include "tui/help.h"
#include "tui/info_pages.h"

namespace selvaran {

namespace {

// The miscellaneous window's title field: "Miscellaneous A parameters" in 27
// characters.
constexpr int kMiscTitleWidth = 27;

}  // namespace

Program::Program(platform::Machine& machine, const platform::Options& options,
                 std::string sessionPath)
    : skipTitle_(box::SkipTitle(options)),
      ui_(machine),
      graph_(ui_),
      session_(std::move(sessionPath), kSlotSize) {}

std::string Program::ErrorMessage() const {
  return box::SessionReport("selvaran", saveFailed_, session_);
}

int Program::Run() {
  printer_.emplace(ui_);
  ui_.ResetItemHelp();
  air_ = core::DefaultAir();
  ui_.DisableBlink();
  BuildScreen();

  plotSet_ = box::kPlotA;
  LoadSlots();
  box::SetSlotTitles(ui_, titles_, slots_.Displayed());
  tui::DisableItem(ui_, showMenu_, 0);
  ApplyConnectionRule();
  RecomputeElements(current_, air_);
  ShowConnection(ui_, chambers_, current_);
  FullRedisplay();

  box::RunMainLoop(ui_, box::MainLoop{
                            .menu = mainMenu_,
                            .topics = MainMenuTopics(),
                            .quitItem = layout::kQuit,
                            .runItem = [this](int item) { return RunItem(item); },
                            .recompute =
                                [this] {
                                  RecomputeElements(current_, air_);
                                  ShowConnection(ui_, chambers_, current_);
                                },
                            .endOfPass = [this] { slots_.StoreCurrent(); },
                            .session = &session_,
                        });
  saveFailed_ = !box::EndRun(ui_, session_, slots_.Records(EncodeSlot));
  return saveFailed_ ? 1 : 0;
}

void Program::BuildScreen() {
  auto& win = ui_.Win();
  win.SetCurrent(win.FullScreen());
  win.CursorOff();
  box::ShowTitleUnlessSkipped(ui_, layout::kTitleLines, skipTitle_);

  plotSelect_.emplace(ui_, layout::kPlotSelect);
  miscMenu_ = tui::CreateMenu(ui_, layout::kMiscItems, 0, layout::kMiscMenu);
  box::WriteStatusLine(ui_, layout::kStatusName);

  mainMenu_ = tui::CreateMenu(ui_, layout::kMainItems, 0, layout::kMainMenu);
  const tui::WindowId driverWindow = box::OpenDriverWindow(ui_);
  rearMenu_ = tui::CreateMenu(ui_, layout::kRearItems, 0, layout::kRearMenu);
  chambers_.rearLosses = OpenRearLossesWindow(ui_);
  chambers_.rearBox = OpenRearBoxWindow(ui_);
  frontMenu_ = tui::CreateMenu(ui_, layout::kFrontItems, 0, layout::kFrontMenu);
  const tui::WindowId eqOrder = box::OpenEqOrderWindow(ui_, layout::kEqWindows);
  const tui::WindowId eqData = box::OpenEqDataWindow(ui_, layout::kEqWindows);
  chambers_.frontBox = OpenFrontBoxWindow(ui_);
  passiveMenu_ = tui::CreateMenu(ui_, layout::kPassiveItems, 0, layout::kPassiveMenu);
  const tui::WindowId passiveWindow = ui_.OpenWindow(layout::kPassiveWindow);
  chambers_.connection = OpenConnectionWindow(ui_);
  showMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kShowMenu);
  moveMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kMoveMenu);
  airWindow_ = ui_.OpenWindow(layout::kAirWindow);
  box::WriteAirLabels(ui_, airWindow_);

  miscWindow_ = ui_.OpenWindow(layout::kMiscWindow);
  win.SetTitle(miscWindow_, layout::kMiscTitle, platform::TitlePlace::UpperCentre);
  win.GotoXY(1, 1);
  for (std::string_view heading : layout::kMiscHeadings) win.Write(heading);
  const auto [box1, box2] = box::OpenDriverBoxes(ui_, layout::kDriverBoxesRow);
  chambers_.rearArea = ui_.OpenWindow(layout::kRearBoxArea);
  frontArea_ = ui_.OpenWindow(layout::kFrontBoxArea);

  calculating_ = ui_.OpenWindow(layout::kCalculating);
  win.WriteAt(1, 1, layout::kCalculatingText);

  titles_ = box::SlotTitles{&mainMenu_, miscWindow_, kMiscTitleWidth};
  driver_.emplace(ui_, box::DriverWindows{driverWindow, box1, box2},
                  box::DriverPanelTexts{kDriverTopics, tui::kTopicX, tui::kTopicY});
  driver_->SetLibraryHooks(box::LibraryKeys(ui_, library_));
  eq_.emplace(ui_, mainMenu_, eqOrder, eqData, layout::kEqWindows);
  passive_.emplace(ui_, mainMenu_, passiveMenu_, passiveWindow,
                   box::PassiveEqLayout{.componentWindow = layout::kPassiveWindow,
                                        .editItem = layout::kPassiveData,
                                        .typeTopics = PassiveMenuTopics(),
                                        .withRs = true,
                                        .rsWindow = layout::kSourceResistanceWindow});
}

// The four systems from the file, each with its derived driver values and
// acoustic elements brought up to date for the air of this run; the driver
// windows show system D's until A is displayed.
void Program::LoadSlots() {
  slots_.Load(session_, EncodeSlot(DefaultSystem()), DecodeSlot);
  for (SystemSlot& slot : slots_.Slots()) {
    ShowDriver(slot);
    RecomputeElements(slot, air_);
  }
  current_ = slots_.Slots()[0];
}

// Shows the driver and stores its derived values in the slot.
void Program::ShowDriver(SystemSlot& slot) {
  driver_->ShowDriverData(slot.driver, air_);
  StoreDriverDerived(slot, driver_->Derived());
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  ShowFrontBox(ui_, chambers_, mainMenu_, frontMenu_, current_, air_);
  ShowDriver(current_);
  tui::MarkCurrent(ui_, rearMenu_, static_cast<int>(RearOf(current_)));
  ShowRearBox(ui_, chambers_, current_);
  ShowRearLosses(ui_, chambers_, current_);
  eq_->ShowEq(current_.eq);
  passive_->ShowPassiveEq(current_.passive);
  ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
}

// "sYstem" and the connection window exist only for a rear vent or PR with a
// front chamber; a closed rear chamber is always in Cascade.
void Program::ApplyConnectionRule() {
  const bool closed = RearOf(current_) == RearKind::Closed;
  if (closed) current_.Connection = static_cast<uint8_t>(ConnectionKind::Cascade);
  if (closed || FrontOf(current_) == FrontKind::None) {
    tui::DisableItem(ui_, mainMenu_, layout::kSystem);
    ui_.Win().Hide(chambers_.connection);
  } else {
    tui::EnableItem(ui_, mainMenu_, layout::kSystem);
    ui_.Win().Raise(chambers_.connection);
    ShowConnection(ui_, chambers_, current_);
  }
}

bool Program::RunItem(int item) {
  switch (item) {
    case layout::kDriver:
      if (driver_->EditDriverData(current_.driver, air_)) ShowDriver(current_);
      ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
      return true;
    case layout::kRear:
      ChooseRear();
      return true;
    case layout::kRearLoss:
      EditRearLosses(ui_, chambers_, current_);
      return true;
    case layout::kRearBox:
      if (!EditRearBox(ui_, chambers_, current_)) return false;
      ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
      return true;
    case layout::kEqOrder:
      eq_->EditEqOrder(current_.eq);
      return true;
    case layout::kEqData:
      eq_->EditEqData(current_.eq);
      return true;
    case layout::kFront:
      ChooseFront();
      return true;
    case layout::kFrontBox:
      EditFrontBox(ui_, chambers_, current_, air_, false);
      ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
      return true;
    case layout::kPassiveEq:
      passive_->ChoosePassiveType(current_.passive);
      return true;
    case layout::kPassiveData:
      passive_->EditPassiveEq(current_.passive);
      return true;
    case layout::kPlot:
      return Plot();
    case layout::kSystem:
      current_.Connection = static_cast<uint8_t>(ConnectionOf(current_) == ConnectionKind::Cascade
                                                     ? ConnectionKind::Parallel
                                                     : ConnectionKind::Cascade);
      return true;
    case layout::kMove:
      slots_.CopyTo(ui_, moveMenu_);
      return false;
    case layout::kShow:
      ShowSystem();
      return true;
    case layout::kMisc:
      return RunMisc();
    default:
      return true;  // Quit, or Esc (-1): the pass ends the program
  }
}

void Program::ChooseRear() {
  const int choice = tui::RunMenuWithTopics(ui_, rearMenu_, RearTypeTopics(), false);
  // A stored type out of range stays as it is unless another one is chosen.
  if (choice >= 0 && choice != static_cast<int>(RearOf(current_)))
    current_.RearType = static_cast<uint8_t>(choice);
  ShowRearBox(ui_, chambers_, current_);
  ShowRearLosses(ui_, chambers_, current_);
  ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
  ApplyConnectionRule();
}

void Program::ChooseFront() {
  // Esc keeps the type, also None, which the three items cannot show.
  const int choice = tui::RunMenuWithTopics(ui_, frontMenu_, FrontTypeTopics(), true);
  constexpr FrontKind kByItem[] = {FrontKind::pVent, FrontKind::Pr, FrontKind::Mvent};
  if (choice >= 0 && choice < static_cast<int>(std::size(kByItem)))
    current_.FrontType = static_cast<uint8_t>(kByItem[static_cast<size_t>(choice)]);
  ApplyConnectionRule();
  ShowFrontBox(ui_, chambers_, mainMenu_, frontMenu_, current_, air_);
  ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
}

void Program::ShowSystem() {
  if (!slots_.ChooseShown(ui_, showMenu_, titles_)) return;
  tui::MarkCurrent(ui_, rearMenu_, static_cast<int>(RearOf(current_)));
  FullRedisplay();
  ApplyConnectionRule();
}

bool Program::Plot() {
  plotSet_ = plotSelect_->Choose();
  if (!box::ReadyToPlot(ui_, graph_, plotSet_)) return false;
  slots_.StoreCurrent();
  PlotSystems(ui_, graph_, layout::kWatts, calculating_, plotSet_, slots_.Slots(), air_);
  return false;
}

bool Program::RunMisc() {
  bool airChanged = false;
  const bool changed = box::RunMiscMenu(ui_, box::MiscMenu{
                                                 .menu = miscMenu_,
                                                 .topics = MiscMenuTopics(),
                                                 .printer = *printer_,
                                                 .infoPages = InfoPages(),
                                                 .airWindow = airWindow_,
                                                 .air = air_,
                                                 .airChanged =
                                                     [this, &airChanged] {
                                                       ShowDriver(current_);
                                                       airChanged = true;
                                                     },
                                             });
  // The speed of sound sets the vents: once the air window has closed, the
  // rear vent's length (with its warning when it is too short) and the front
  // vent's tuning are shown as the new air gives them.
  if (airChanged) ShowVentsForTheAir();
  return changed;
}

void Program::ShowVentsForTheAir() {
  RecomputeElements(current_, air_);
  if (FrontOf(current_) != FrontKind::None) {
    SystemSlot copy = current_;
    EditFrontBox(ui_, chambers_, copy, air_, true);
  }
  ShowBoxes(ui_, chambers_, frontArea_, current_, air_);
}

}  // namespace selvaran
