#include "vortamen/program.h"

#include <string>
#include <utility>

#include "tui/air_window.h"
#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/title.h"
#include "vortamen/help_texts.h"
#include "vortamen/layout.h"
#include "vortamen/plots.h"

namespace vortamen {

namespace {

constexpr std::string_view kLetters = "ABCD";

std::vector<uint8_t> DefaultRecord() {
  const auto bytes = EncodeSlot(DefaultSystem());
  return {bytes.begin(), bytes.end()};
}

}  // namespace

Program::Program(platform::Machine& machine, std::string sessionPath)
    : machine_(machine), ui_(machine), graph_(ui_), session_(std::move(sessionPath), kSlotSize) {}

std::string Program::ErrorMessage() const {
  if (!saveFailed_ || session_.Error().empty()) return {};
  return "vortamen: " + session_.Error();
}

int Program::Run() {
  // Start-up: the graph framework knows the adapter (constructor); then the
  // printer check and the default item help.
  printer_.emplace(ui_);
  ui_.ResetItemHelp();
  ui_.DisableBlink();
  BuildScreen();

  air_ = core::DefaultAir();
  tui::ShowAir(ui_, airWindow_, air_);

  mainChoice_ = 0;
  plotSet_ = tui::kPlotA;
  LoadSlots();
  displayed_ = 0;
  SetTitles();
  current_ = slots_[0];
  tui::DisableItem(ui_, showMenu_, 0);
  FullRedisplay();

  while (mainChoice_ != -1) {
    // The output window between items is the full screen: a pop-up menu puts
    // the output window back on top when it closes, and the full screen stays
    // at the bottom, so no window of the screen ever covers another.
    ui_.Win().SetCurrent(ui_.Win().FullScreen());
    mainChoice_ = tui::RunMenuWithTopics(ui_, mainMenu_, MainMenuTopics(), true);
    RunItem(mainChoice_);
    slots_[static_cast<size_t>(displayed_)] = current_;
  }
  End();
  return saveFailed_ ? 1 : 0;
}

void Program::BuildScreen() {
  auto& win = ui_.Win();
  win.SetCurrent(win.FullScreen());
  win.CursorOff();
  tui::ShowTitleBox(ui_, layout::kTitleLines);

  plotSelect_.emplace(ui_, layout::kPlotSelect);

  tui::WriteStatusLine(ui_, layout::kStatusName, layout::kStatusHelp, layout::kStatusHelpColumn);

  mainMenu_ = tui::CreateMenu(ui_, layout::kMainItems, 0, layout::kMainMenu);
  const tui::WindowId driverWindow = tui::OpenDriverWindow(ui_);
  typeMenu_ = tui::CreateMenu(ui_, layout::kTypeItems, 0, layout::kTypeMenu);
  box_.ventOrPR = ui_.OpenWindow(layout::kVentOrPRWindow);
  win.WriteAt(1, 1, "P-R  AREA:");
  win.WriteAt(1, 2, "       cm");
  box_.losses = ui_.OpenWindow(layout::kLossesWindow);
  win.WriteAt(1, 1, "QAS =");
  win.WriteAt(1, 2, "QLS =");
  win.WriteAt(1, 3, "QPS =");
  box_.box = ui_.OpenWindow(layout::kBoxWindow);
  win.WriteAt(1, 1, "VB =        l ");
  win.WriteAt(1, 2, "fB =        Hz");
  win.WriteAt(1, 3, "VP =        l");
  eqOrder_ = tui::OpenEqOrderWindow(ui_, tui::kVortamenEqWindows);
  eqData_ = tui::OpenEqDataWindow(ui_, tui::kVortamenEqWindows);
  showMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kShowMenu);
  moveMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kMoveMenu);
  airWindow_ = ui_.OpenWindow(layout::kAirWindow);
  tui::WriteAirLabels(ui_, airWindow_);

  miscWindow_ = ui_.OpenWindow(layout::kMiscWindow);
  win.GotoXY(1, 1);
  for (std::string_view heading : layout::kMiscHeadings) win.Write(heading);
  win.WriteAt(layout::kMiscSystemNoteColumn, layout::kMiscSystemNoteRow, layout::kMiscSystemNote);
  const auto [box1, box2] = tui::OpenDriverBoxes(ui_, layout::kDriverBoxesRow);
  box_.boxArea = ui_.OpenWindow(layout::kBoxArea);
  box_.systemArea = ui_.OpenWindow(layout::kSystemArea);

  calculating_ = ui_.OpenWindow(layout::kCalculating);
  win.WriteAt(1, 1, layout::kCalculatingText);

  driver_.emplace(ui_, tui::DriverWindows{driverWindow, box1, box2},
                  tui::DriverPanelTexts{tui::kDriverTopics, kHelpX, kHelpY});
  eq_.emplace(ui_, mainMenu_, eqOrder_, eqData_, tui::kVortamenEqWindows);
}

void Program::LoadSlots() {
  const std::vector<uint8_t> defaults = DefaultRecord();
  const auto records = session_.Load(defaults);
  for (size_t i = 0; i < kSlotCount; ++i) slots_[i] = DecodeSlot(records[i]);
}

void Program::SetTitles() {
  const char letter = kLetters[static_cast<size_t>(displayed_) & 3];
  tui::SetMenuTitle(ui_, mainMenu_, std::string("Current Displayed System: ") + letter + "══",
                    platform::TitlePlace::LowerRight);
  ui_.Win().SetTitle(miscWindow_, std::string("Miscellaneous ") + letter + " parameters",
                     platform::TitlePlace::UpperCentre);
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  driver_->ShowDriverData(current_.driver, air_);
  tui::MarkCurrent(ui_, typeMenu_, static_cast<int>(KindOf(current_)));
  ShowBoxType();
  eq_->ShowEq(current_.eq);
  RedisplayMisc();
}

