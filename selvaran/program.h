// selvaran, the band-pass box program: the whole program state in one
// object. Run() builds the DATA ENTRY screen, loads the four systems from the
// session file, runs the main menu until Quit or Esc, and writes the systems
// back.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "box/driver_library.h"
#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/passive_eq_windows.h"
#include "box/plot_select.h"
#include "box/print.h"
#include "box/slots.h"
#include "core/air.h"
#include "graph/graph.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "selvaran/chamber_windows.h"
#include "selvaran/system.h"
#include "tui/box_session.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace selvaran {

inline constexpr std::string_view kSessionFileName = "selvaran.ses";

class Program {
 public:
  // `options` carries the positional arguments: a first one beginning with
  // a lower-case "d" skips the title box.
  Program(platform::Machine& machine, const platform::Options& options,
          std::string sessionPath = std::string(kSessionFileName));
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the program to its end; 0, or 1 when the session file could not be
  // written (ErrorMessage() then says why, for stderr once the screen is
  // restored; it also says when the file was removed during the run and
  // written anew).
  int Run();
  std::string ErrorMessage() const;
  // The driver library the Driver window's L and S keys use (the user's and
  // the installed one unless a test gives others).
  void SetDriverLibrary(box::LibraryPaths paths) { library_ = std::move(paths); }

  // The state, for tests that drive the program in-process.
  const std::array<SystemSlot, kSlotCount>& Slots() const { return slots_.Slots(); }
  const SystemSlot& Current() const { return slots_.Current(); }
  int Displayed() const { return slots_.Displayed(); }
  uint8_t PlotSet() const { return plotSet_; }
  const core::AirConditions& Air() const { return air_; }
  const tui::BoxSession& Session() const { return session_; }
  const tui::Menu& MainMenu() const { return mainMenu_; }
  const tui::Menu& ShowMenu() const { return showMenu_; }
  const tui::Menu& FrontMenu() const { return frontMenu_; }
  const tui::Menu& RearMenu() const { return rearMenu_; }

 private:
  void BuildScreen();
  void LoadSlots();
  void ShowDriver(SystemSlot& slot);
  void FullRedisplay();
  void ApplyConnectionRule();
  // Carries out a main-menu item; false when it changed no system data.
  bool RunItem(int item);
  void ChooseRear();
  void ChooseFront();
  void ShowSystem();
  bool Plot();
  bool RunMisc();
  // After a change of the air: the vent lengths and tunings it sets.
  void ShowVentsForTheAir();

  bool skipTitle_;
  tui::Ui ui_;
  graph::Graph graph_;
  tui::BoxSession session_;

  box::BoxSlots<SystemSlot> slots_;
  SystemSlot& current_ = slots_.Current();
  box::SlotTitles titles_;
  uint8_t plotSet_ = box::kPlotA;
  core::AirConditions air_{};

  std::optional<box::ScreenPrinter> printer_;
  std::optional<box::PlotSelect> plotSelect_;
  tui::Menu mainMenu_, rearMenu_, frontMenu_, passiveMenu_, showMenu_, moveMenu_, miscMenu_;
  std::optional<box::DriverPanel> driver_;
  box::LibraryPaths library_ = box::DefaultLibraryPaths();
  std::optional<box::EqPanel> eq_;
  std::optional<box::PassiveEqPanel> passive_;
  ChamberWindows chambers_;
  tui::WindowId frontArea_ = platform::kNoWindow;
  tui::WindowId airWindow_ = platform::kNoWindow;
  tui::WindowId miscWindow_ = platform::kNoWindow;
  tui::WindowId calculating_ = platform::kNoWindow;
  bool saveFailed_ = false;
};

}  // namespace selvaran
