// The passive series equalizer's windows, shared by the band-pass and
// transmission-line programs: the type menu (a pop-up with a source
// resistance item, or a permanent menu without one), the component window
// whose rows follow the type, and the source resistance window.
//
// The program creates the type menu and opens the component window (in its
// own order of construction) and keeps one PassiveEqPanel over them.
#pragma once
#include <span>
#include <string_view>

#include "box/field_table.h"
#include "core/passive_eq.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

inline bool HasInductor(const core::PassiveEqData& p) {
  const uint8_t t = core::EffectivePassiveType(p.PassiveType);
  return t == core::kPassiveLops || t == core::kPassiveBoth;
}
inline bool HasCapacitor(const core::PassiveEqData& p) {
  const uint8_t t = core::EffectivePassiveType(p.PassiveType);
  return t == core::kPassiveHips || t == core::kPassiveBoth;
}

// The passive equalizer's fields in the record's order: the type chosen in
// its menu, and the components in mH and µF, each 6 wide at column 4 of the
// component window (C on row 2 with Both, on row 1 with Hips).
// clang-format off
inline constexpr std::array<Field<core::PassiveEqData>, 3> kPassiveFields{{
    Chosen<&core::PassiveEqData::PassiveType>(
        "PassiveType", "0 none, 1 series L, 2 series C, 3 both", 0, core::kPassiveBoth),
    Entered<&core::PassiveEqData::L>("L", "mH", kPassiveWindow, 4, 1, 2, 6, 1000.0)
        .When(&HasInductor),
    Entered<&core::PassiveEqData::C>("C", "uF", kPassiveWindow, 4, 2, 2, 6, 1000000.0)
        .When(&HasCapacitor),
}};
// The source resistance, 5 wide at column 12 of its window.
inline constexpr std::array<Field<core::PassiveEqData>, 1> kSourceResistanceFields{{
    Entered<&core::PassiveEqData::Rs>("Rs", "ohm", kSourceResistanceWindow, 12, 1, 2, 5),
}};
// clang-format on

struct PassiveEqLayout {
  // The component window's corners at creation; one row of components puts
  // its lower frame line on y1 + 2, two rows on y1 + 3.
  platform::WindowTemplate componentWindow;
  // The main-menu item that edits the components ("pEq").
  int editItem = 0;
  // Item help of the type menu, one topic per item.
  std::span<const tui::Topic> typeTopics;
  // With a source resistance: the type menu's item 4 opens this window (a
  // temporary one) instead of choosing a type.
  bool withRs = false;
  platform::WindowTemplate rsWindow{};
};

// The labels and fields of the component window.
inline constexpr std::string_view kInductorLabel = "L =         mH";
inline constexpr std::string_view kCapacitorLabel = "C =         µF";
inline constexpr std::string_view kRsLabel = "Source Rs =        Ω";
inline constexpr int kRsItem = 4;

class PassiveEqPanel {
 public:
  PassiveEqPanel(tui::Ui& ui, tui::Menu& mainMenu, tui::Menu& typeMenu,
                 tui::WindowId componentWindow, const PassiveEqLayout& layout);

  // Lays the component window out for the type (hidden for None, one row
  // for Lops and Hips, two for Both) and writes the values; marks the type
  // in the type menu and enables "pEq" unless the type is None. A stored
  // type above Both (a damaged file) is shown as Both.
  void ShowPassiveEq(const core::PassiveEqData& eq);
  // Runs the component window on the fields of the type (L in mH, C in µF);
  // on a change stores them as entered, 0 included. True on a change.
  bool EditPassiveEq(core::PassiveEqData& eq);
  // The "psVeq" item: runs the type menu with its topics (Esc keeps the
  // current choice). A type becomes PassiveType (a stored type out of range
  // is kept unless another type is chosen) and ShowPassiveEq runs; the
  // source resistance item runs EditSourceResistance and keeps the type.
  void ChoosePassiveType(core::PassiveEqData& eq);
  // Opens the source resistance window, runs its field (Esc keeps Rs),
  // closes it. True on a change.
  bool EditSourceResistance(double& Rs);

 private:
  tui::Ui& ui_;
  tui::Menu& mainMenu_;
  tui::Menu& typeMenu_;
  tui::WindowId window_;
  PassiveEqLayout layout_;
};

}  // namespace box
