// A box program as one definition over box/: the run, the four slots, the
// main loop, Show, Move, the misC/Misc menu, the plot command, the session
// file, the title box and the "d" rule are written once, here. A program
// derives its Program from BoxProgram<Program, SystemSlot> and supplies:
//
//   - Screen(): its screen as a box::BoxScreen (box/screen.h);
//   - kMainMenu: its main menu as a box::MenuTable, whose rows name the
//     shared items below (EditDriver, ChooseShown, Plot, ...) or its own;
//   - kFields and DefaultSystem(): its field table and built-in system;
//   - OpenWindows(): its own windows, in the screen's order of construction,
//     with the shared ones opened there by the Open... helpers;
//   - the hooks, each with an empty default: Loaded() after the slots are
//     read, Start() for the first redisplay, Shown() after Show chose
//     another system, Recompute() after a pass whose item may have changed
//     data, DriverEdited(changed), EqEdited(), AirChanged() and
//     AirWindowClosed() after accepted air conditions;
//   - its plot model (box/program_plot.h) and export values
//     (box/program_export.h).
//
// The start, in this order: the printer check and the default item help,
// blinking off, the built-in air, the screen (the title box unless skipped,
// the plot menus, the misC menu, the status line, the main menu, the driver
// window, then OpenWindows), the air shown, the slots loaded, the titles,
// Show without the displayed system, Start(); then the main loop (before
// each main menu the items are enabled by the menu table's rules) and the
// end of the run.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "box/air_window.h"
#include "box/box_session.h"
#include "box/common_curves.h"
#include "box/derived.h"
#include "box/driver_library.h"
#include "box/driver_library_keys.h"
#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/main_loop.h"
#include "box/misc_menu.h"
#include "box/passive_eq_windows.h"
#include "box/plot.h"
#include "box/plot_select.h"
#include "box/print.h"
#include "box/screen.h"
#include "box/slots.h"
#include "box/start.h"
#include "box/watts.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "tui/help.h"
#include "tui/info_pages.h"
#include "tui/menu.h"
#include "tui/title.h"
#include "tui/ui.h"

namespace box {

template <class Derived, class Slot>
class BoxProgram {
 public:
  using SlotType = Slot;

  // A program inherits this constructor. `options` carries the positional
  // arguments: for a program whose title box the "d" rule skips, a first one
  // beginning with a lower-case "d".
  explicit BoxProgram(platform::Machine& machine,
                      std::string sessionPath = std::string(Derived::Screen().sessionFile),
                      const platform::Options& options = {})
      : ui_(machine),
        graph_(ui_),
        session_(std::move(sessionPath), Derived::kFields.kSize),
        skipTitle_(Derived::Screen().titleSkipsWithD && SkipTitle(options)) {}
  BoxProgram(const BoxProgram&) = delete;
  BoxProgram& operator=(const BoxProgram&) = delete;

  // Runs the program to its end; 0, or 1 when the session file could not be
  // written (ErrorMessage() then says why, for stderr once the screen is
  // restored; it also says when the file was removed during the run and
  // written anew).
  int Run() {
    const BoxScreen& screen = Derived::Screen();
    printer_.emplace(ui_);
    ui_.ResetItemHelp();
    ui_.DisableBlink();
    air_ = screen.builtInAir();
    BuildScreen();
    ShowAir(ui_, airWindow_, air_);

    plotSet_ = kPlotA;
    const auto defaults = Derived::kFields.Encode(Derived::DefaultSystem());
    slots_.Load(session_, defaults, [](std::span<const uint8_t> r) { return Decode(r); });
    self().Loaded();
    SetSlotTitles(ui_, titles_, slots_.Displayed());
    tui::DisableItem(ui_, showMenu_, 0);
    self().Start();
    ShowEnabled();

    RunMainLoop(ui_, MainLoop{.menu = mainMenu_,
                              .topics = Derived::kMainMenu.Topics(),
                              .quitItem = Derived::kMainMenu.IndexOf(&Derived::Quit),
                              .recomputeAfterQuit = true,
                              .runItem = [this](int item) { return RunItem(item); },
                              .recompute = [this] { self().Recompute(); },
                              .endOfPass = [this] { slots_.StoreCurrent(); },
                              .session = &session_});
    std::vector<box::BoxSession::Record> records;
    for (const Slot& s : slots_.Slots()) {
      const auto bytes = Derived::kFields.Encode(s);
      records.emplace_back(bytes.begin(), bytes.end());
    }
    saveFailed_ = !EndRun(ui_, session_, records);
    return saveFailed_ ? 1 : 0;
  }
  std::string ErrorMessage() const {
    return SessionReport(Derived::Screen().name, saveFailed_, session_);
  }
  // The driver library the Driver window's L and S keys use (the user's and
  // the installed one unless a test gives others).
  void SetDriverLibrary(LibraryPaths paths) { library_ = std::move(paths); }

