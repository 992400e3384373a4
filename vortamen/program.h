// vortamen, the closed, vented and passive-radiator box program, defined
// over box::BoxProgram: its screen (vortamen/layout.h), its main menu and
// its own items (the box type, the losses, the box, the vent or PR and the
// air window, which stands on the screen for good), the redisplay of the
// miscellaneous parameters after every change, its plot model and its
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
#include "tui/menu.h"
#include "vortamen/box_windows.h"
#include "vortamen/fields.h"
#include "vortamen/help_texts.h"
#include "vortamen/layout.h"
#include "vortamen/model.h"
#include "vortamen/system.h"

namespace vortamen {

inline constexpr std::string_view kSessionFileName = layout::kSessionFile;

class Program : public box::BoxProgram<Program, SystemSlot> {
 public:
  // The title box always shows: the arguments are not looked at.
  using BoxProgram::BoxProgram;

  // The definition BoxProgram runs.
  static const box::BoxScreen& Screen() { return layout::Screen(); }
  static const box::MenuTable<Program, SystemSlot, 14> kMainMenu;
  static constexpr const auto& kFields = vortamen::kFields;
  static SystemSlot DefaultSystem() { return vortamen::DefaultSystem(); }

  // The plot model (vortamen/plots.cpp): a slot never displayed may hold an
  // fB and fP that disagree (the defaults do), so each plotted copy follows
  // the box window's tuning rule and plots the tuning its windows would show;
  // the one system's Sns line is its driver's sensitivity in the plot's air.
  using Curves = SystemCurves;
  static Curves Evaluate(const SystemSlot& slot, const core::AirConditions& air);
  static void PreparePlotted(SystemSlot& slot);
  static double SnsOf(const SystemSlot& slot, const core::AirConditions& air);
  static std::vector<graph::PickLine> PickLines(std::span<const SystemSlot> plotted);
  static constexpr std::string_view kOwnGraphKeys = "RV";
  static std::optional<box::GraphPlan> OwnGraph(const graph::Graph& g,
                                                const box::PlotData<Program>& data,
                                                std::span<const box::PlottedSystem> systems,
                                                char key, double V, const std::string& watts);

  // The export (vortamen/export.cpp): each slot with the tuning rule applied.
  static SystemSlot AsAtStart(const SystemSlot& stored, size_t slot);
  // Its designs (vortamen/design.h).
  static box::DesignFace Designs();
  static std::vector<box::NamedValue> MiscValues(const SystemSlot& slot,
                                                 const core::AirConditions& air);
  static void AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air);

 private:
  friend class box::BoxProgram<Program, SystemSlot>;

  void OpenWindows();
  void Start();
  void Shown();
  void DriverEdited(bool changed);
  void EqEdited();

  // Its own items.
  bool ChooseType();
  bool EditLosses();
  bool EditBox();
  bool EditVentOrPR();
  bool EditAirConditions();

  void FullRedisplay();
  void ShowBoxType();
  void RedisplayMisc();

  tui::Menu typeMenu_;
  BoxWindowIds box_;
};

// The main menu: its items in menu order, each with its place, hot key,
// topic, when it is enabled, and what it does.
// clang-format off
inline constexpr box::MenuTable<Program, SystemSlot, 14> Program::kMainMenu{{{
    // label   col row key  topic                     enabled        run
    {"Driver",  7,  1, 'd', &box::kDriverWindowTopic, nullptr,       &Program::EditDriver},
    {"Type",   22,  1, 't', &kTypeItemTopic,          nullptr,       &Program::ChooseType},
    {"Losses", 33,  1, 'l', &kLossesItemTopic,        nullptr,       &Program::EditLosses},
    {"Box",    51,  1, 'b', &kBoxItemTopic,           nullptr,       &Program::EditBox},
    {"Hp eq",  62,  1, 'h', &kHpEqItemTopic,          nullptr,       &Program::EditEqOrder},
    {"Eqdata", 67,  2, 'e', &kEqDataItemTopic,        &HasEqualizer, &Program::EditEqData},
    {"V/pr",   23,  8, 'v', &kVentPrItemTopic,        &IsNotClosed,  &Program::EditVentOrPR},
    {"Show",   32,  8, 's', &kShowItemTopic,          nullptr,       &Program::ChooseShown},
    {"Move",   38,  8, 'm', &kMoveItemTopic,          nullptr,       &Program::CopyTo},
    {"Plots",  46,  8, 'p', &kPlotsItemTopic,         nullptr,       &Program::Plot},
    {"prsCr",  53,  8, 'c', &kPrintItemTopic,         nullptr,       &Program::PrintScreen},
    {"Info",   60,  8, 'i', &kInfoItemTopic,          nullptr,       &Program::Info},
    {"tmp&pR", 68,  8, 'r', &kAirItemTopic,           nullptr,       &Program::EditAirConditions},
    {"Quit",    3, 13, 'q', &kQuitItemTopic,          nullptr,       &Program::Quit},
}}};
// clang-format on

}  // namespace vortamen
