#include "vortamen/program.h"

#include <string>
#include <utility>

#include "box/air_window.h"
#include "box/driver_library_keys.h"
#include "box/main_loop.h"
#include "box/start.h"
#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/title.h"
#include "vortamen/help_texts.h"
#include "vortamen/layout.h"
#include "vortamen/plots.h"

namespace vortamen {

namespace {

std::vector<uint8_t> DefaultRecord() {
  const auto bytes = EncodeSlot(DefaultSystem());
  return {bytes.begin(), bytes.end()};
}

}  // namespace

Program::Program(platform::Machine& machine, std::string sessionPath)
    : ui_(machine), graph_(ui_), session_(std::move(sessionPath), kSlotSize) {}

std::string Program::ErrorMessage() const {
  return box::SaveError("vortamen", saveFailed_, session_);
}

int Program::Run() {
  // Start-up: the graph framework knows the adapter (constructor); then the
  // printer check and the default item help.
  printer_.emplace(ui_);
  ui_.ResetItemHelp();
  ui_.DisableBlink();
  BuildScreen();

  air_ = core::DefaultAir();
  box::ShowAir(ui_, airWindow_, air_);

  plotSet_ = box::kPlotA;
  slots_.Load(session_, DefaultRecord(), [](std::span<const uint8_t> r) { return DecodeSlot(r); });
  box::SetSlotTitles(ui_, Titles(), slots_.Displayed());
  tui::DisableItem(ui_, showMenu_, 0);
  FullRedisplay();

  // No item needs a recomputation of its own: each one redraws what it
  // changes.
  box::RunMainLoop(ui_, box::MainLoop{.menu = mainMenu_,
                                      .topics = MainMenuTopics(),
                                      .quitItem = layout::kQuit,
                                      .runItem =
                                          [this](int item) {
                                            RunItem(item);
                                            return false;
                                          },
                                      .endOfPass = [this] { slots_.StoreCurrent(); },
                                      .session = &session_});
  End();
  return saveFailed_ ? 1 : 0;
}

void Program::BuildScreen() {
  auto& win = ui_.Win();
  win.SetCurrent(win.FullScreen());
  win.CursorOff();
  tui::ShowTitleBox(ui_, layout::kTitleLines);

  plotSelect_.emplace(ui_, layout::kPlotSelect);

  box::WriteStatusLine(ui_, layout::kStatusName);

  mainMenu_ = tui::CreateMenu(ui_, layout::kMainItems, 0, layout::kMainMenu);
  const tui::WindowId driverWindow = box::OpenDriverWindow(ui_);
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
  eqOrder_ = box::OpenEqOrderWindow(ui_, layout::kEqWindows);
  eqData_ = box::OpenEqDataWindow(ui_, layout::kEqWindows);
  showMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kShowMenu);
  moveMenu_ = tui::CreateMenu(ui_, layout::kSystemItems, 0, layout::kMoveMenu);
  airWindow_ = ui_.OpenWindow(layout::kAirWindow);
  box::WriteAirLabels(ui_, airWindow_);

  miscWindow_ = ui_.OpenWindow(layout::kMiscWindow);
  win.GotoXY(1, 1);
  for (std::string_view heading : layout::kMiscHeadings) win.Write(heading);
  win.WriteAt(layout::kMiscSystemNoteColumn, layout::kMiscSystemNoteRow, layout::kMiscSystemNote);
  const auto [box1, box2] = box::OpenDriverBoxes(ui_, layout::kDriverBoxesRow);
  box_.boxArea = ui_.OpenWindow(layout::kBoxArea);
  box_.systemArea = ui_.OpenWindow(layout::kSystemArea);

  calculating_ = ui_.OpenWindow(layout::kCalculating);
  win.WriteAt(1, 1, layout::kCalculatingText);