  // The state, for tests that drive the program in-process.
  const std::array<Slot, kSlotCount>& Slots() const { return slots_.Slots(); }
  const Slot& Current() const { return slots_.Current(); }
  int Displayed() const { return slots_.Displayed(); }
  uint8_t PlotSet() const { return plotSet_; }
  const core::AirConditions& Air() const { return air_; }
  const box::BoxSession& Session() const { return session_; }
  const tui::Menu& MainMenu() const { return mainMenu_; }
  const tui::Menu& ShowMenu() const { return showMenu_; }

  // A record from its bytes, every field as stored; fewer bytes than a
  // record are not one: the built-in system.
  static Slot Decode(std::span<const uint8_t> bytes) {
    return Derived::kFields.DecodeOr(bytes, Derived::DefaultSystem());
  }

  // The plot model's and the export's defaults (box/program_plot.h,
  // box/program_export.h), for a program that has nothing of its own there:
  // a plotted copy as it stands, the common graphs' curves the program's
  // curves themselves, the Sns line at the stored Sns (none where the
  // driver's entries leave Sns undefined, box/derived.h), the PICK box taking
  // its lines' letters, and a slot exported as stored.
  static void PreparePlotted(Slot&) {}
  template <class Curves>
  static CommonCurves CommonOf(const Curves& c) {
    return static_cast<const CommonCurves&>(c);
  }
  static double SnsOf(const Slot& s, const core::AirConditions& air) { return SnsLine(s, air); }
  static std::bitset<256> PickKeys(std::span<const graph::PickLine> lines) {
    return graph::PickKeys(lines);
  }
  static Slot AsAtStart(const Slot& stored, size_t) { return stored; }

  // The main-menu rules every box program has, for its menu table: the
  // equalizer's data with an order above 0, the passive equalizer's
  // components with a type other than None.
  static bool HasEqualizer(const Slot& s) { return s.eq.EqOrder != 0; }
  static bool HasPassive(const Slot& s) {
    return core::EffectivePassiveType(s.passive.PassiveType) != core::kPassiveNone;
  }