// The windows that depend on the box type, and the V/pr item with them.
void Program::ShowBoxType() {
  ShowBox(ui_, box_, current_);
  ShowLosses(ui_, box_, current_);
  ShowVentOrPR(ui_, box_, current_);
  if (KindOf(current_) == BoxKind::Closed) {
    tui::DisableItem(ui_, mainMenu_, layout::kVentPR);
  } else {
    tui::EnableItem(ui_, mainMenu_, layout::kVentPR);
  }
}

void Program::RedisplayMisc() {
  ShowMisc(ui_, box_, current_, air_);
}

void Program::RunItem(int item) {
  switch (item) {
    case layout::kDriver:
      driver_->EditDriverData(current_.driver, air_);
      RedisplayMisc();
      break;
    case layout::kType:
      ChooseType();
      break;
    case layout::kLosses:
      EditLosses(ui_, box_, current_);
      RedisplayMisc();
      break;
    case layout::kBox:
      if (EditBox(ui_, box_, current_)) {
        ShowVentOrPR(ui_, box_, current_);
        RedisplayMisc();
      }
      break;
    case layout::kHpEq:
      eq_->EditEqOrder(current_.eq);
      RedisplayMisc();
      break;
    case layout::kEqData:
      eq_->EditEqData(current_.eq);
      RedisplayMisc();
      break;
    case layout::kVentPR:
      EditVentOrPR(ui_, box_, current_, air_);
      break;
    case layout::kShow:
      ShowSystem();
      break;
    case layout::kMove:
      MoveSystem();
      break;
    case layout::kPlots:
      Plot();
      break;
    case layout::kPrint:
      printer_->PrintScreen();
      break;
    case layout::kInfo:
      tui::ShowInfoPages(ui_, InfoPages());
      break;
    case layout::kAir:
      EditAirConditions();
      break;
    case layout::kQuit:
      mainChoice_ = -1;
      break;
    default:
      break;  // -1: Esc ends the program like Quit
  }
}

void Program::ChooseType() {
  const int choice = tui::RunMenuWithTopics(ui_, typeMenu_, TypeTopics(), false);
  // A stored type out of range stays as it is unless another one is chosen.
  if (choice >= 0 && choice != static_cast<int>(KindOf(current_))) {
    current_.BoxType = static_cast<uint8_t>(choice);
  }
  ShowBoxType();
  RedisplayMisc();
}

void Program::ShowSystem() {
  const int choice = tui::RunMenu(ui_, showMenu_, true);
  if (choice < 0 || choice >= static_cast<int>(kSlotCount) || choice == displayed_) return;
  slots_[static_cast<size_t>(displayed_)] = current_;
  tui::EnableItem(ui_, showMenu_, displayed_);
  tui::DisableItem(ui_, showMenu_, choice);
  displayed_ = choice;
  SetTitles();
  current_ = slots_[static_cast<size_t>(choice)];
  FullRedisplay();
}

void Program::MoveSystem() {
  const int choice = tui::RunMenu(ui_, moveMenu_, true);
  if (choice < 0 || choice >= static_cast<int>(kSlotCount)) return;
  slots_[static_cast<size_t>(displayed_)] = current_;
  slots_[static_cast<size_t>(choice)] = current_;
}

void Program::Plot() {
  plotSet_ = plotSelect_->Choose();
  if (plotSet_ == 0) return;
  if (!graph_.Geometry().graphics) {
    tui::ShowNoGraphics(ui_);
    return;
  }
  slots_[static_cast<size_t>(displayed_)] = current_;
  PlotSystems(ui_, graph_, PlotWindows{calculating_}, plotSet_, slots_, air_);
}

void Program::EditAirConditions() {
  const bool changed = tui::EditAir(
      ui_, airWindow_, air_, [this] { driver_->ComputeDriverDerived(current_.driver, air_); });
  if (changed && KindOf(current_) == BoxKind::Vented) {
    ShowVentLength(ui_, box_, current_.fB, current_.VentDiameter / 2.0, current_.VB, air_);
  }
}

void Program::End() {
  std::vector<tui::BoxSession::Record> records;
  for (const SystemSlot& s : slots_) {
    const auto bytes = EncodeSlot(s);
    records.emplace_back(bytes.begin(), bytes.end());
  }
  saveFailed_ = !session_.Save(records) || !session_.Error().empty();
  // The full screen becomes the output window, cleared, with nothing over it.
  auto& win = ui_.Win();
  const auto& d = driver_->Windows();
  for (tui::WindowId w :
       {mainMenu_.window, typeMenu_.window, showMenu_.window, moveMenu_.window, d.window, d.box1,
        d.box2, eqOrder_, eqData_, box_.losses, box_.box, box_.ventOrPR, box_.boxArea,
        box_.systemArea, airWindow_, miscWindow_, calculating_}) {
    if (w != platform::kNoWindow && w != win.FullScreen() && win.IsOpen(w)) win.Hide(w);
  }
  win.SetCurrent(win.FullScreen());
  ui_.SetTextColour(uint8_t{layout::kGrey});
  win.SetBg(layout::kBlack);
  win.Clear();
  win.CursorOn();
}

}  // namespace vortamen
