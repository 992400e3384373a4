// The losses window of the box programs: the absorption, leakage and vent or
// PR loss Qs (QAS, QLS, QPS) of a box, three rows for a vented or PR box and
// two for a closed one, with the combined QBS on a line of the
// miscellaneous window. A Q of 99999 or more is lossless and shows as " ∞".
#pragma once
#include <span>

#include "box/field_table.h"
#include "core/losses.h"
#include "platform/windows.h"
#include "tui/help.h"
#include "tui/ui.h"

namespace box {

// The window's fields: each Q 6 wide with 1 decimal at column 6 of its row.
inline constexpr uint16_t kLossColumn = 6, kLossDecimals = 1, kLossWidth = 6;

// The losses rule for a record's member M: the window's value as
// core::StoreLossQ stores it.
template <auto M>
void StoreLoss(ClassOf<M>& slot, double shown, const core::AirConditions&) {
  slot.*M = core::StoreLossQ(shown);
}

// The row of a loss Q on row `row` of the losses window.
template <auto M>
constexpr Field<ClassOf<M>> LossRow(std::string_view name, uint16_t row) {
  return Entered<M>(name, "", kLossesWindow, kLossColumn, row, kLossDecimals, kLossWidth)
      .Rule(nullptr, &StoreLoss<M>);
}

struct LossesWindow {
  tui::WindowId window = platform::kNoWindow;
  // The window's corners at creation, the lower edge for three rows.
  platform::WindowTemplate base{};
  // Where "QBS = " is written: an area of the miscellaneous window and its row.
  tui::WindowId qbsArea = platform::kNoWindow;
  int qbsRow = 1;
};

// Opens the window from `base` with its labels "QAS =", "QLS =", "QPS ="
// on rows 1 to 3.
tui::WindowId OpenLossesWindow(tui::Ui& ui, const platform::WindowTemplate& base);

struct LossQs {
  double QAS = 0.0;
  double QLS = 0.0;
  double QPS = 0.0;
};

// Writes a loss Q at the cursor over its whole field: 1 decimal in width 6,
// or " ∞" when `infinite`.
void WriteLoss(tui::Ui& ui, double q, bool infinite);

// The QBS line: "QBS = " and QBS from the stored Qs (without QPS when
// `closed`), or " ∞" from 33333 on.
void ShowQBS(tui::Ui& ui, const LossesWindow& w, const LossQs& q, bool closed);

// Resizes and fills the window (QPS only when not `closed`) and writes QBS.
void ShowLosses(tui::Ui& ui, const LossesWindow& w, const LossQs& q, bool closed);

// Runs the window on the Qs (each field shows at most 99999) with `topics`
// as item help; on a change stores each Q by the losses rule (99999 or more
// as 99999, 0 or less as 0.1) and redraws. True on a change.
bool EditLosses(tui::Ui& ui, const LossesWindow& w, LossQs& q, bool closed,
                std::span<const tui::Topic> topics);

// The Qs of a slot that keeps them as its members QAS, QLS and QPS.
template <class Slot>
LossQs LossQsOf(const Slot& slot) {
  return LossQs{slot.QAS, slot.QLS, slot.QPS};
}

// EditLosses on a slot's Qs, which then hold what the window stored.
template <class Slot>
bool EditSlotLosses(tui::Ui& ui, const LossesWindow& w, Slot& slot, bool closed,
                    std::span<const tui::Topic> topics) {
  LossQs q = LossQsOf(slot);
  const bool changed = EditLosses(ui, w, q, closed, topics);
  slot.QAS = q.QAS;
  slot.QLS = q.QLS;
  slot.QPS = q.QPS;
  return changed;
}

}  // namespace box
