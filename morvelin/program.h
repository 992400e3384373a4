// morvelin, the transmission-line program, defined over box::BoxProgram:
// its screen (morvelin/layout.h), its main menu and its own items (the line
// and fibre windows), the line model set up again after every pass that may
// have changed the displayed system, its plot model and its export's values.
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
#include "morvelin/fields.h"
#include "morvelin/help_texts.h"
#include "morvelin/layout.h"
#include "morvelin/line_windows.h"
#include "morvelin/model.h"
#include "morvelin/system.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "tui/menu.h"

namespace morvelin {

inline constexpr std::string_view kSessionFileName = layout::kSessionFile;

class Program : public box::BoxProgram<Program, SystemSlot> {
 public:
  // A first positional argument beginning with a lower-case "d" skips the
  // title box.
  using BoxProgram::BoxProgram;

  // The definition BoxProgram runs.
  static const box::BoxScreen& Screen() { return layout::Screen(); }
  static const box::MenuTable<Program, SystemSlot, 11> kMainMenu;
  static constexpr const auto& kFields = morvelin::kFields;
  static SystemSlot DefaultSystem() { return kDefaultSystem; }

  // The plot model (morvelin/plots.cpp): each slot's line set up from its
  // stored values, derived values included.
  using Curves = SystemCurves;
  static Curves Evaluate(const SystemSlot& slot, const core::AirConditions& air);
  static box::CommonCurves CommonOf(const SystemCurves& c);
  static std::vector<graph::PickLine> PickLines(std::span<const SystemSlot> plotted);
  static constexpr std::string_view kOwnGraphKeys = "L";
  static std::optional<box::GraphPlan> OwnGraph(const graph::Graph& g,
                                                const box::PlotData<Program>& data,
                                                std::span<const box::PlottedSystem> systems,
                                                char key, double V, const std::string& watts);

  // The export (morvelin/export.cpp): A, displayed first, with the derived
  // driver values and rhoL its windows store; the others as stored. A driver
  // put into a record from the library comes with its derived values.
  static SystemSlot AsAtStart(const SystemSlot& stored, size_t slot);
  // Its designs (morvelin/design.h).
  static box::DesignFace Designs();
  static std::vector<box::NamedValue> MiscValues(const SystemSlot& slot,
                                                 const core::AirConditions& air);
  static void AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air);
  static void LoadDriver(std::vector<uint8_t>& record, const core::DriverData& d);

  // The state, for tests that drive the program in-process.
  // The model as last set up (the displayed system after every pass).
  const LineModel& Model() const { return model_; }
  // How often the model has been set up for the displayed system.
  int ModelSetups() const { return modelSetups_; }
  const tui::Menu& PassiveTypeMenu() const { return passiveMenu_; }

 private:
  friend class box::BoxProgram<Program, SystemSlot>;

  void OpenWindows();
  void Start();
  void Shown();
  void Recompute();
  void DriverEdited(bool changed);
  void AirChanged();

  // Its own items.
  bool EditLine();
  bool EditFiber();

  void FullRedisplay();
  void ShowDriver();
  void StoreDriverDerived();

  LineWindowIds line_;
  tui::WindowId lambdaArea_ = platform::kNoWindow;
  LineModel model_{};
  int modelSetups_ = 0;
};

// The main menu: its items in menu order, each with its place, hot key,
// topic, when it is enabled, and what it does.
// clang-format off
inline constexpr box::MenuTable<Program, SystemSlot, 11> Program::kMainMenu{{{
    // label   col row key  topic                     enabled        run
    {"Driver",  7,  1, 'd', &box::kDriverWindowTopic, nullptr,       &Program::EditDriver},
    {"Line",   27,  1, 'l', &kLineItemTopic,          nullptr,       &Program::EditLine},
    {"Fiber",  48,  1, 'f', &kFiberItemTopic,         nullptr,       &Program::EditFiber},
    {"aOrd",   63,  1, 'o', &kEqOrderItemTopic,       nullptr,       &Program::EditEqOrder},
    {"Aeq",    69,  2, 'a', &kEqDataItemTopic,        &HasEqualizer, &Program::EditEqData},
    {"psVeq",  20, 10, 'v', &kPassiveTypeItemTopic,   nullptr,       &Program::ChoosePassiveType},
    {"pEq",    32, 10, 'e', &kPassiveEqItemTopic,     &HasPassive,   &Program::EditPassiveEq},
    {"Show",   46, 10, 's', &kShowItemTopic,          nullptr,       &Program::ChooseShown},
    {"Plot",   55, 10, 'p', &kPlotItemTopic,          nullptr,       &Program::Plot},
    {"Misc",   69, 10, 'm', &kMiscItemTopic,          nullptr,       &Program::Misc},
    {"Quit",    7, 15, 'q', &kQuitItemTopic,          nullptr,       &Program::Quit},
}}};
// clang-format on

}  // namespace morvelin
