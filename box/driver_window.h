// The driver data window and the two driver boxes of the miscellaneous
// parameters window, shared by the three box programs. Each program opens the
// windows (with the helpers below, in its own order of construction), keeps
// one DriverPanel with their handles and its own topic texts, and calls the
// panel from its main loop.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "box/field_table.h"
#include "core/air.h"
#include "core/driver.h"
#include "tui/help.h"
#include "tui/ui.h"

namespace box {

// The driver field topics in field order (ID, fS, VAS, QES, QMS, RE, SD, PE,
// xmax) in the common wording of vortamen and morvelin; selvaran has its own.
extern const std::array<tui::Topic, 9> kDriverTopics;

// The driver window's fields in the record's order: the ID (col 4, row 1,
// at most 12 characters), then the eight reals, each 5 wide at column 6 on
// the row the window shows it.
// clang-format off
inline constexpr std::array<Field<core::DriverData>, 9> kDriverFields{{
    Entered<&core::DriverData::ID>("ID", "", kDriverWindow, 4, 1, 0,
                                   static_cast<uint16_t>(core::kDriverIdMaxText)).Range(0, 0),
    Entered<&core::DriverData::RE>  ("RE",   "ohm", kDriverWindow, 6, 6, 2, 5),
    Entered<&core::DriverData::fS>  ("fS",   "Hz",  kDriverWindow, 6, 2, 1, 5),
    Entered<&core::DriverData::VAS> ("VAS",  "l",   kDriverWindow, 6, 3, 1, 5),
    Entered<&core::DriverData::QES> ("QES",  "",    kDriverWindow, 6, 4, 3, 5),
    Entered<&core::DriverData::QMS> ("QMS",  "",    kDriverWindow, 6, 5, 3, 5),
    Entered<&core::DriverData::SD>  ("SD",   "cm2", kDriverWindow, 6, 7, 1, 5),
    Entered<&core::DriverData::PE>  ("PE",   "W",   kDriverWindow, 6, 8, 1, 5),
    Entered<&core::DriverData::xmax>("xmax", "mm",  kDriverWindow, 6, 9, 2, 5),
}};
// clang-format on

// The rows of the derived driver values a record may keep after its driver
// (members CMS, MMS, RMS, Bl and Sns, in SI units), as the driver window
// stores them.
template <class Slot>
constexpr std::array<Field<Slot>, 5> StoredDriverFields() {
  return {{Derived<&Slot::CMS>("CMS", "m/N"), Derived<&Slot::MMS>("MMS", "kg"),
           Derived<&Slot::RMS>("RMS", "kg/s"), Derived<&Slot::Bl>("Bl", "Tm"),
           Derived<&Slot::Sns>("Sns", "dB")}};
}

// The window's general topic, shown from the main menu; it names the
// window's library keys too. Its lines are padded to its width.
inline constexpr tui::Topic kDriverWindowTopic{48,
                                               {"Enter all driver data here.                     ",
                                                "In the window L loads a driver from the library,",
                                                "S saves the one shown into it under its ID.     "},
                                               3};

struct DriverWindows {
  tui::WindowId window = platform::kNoWindow;  // the driver data window
  tui::WindowId box1 = platform::kNoWindow;    // CMS, MMS, RMS
  tui::WindowId box2 = platform::kNoWindow;    // Bl, Sns, QTS
};

// Opens the driver data window at (1,3)-(18,13), light grey on blue, single
// frame, with its labels.
tui::WindowId OpenDriverWindow(tui::Ui& ui);
// Opens the two borderless driver boxes, black on cyan, at columns 2-20 and
// 21-39 of screen rows firstRow to firstRow + 2 (20 in vortamen, 21 in
// selvaran and morvelin), with their labels. Returns {box1, box2}.
std::pair<tui::WindowId, tui::WindowId> OpenDriverBoxes(tui::Ui& ui, int firstRow);

struct DriverPanelTexts {
  std::span<const tui::Topic> topics;  // nine, in field order
  int helpX = 13;                      // frame corner of the topic windows
  int helpY = 15;
};

// What the Driver window's library keys do, L and S in either case: `load`
// gives the driver to put into the window's fields (or nothing), `save`
// takes the driver the fields show. The program's own keys of the window
// are not among them.
struct DriverLibraryHooks {
  std::function<std::optional<core::DriverData>()> load;
  std::function<void(const core::DriverData& shown)> save;
};

class DriverPanel {
 public:
  DriverPanel(tui::Ui& ui, const DriverWindows& windows, const DriverPanelTexts& texts);
  // For a program that makes its panel before it opens the windows.
  void SetWindows(const DriverWindows& windows) { windows_ = windows; }
  void SetLibraryHooks(DriverLibraryHooks hooks) { library_ = std::move(hooks); }

  // Writes the ID and the eight values into the driver window, then
  // ComputeDriverDerived and ShowQTS.
  void ShowDriverData(const core::DriverData& d, const core::AirConditions& air);
  // Runs the driver data window on a copy of `d`; on a change copies the
  // nine values back, then ComputeDriverDerived and ShowQTS. True on a change.
  // With library hooks, L and S in the window (outside a field) load a
  // driver into its fields and save the one it shows.
  bool EditDriverData(core::DriverData& d, const core::AirConditions& air);
  // Computes the derived quantities, keeps them, and writes CMS, MMS, RMS, Bl
  // and Sns into the driver boxes. A value that cannot be computed shows as
  // a blank field.
  void ComputeDriverDerived(const core::DriverData& d, const core::AirConditions& air);
  // Computes QTS, keeps it and writes it into the second box.
  void ShowQTS(double QES, double QMS);

  // The quantities last computed (for the displayed system).
  const core::DriverDerived& Derived() const { return derived_; }
  const DriverWindows& Windows() const { return windows_; }

 private:
  tui::Ui& ui_;
  DriverWindows windows_;
  DriverPanelTexts texts_;
  DriverLibraryHooks library_;
  core::DriverDerived derived_{};
};

}  // namespace box
