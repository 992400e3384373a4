// morvelin, the transmission-line program: the whole program state in one
// object. Run() builds the DATA ENTRY screen, loads the four systems from the
// session file, runs the main menu until Quit or Esc, and writes the systems
// back.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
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
#include "morvelin/line_windows.h"
#include "morvelin/model.h"
#include "morvelin/system.h"
#include "platform/machine.h"
#include "tui/box_session.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace morvelin {

inline constexpr std::string_view kSessionFileName = "morvelin.ses";

class Program {
 public:
  // With `showTitle` the title box waits for a key before the screen is built.
  explicit Program(platform::Machine& machine,
                   std::string sessionPath = std::string(kSessionFileName), bool showTitle = true);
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
  // The model as last set up (the displayed system after every pass).
  const LineModel& Model() const { return model_; }
  // How often the model has been set up for the displayed system.
  int ModelSetups() const { return modelSetups_; }
  const tui::BoxSession& Session() const { return session_; }
  const tui::Menu& MainMenu() const { return mainMenu_; }
  const tui::Menu& ShowMenu() const { return showMenu_; }
  const tui::Menu& PassiveTypeMenu() const { return passiveMenu_; }

 private:
  void BuildScreen();
  box::SlotTitles Titles();
  void FullRedisplay();
  void SetUpModel();
  void ShowDriver();
  void StoreDriverDerived();
  // Carries out a main-menu item; false when the model need not be set up
  // again (screen print, information pages).
  bool RunItem(int item);
  void ShowSystem();
  void Plot();

  tui::Ui ui_;
  graph::Graph graph_;
  tui::BoxSession session_;
  bool showTitle_;

  box::BoxSlots<SystemSlot> slots_;
  uint8_t plotSet_ = box::kPlotA;
  core::AirConditions air_{};
  LineModel model_{};
  int modelSetups_ = 0;

  std::optional<box::ScreenPrinter> printer_;
  std::optional<box::PlotSelect> plotSelect_;
  tui::Menu mainMenu_, passiveMenu_, showMenu_, miscMenu_;
  std::optional<box::DriverPanel> driver_;
  box::LibraryPaths library_ = box::DefaultLibraryPaths();
  std::optional<box::EqPanel> eq_;
  std::optional<box::PassiveEqPanel> passive_;
  LineWindowIds line_;
  tui::WindowId lambdaArea_ = platform::kNoWindow;
  tui::WindowId passiveWindow_ = platform::kNoWindow;
  tui::WindowId eqOrder_ = platform::kNoWindow;
  tui::WindowId eqData_ = platform::kNoWindow;
  tui::WindowId airWindow_ = platform::kNoWindow;
  tui::WindowId miscWindow_ = platform::kNoWindow;
  tui::WindowId calculating_ = platform::kNoWindow;
  bool saveFailed_ = false;
};

}  // namespace morvelin
