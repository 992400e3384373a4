// vortamen, the closed, vented and passive-radiator box program: the whole
// program state in one object. Run() builds the DATA ENTRY screen, loads the
// four systems from the session file, runs the main menu until Quit or Esc,
// and writes the systems back.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "box/driver_library.h"
#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "box/plot_select.h"
#include "box/print.h"
#include "box/slots.h"
#include "core/air.h"
#include "graph/graph.h"
#include "platform/machine.h"
#include "tui/box_session.h"
#include "tui/menu.h"
#include "tui/ui.h"
#include "vortamen/box_windows.h"
#include "vortamen/fields.h"

namespace vortamen {

inline constexpr std::string_view kSessionFileName = "vortamen.ses";

class Program {
 public:
  Program(platform::Machine& machine, std::string sessionPath = std::string(kSessionFileName));
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the program to its end; 0, or 1 when the session file could not be
  // written (ErrorMessage() then says why, for stderr once the screen is
  // restored).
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

 private:
  void BuildScreen();
  box::SlotTitles Titles();
  void FullRedisplay();
  void ShowBoxType();
  void RedisplayMisc();
  void RunItem(int item);
  void ChooseType();
  void Plot();
  void EditAirConditions();
  void End();

  tui::Ui ui_;
  graph::Graph graph_;
  tui::BoxSession session_;

  box::BoxSlots<SystemSlot> slots_;
  uint8_t plotSet_ = box::kPlotA;
  core::AirConditions air_{};

  std::optional<box::ScreenPrinter> printer_;
  std::optional<box::PlotSelect> plotSelect_;
  tui::Menu mainMenu_, typeMenu_, showMenu_, moveMenu_;
  std::optional<box::DriverPanel> driver_;
  box::LibraryPaths library_ = box::DefaultLibraryPaths();
  std::optional<box::EqPanel> eq_;
  BoxWindowIds box_;
  tui::WindowId eqOrder_ = platform::kNoWindow;
  tui::WindowId eqData_ = platform::kNoWindow;
  tui::WindowId airWindow_ = platform::kNoWindow;
  tui::WindowId miscWindow_ = platform::kNoWindow;
  tui::WindowId calculating_ = platform::kNoWindow;
  bool saveFailed_ = false;
};

}  // namespace vortamen