  // The main-menu items every box program has, for its menu table; each
  // returns whether the pass recomputes.
  bool EditDriver() {
    const bool changed = driver_->EditDriverData(Working().driver, air_);
    self().DriverEdited(changed);
    return true;
  }
  bool EditEqOrder() {
    eq_->EditEqOrder(Working().eq);
    self().EqEdited();
    return true;
  }
  bool EditEqData() {
    eq_->EditEqData(Working().eq);
    self().EqEdited();
    return true;
  }
  bool ChoosePassiveType() {
    passive_->ChoosePassiveType(Working().passive);
    return true;
  }
  bool EditPassiveEq() {
    passive_->EditPassiveEq(Working().passive);
    return true;
  }
  // Show: another system on display, and the program's redisplay.
  bool ChooseShown() {
    if (slots_.ChooseShown(ui_, showMenu_, titles_)) self().Shown();
    return true;
  }
  // Move: the displayed system copied into another slot; nothing is redrawn.
  bool CopyTo() {
    slots_.CopyTo(ui_, moveMenu_);
    return false;
  }
  bool Plot();  // box/program_plot.h
  bool Misc() {
    const BoxScreen& screen = Derived::Screen();
    bool airChanged = false;
    const bool changed = RunMiscMenu(ui_, MiscMenu{.menu = miscMenu_,
                                                   .topics = screen.miscTopics,
                                                   .printer = *printer_,
                                                   .infoPages = screen.infoPages,
                                                   .infoTitle = screen.infoTitle,
                                                   .airWindow = airWindow_,
                                                   .air = air_,
                                                   .airChanged = [this, &airChanged] {
                                                     self().AirChanged();
                                                     airChanged = true;
                                                   }});
    if (airChanged) self().AirWindowClosed();
    return changed;
  }
  bool PrintScreen() {
    printer_->PrintScreen();
    return false;
  }
  bool Info() {
    tui::ShowInfoPages(ui_, Derived::Screen().infoPages, Derived::Screen().infoTitle);
    return false;
  }
  // Quit (Esc in the main menu does the same): the pass ends the program.
  bool Quit() { return true; }

 protected:
  ~BoxProgram() = default;

  // The working copy of the displayed system, which the items edit.
  Slot& Working() { return slots_.Current(); }

  // The hooks' defaults: nothing.
  void Loaded() {}
  void Start() {}
  void Shown() {}
  void Recompute() {}
  void DriverEdited(bool) {}
  void EqEdited() {}
  void AirChanged() {}       // accepted air, while its window shows
  void AirWindowClosed() {}  // after accepted air, once its window has closed

  // Opening the shared windows, for OpenWindows.
  void OpenEqWindows() {
    eqOrder_ = OpenEqOrderWindow(ui_, Derived::Screen().eqWindows);
    eqData_ = OpenEqDataWindow(ui_, Derived::Screen().eqWindows);
  }
  void OpenPassiveWindows() {
    const BoxScreen& screen = Derived::Screen();
    passiveMenu_ = tui::CreateMenu(ui_, screen.passiveItems, 0, screen.passiveMenu);
    passiveWindow_ = ui_.OpenWindow(screen.passive->componentWindow);
  }
  // Show, and Move where the program has it.
  void OpenSystemMenus() {
    const BoxScreen& screen = Derived::Screen();
    showMenu_ = tui::CreateMenu(ui_, kSystemItems, 0, screen.showMenu);
    if (screen.moveMenu) moveMenu_ = tui::CreateMenu(ui_, kSystemItems, 0, *screen.moveMenu);
  }
  void OpenAirWindow() {
    airWindow_ = ui_.OpenWindow(Derived::Screen().airWindow);
    WriteAirLabels(ui_, airWindow_);
  }
  // The miscellaneous window with its title and headings (left the output
  // window), then the two driver boxes.
  void OpenMiscWindow() {
    const BoxScreen& screen = Derived::Screen();
    auto& win = ui_.Win();
    miscWindow_ = ui_.OpenWindow(screen.miscWindow);
    if (!screen.miscTitle.empty())
      win.SetTitle(miscWindow_, screen.miscTitle, platform::TitlePlace::UpperCentre);
    win.GotoXY(1, 1);
    for (std::string_view heading : screen.miscHeadings) win.Write(heading);
  }
  void OpenDriverBoxes() {
    std::tie(driverBox1_, driverBox2_) =
        box::OpenDriverBoxes(ui_, Derived::Screen().driverBoxesRow);
  }
  void OpenCalculating() {
    calculating_ = ui_.OpenWindow(Derived::Screen().calculating);
    ui_.Win().WriteAt(1, 1, Derived::Screen().calculatingText);
  }

