// The crossover program: the CROSSOVER DATA and CROSSOVER DESIGN screens, the
// main loop with its legality rules, the two remembered designs, the data
// windows, values windows, schematics, responses and information pages. All
// of the program's state lives in one Program object.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "pellanor/crossover_setup.h"
#include "pellanor/design.h"
#include "pellanor/measured_drivers.h"
#include "platform/machine.h"
#include "tui/menu.h"
#include "tui/title.h"
#include "tui/ui.h"

namespace pellanor {

// Main-menu items.
enum MainItem : int {
  kItemWays = 0,
  kItemType,
  kItemOrder,
  kItemXo,
  kItemLoads,
  kItemPolarity,
  kItemResponse,
  kItemPeak,
  kItemBptype,
  kItemInfo,
  kItemQuit,
  kItemZobel,  // only with a measured impedance
};

// Response-menu items that select no quantity.
inline constexpr int kResponseGrid = 10;
inline constexpr int kResponseDb = 11;
inline constexpr int kResponseBandMag = 6;
inline constexpr int kResponseBandPhase = 7;
// With measured drivers: the acoustic sum, below Db.
inline constexpr int kResponseAcoustic = 12;

// The title box's lines (its version line is also what --version shows).
std::span<const tui::TitleLine> TitleLines();

class Program {
 public:
  explicit Program(platform::Machine& machine);
  // With measured drivers, and the notices shown before the first menu (one
  // for each file that could not be used or does not cover the graphs).
  Program(platform::Machine& machine, MeasuredDrivers drivers, std::vector<std::string> notices);
  // Runs from the title box to Quit; returns the exit status.
  int Run();

  // For tests: the design on screen and the remembered ones.
  const CrossoverSetup& Current() const { return current_; }
  const CrossoverSetup& Saved2() const { return saved2_; }
  const CrossoverSetup& Saved3() const { return saved3_; }
  const ComponentValues& Values() const { return values_; }
  const MeasuredDrivers& Drivers() const { return drivers_; }

 private:
  void BuildScreen();
  void MainLoopStep(int choice);
  void SynchroniseSaved();
  void ChooseWays();
  void ChooseType();
  void ChooseOrder();
  void ForcePolarity(uint8_t polarity);

  // Data windows.
  void ShowCrossoverPoints(const CrossoverSetup& setup);
  void ShowLoads(const CrossoverSetup& setup);
  void EditCrossoverPoints(CrossoverSetup& setup);
  void EditLoads(CrossoverSetup& setup);
  void EditPeak(CrossoverSetup& setup);

  // Values windows and schematics.
  ComponentValues ComputeComponentValues(const CrossoverSetup& setup);
  void ShowLowpassValues(int order, const ComponentValues& values);
  void ShowBandpassValues(int order, uint8_t bpType, const ComponentValues& values);
  void ShowHighpassValues(int order, const ComponentValues& values);
  void ShowUnbuildable();
  void DrawSchematics(const CrossoverSetup& setup);

  // Responses.
  void ShowResponses(const CrossoverSetup& setup, const ComponentValues& values);
  void PlotResponses(const CrossoverSetup& setup, const ComponentValues& values);
  void ShowResponseTable(const CrossoverSetup& setup, const ComponentValues& values);

  void ShowInfoPages();

  // Measured drivers.
  void ShowNotices();
  void ChooseZobel();

  platform::Machine& machine_;
  tui::Ui ui_;
  graph::Graph graph_;

  CrossoverSetup current_ = kTwoWayDefaults;
  CrossoverSetup saved2_ = kTwoWayDefaults;
  CrossoverSetup saved3_ = kThreeWayDefaults;
  int mainChoice_ = 0;
  ComponentValues values_{};
  bool buildable_ = true;
  MeasuredDrivers drivers_;
  std::vector<std::string> notices_;

  tui::Menu mainMenu_, waysMenu_, typeMenu_, orderMenu_, polarityMenu_, responseMenu_, bptypeMenu_;
  tui::Menu zobelMenu_;  // only with a measured impedance
  platform::WindowId designWin_ = platform::kNoWindow, xoWin_ = platform::kNoWindow,
                     loadsWin_ = platform::kNoWindow, peakWin_ = platform::kNoWindow;
  platform::WindowId lpArea_ = platform::kNoWindow, bpArea_ = platform::kNoWindow,
                     hpArea_ = platform::kNoWindow;
  platform::WindowId lpValues_ = platform::kNoWindow, bpValues_ = platform::kNoWindow,
                     hpValues_ = platform::kNoWindow;
};

}  // namespace pellanor