  driver_.emplace(ui_, box::DriverWindows{driverWindow, box1, box2},
                  box::DriverPanelTexts{box::kDriverTopics, kHelpX, kHelpY});
  driver_->SetLibraryHooks(box::LibraryKeys(ui_, library_));
  eq_.emplace(ui_, mainMenu_, eqOrder_, eqData_, layout::kEqWindows);
}

box::SlotTitles Program::Titles() {
  return box::SlotTitles{.mainMenu = &mainMenu_, .miscWindow = miscWindow_};
}

// Everything that shows the displayed system: after start and after Show.
void Program::FullRedisplay() {
  driver_->ShowDriverData(slots_.Current().driver, air_);
  tui::MarkCurrent(ui_, typeMenu_, static_cast<int>(KindOf(slots_.Current())));
  ShowBoxType();
  eq_->ShowEq(slots_.Current().eq);
  RedisplayMisc();
}

// The windows that depend on the box type, and the V/pr item with them.
void Program::ShowBoxType() {
  ShowBox(ui_, box_, slots_.Current());
  ShowLosses(ui_, box_, slots_.Current());
  ShowVentOrPR(ui_, box_, slots_.Current());
  if (KindOf(slots_.Current()) == BoxKind::Closed) {
    tui::DisableItem(ui_, mainMenu_, layout::kVentPR);
  } else {
    tui::EnableItem(ui_, mainMenu_, layout::kVentPR);
  }
}

void Program::RedisplayMisc() {
  ShowMisc(ui_, box_, slots_.Current(), air_);
}

void Program::RunItem(int item) {
  switch (item) {
    case layout::kDriver:
      driver_->EditDriverData(slots_.Current().driver, air_);
      RedisplayMisc();
      break;
    case layout::kType:
      ChooseType();
      break;
    case layout::kLosses:
      EditLosses(ui_, box_, slots_.Current());
      RedisplayMisc();
      break;
    case layout::kBox:
      if (EditBox(ui_, box_, slots_.Current())) {
        ShowVentOrPR(ui_, box_, slots_.Current());
        RedisplayMisc();
      }
      break;
    case layout::kHpEq:
      eq_->EditEqOrder(slots_.Current().eq);
      RedisplayMisc();
      break;
    case layout::kEqData:
      eq_->EditEqData(slots_.Current().eq);
      RedisplayMisc();
      break;
    case layout::kVentPR:
      EditVentOrPR(ui_, box_, slots_.Current(), air_);
      break;
    case layout::kShow:
      if (slots_.ChooseShown(ui_, showMenu_, Titles())) FullRedisplay();
      break;
    case layout::kMove:
      slots_.CopyTo(ui_, moveMenu_);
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
    default:
      break;  // Quit, and -1: Esc ends the program like Quit
  }
}

void Program::ChooseType() {
  const int choice = tui::RunMenuWithTopics(ui_, typeMenu_, TypeTopics(), false);
  // A stored type out of range stays as it is unless another one is chosen.
  if (choice >= 0 && choice != static_cast<int>(KindOf(slots_.Current()))) {
    slots_.Current().BoxType = static_cast<uint8_t>(choice);
  }
  ShowBoxType();
  RedisplayMisc();
}

void Program::Plot() {
  plotSet_ = plotSelect_->Choose();
  if (!box::ReadyToPlot(ui_, graph_, plotSet_)) return;
  slots_.StoreCurrent();
  PlotSystems(ui_, graph_, PlotWindows{calculating_}, plotSet_, slots_.Slots(), air_);
}

void Program::EditAirConditions() {
  const bool changed = box::EditAir(ui_, airWindow_, air_, [this] {
    driver_->ComputeDriverDerived(slots_.Current().driver, air_);
  });
  if (changed && KindOf(slots_.Current()) == BoxKind::Vented) {
    ShowVentLength(ui_, box_, slots_.Current().fB, slots_.Current().VentDiameter / 2.0,
                   slots_.Current().VB, air_);
  }
}

void Program::End() {
  saveFailed_ = !box::EndRun(ui_, session_, slots_.Records(EncodeSlot));
}

}  // namespace vortamen
