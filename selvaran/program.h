// selvaran, the band-pass box program, defined over box::BoxProgram: its
// screen (selvaran/layout.h), its main menu and its own items (the rear and
// front chamber types and windows, the connection of the chambers), the
// acoustic elements recomputed after every change, its plot model and its
// export's values.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "box/design_face.h"
#include "box/export.h"
#include "box/menu_table.h"
#include "box/plot.h"
#include "box/program.h"
#include "box/program_plot.h"
#include "core/air.h"
#include "graph/graph.h"
#include "graph/pick.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "selvaran/chamber_windows.h"
#include "selvaran/curves.h"
#include "selvaran/fields.h"
#include "selvaran/help_texts.h"
#include "selvaran/layout.h"
#include "selvaran/system.h"
#include "tui/menu.h"

namespace selvaran {

inline constexpr std::string_view kSessionFileName = layout::kSessionFile;

class Program : public box::BoxProgram<Program, SystemSlot> {
 public:
  // A first positional argument beginning with a lower-case "d" skips the
  // title box.
  using BoxProgram::BoxProgram;

  // The definition BoxProgram runs.
  static const box::BoxScreen& Screen() { return layout::Screen(); }
  static const box::MenuTable<Program, SystemSlot, 16> kMainMenu;
  static constexpr const auto& kFields = selvaran::kFields;
  static SystemSlot DefaultSystem() { return selvaran::DefaultSystem(); }

  // The plot model (selvaran/plots.cpp): each slot's curves from its stored
  // derived values and elements; the outlet graphs R, V and F follow the
  // chamber types the plotted systems have in common.
  using Curves = SystemCurves;
  static Curves Evaluate(const SystemSlot& slot, const core::AirConditions& air);
  static std::vector<graph::PickLine> PickLines(std::span<const SystemSlot> plotted);
  static std::bitset<256> PickKeys(std::span<const graph::PickLine> lines);
  static constexpr std::string_view kOwnGraphKeys = "RVF";
  static std::optional<box::GraphPlan> OwnGraph(const graph::Graph& g,
                                                const box::PlotData<Program>& data,
                                                std::span<const box::PlottedSystem> systems,
                                                char key, double V, const std::string& watts);

  // The export (selvaran/export.cpp): slot `slot` (0 for A) as the program
  // holds it after the start, the derived driver values and the acoustic
  // elements brought up to date for the built-in air, as the start does for
  // all four; A, the system displayed first, with a closed rear chamber in
  // Cascade.
  static SystemSlot AsAtStart(const SystemSlot& stored, size_t slot);
  // Its designs (selvaran/design.h).
  static box::DesignFace Designs();
  static std::vector<box::NamedValue> MiscValues(const SystemSlot& slot,
                                                 const core::AirConditions& air);
  static void AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air);

  // The state, for tests that drive the program in-process.
  const tui::Menu& FrontMenu() const { return frontMenu_; }
  const tui::Menu& RearMenu() const { return rearMenu_; }

 private:
  friend class box::BoxProgram<Program, SystemSlot>;

  void OpenWindows();
  void Loaded();
  void Start();
  void Shown();
  void Recompute();
  void DriverEdited(bool changed);
  void AirChanged();
  void AirWindowClosed();

  // Its own items.
  bool ChooseRear();
  bool EditRearLosses();
  bool EditRearBox();
  bool ChooseFront();
  bool EditFrontBox();
  bool ToggleConnection();

  void ShowDriver(SystemSlot& slot);
  void FullRedisplay();
  void ApplyConnectionRule();
  void ShowBoxes();

  tui::Menu rearMenu_, frontMenu_;
  ChamberWindows chambers_;
  tui::WindowId frontArea_ = platform::kNoWindow;
};

// The main menu: its items in menu order, each with its place, hot key,
// topic, when it is enabled, and what it does. Items that do not apply to
// the displayed system are blank and their letters do nothing.
// clang-format off
inline constexpr box::MenuTable<Program, SystemSlot, 16> Program::kMainMenu{{{
    // label   col row key  topic                     enabled         run
    {"Driver",  7,  1, 'd', &box::kDriverWindowTopic, nullptr,        &Program::EditDriver},
    {"Rear",   22,  1, 'r', &kRearItemTopic,          nullptr,        &Program::ChooseRear},
    {"rLoss",  34,  1, 'l', &kRearLossItemTopic,      nullptr,        &Program::EditRearLosses},
    {"rBox",   50,  1, 'b', &kRearBoxItemTopic,       nullptr,        &Program::EditRearBox},
    {"aOrd",   64,  1, 'o', &kEqOrderItemTopic,       nullptr,        &Program::EditEqOrder},
    {"Aeq",    66,  2, 'a', &kEqDataItemTopic,        &HasEqualizer,  &Program::EditEqData},
    {"Front",  21,  8, 'f', &kFrontItemTopic,         nullptr,        &Program::ChooseFront},
    {"fboX",   35,  8, 'x', &kFrontBoxItemTopic,      &HasFront,      &Program::EditFrontBox},
    {"psVeq",  47,  8, 'v', &kPassiveTypeItemTopic,   nullptr,        &Program::ChoosePassiveType},
    {"pEq",    59,  8, 'e', &kPassiveEqItemTopic,     &HasPassive,    &Program::EditPassiveEq},
    {"Plot",   72,  8, 'p', &kPlotItemTopic,          nullptr,        &Program::Plot},
    {"sYstem",  7, 13, 'y', &kSystemItemTopic,        &HasConnection, &Program::ToggleConnection},
    {"Move",   54, 14, 'm', &kMoveItemTopic,          nullptr,        &Program::CopyTo},
    {"Show",   61, 14, 's', &kShowItemTopic,          nullptr,        &Program::ChooseShown},
    {"misC",   68, 14, 'c', &kMiscItemTopic,          nullptr,        &Program::Misc},
    {"Quit",   74, 14, 'q', &kQuitItemTopic,          nullptr,        &Program::Quit},
}}};
// clang-format on

}  // namespace selvaran