  // Enables each main-menu item whose rule holds for the displayed system
  // and disables the others (items without a rule stay enabled).
  void ShowEnabled() {
    const auto rows = Derived::kMainMenu.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].enabled == nullptr) continue;
      const bool on = rows[i].enabled(Working());
      if (on != mainMenu_.Enabled(static_cast<int>(i))) {
        if (on) {
          tui::EnableItem(ui_, mainMenu_, static_cast<int>(i));
        } else {
          tui::DisableItem(ui_, mainMenu_, static_cast<int>(i));
        }
      }
    }
  }

  tui::Ui ui_;
  graph::Graph graph_;
  box::BoxSession session_;
  bool skipTitle_ = false;
  BoxSlots<Slot> slots_;
  SlotTitles titles_;
  uint8_t plotSet_ = kPlotA;
  core::AirConditions air_{};

  std::optional<ScreenPrinter> printer_;
  std::optional<PlotSelect> plotSelect_;
  tui::Menu mainMenu_, showMenu_, moveMenu_, miscMenu_, passiveMenu_;
  std::optional<DriverPanel> driver_;
  LibraryPaths library_ = DefaultLibraryPaths();
  std::optional<EqPanel> eq_;
  std::optional<PassiveEqPanel> passive_;
  tui::WindowId driverWindow_ = platform::kNoWindow;
  tui::WindowId driverBox1_ = platform::kNoWindow, driverBox2_ = platform::kNoWindow;
  tui::WindowId eqOrder_ = platform::kNoWindow, eqData_ = platform::kNoWindow;
  tui::WindowId passiveWindow_ = platform::kNoWindow;
  tui::WindowId airWindow_ = platform::kNoWindow;
  tui::WindowId miscWindow_ = platform::kNoWindow;
  tui::WindowId calculating_ = platform::kNoWindow;
  bool saveFailed_ = false;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  void BuildScreen() {
    const BoxScreen& screen = Derived::Screen();
    const auto& menu = Derived::kMainMenu;
    auto& win = ui_.Win();
    win.SetCurrent(win.FullScreen());
    win.CursorOff();
    ShowTitleUnlessSkipped(ui_, screen.titleLines, skipTitle_);
    plotSelect_.emplace(ui_, screen.plotSelect);
    if (screen.miscMenu) miscMenu_ = tui::CreateMenu(ui_, kMiscItems, 0, *screen.miscMenu);
    box::WriteStatusLine(ui_, screen.statusName);
    tui::MenuDef mainDef = screen.mainMenu;
    mainDef.hotKeys = menu.HotKeys();
    mainMenu_ = tui::CreateMenu(ui_, menu.Items(), 0, mainDef);
    driverWindow_ = OpenDriverWindow(ui_);
    self().OpenWindows();

    titles_ = SlotTitles{&mainMenu_, miscWindow_, screen.miscTitleWidth};
    driver_.emplace(ui_, DriverWindows{driverWindow_, driverBox1_, driverBox2_},
                    DriverPanelTexts{screen.driverTopics, tui::kTopicX, tui::kTopicY});
    driver_->SetLibraryHooks(LibraryKeys(ui_, library_));
    // The equalizer and passive items are where the menu table has them.
    EqWindowsLayout eq = screen.eqWindows;
    eq.orderItem = menu.IndexOf(&Derived::EditEqOrder);
    eq.dataItem = menu.IndexOf(&Derived::EditEqData);
    eq_.emplace(ui_, mainMenu_, eqOrder_, eqData_, eq);
    if constexpr (requires(Slot s) { s.passive; }) {
      PassiveEqLayout passive = *screen.passive;
      passive.editItem = menu.IndexOf(&Derived::EditPassiveEq);
      passive_.emplace(ui_, mainMenu_, passiveMenu_, passiveWindow_, passive);
    }
  }

  // Carries out a main-menu item; -1 (Esc) ends the program as Quit does.
  bool RunItem(int item) {
    const auto rows = Derived::kMainMenu.Rows();
    if (item < 0 || static_cast<size_t>(item) >= rows.size()) return true;
    const bool recompute = (self().*rows[static_cast<size_t>(item)].run)();
    ShowEnabled();
    return recompute;
  }
};

}  // namespace box
