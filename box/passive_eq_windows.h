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

#include "core/passive_eq.h"
#include "tui/help.h"
#include "tui/menu.h"
#include "tui/ui.h"

namespace box {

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
