/*
 * Draws and edits the loss Qs of a box. ShowLosses sizes the window for two or three rows, fills
 * it and hands over to ShowQBS, which writes the combined Q into a separate area. EditLosses runs
 * the entry fields on copies, stores accepted values in the caller's LossQs and ends in ShowLosses
 * whether or not anything changed.
 */
#include "box/losses_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/losses.h"
#include "tui/data_window.h"

namespace box {

namespace {

constexpr std::array<std::string_view, 3> kLabels{"QAS =", "QLS =", "QPS ="};

}  // namespace

tui::WindowId OpenLossesWindow(tui::Ui& ui, const platform::WindowTemplate& base) {
  const tui::WindowId w = ui.OpenWindow(base);
  for (size_t i = 0; i < kLabels.size(); ++i)
    ui.Win().WriteAt(1, static_cast<int>(i) + 1, kLabels[i]);
  return w;
}

void WriteLoss(tui::Ui& ui, double q, bool infinite) {
  if (infinite) {
    ui.Win().Write(" ∞");
    // The sign and its leading blank take two columns, so 6 + 1 - 2 = 5 blanks follow.
    ui.Win().Write(std::string(kLossWidth + 1 - 2, ' '));
  } else {
    tui::WriteReal(ui, q, kLossDecimals, kLossWidth);
  }
}

void ShowLosses(tui::Ui& ui, const LossesWindow& w, const LossQs& q, bool closed) {
  const auto& t = w.base;
  // The corners come from the base each time, not from the window's present size, so repeated
  // calls for a closed box do not shrink it further.
  ui.Win().Move(w.window, t.x1, t.y1, t.x2, closed ? t.y2 - 1 : t.y2);
  {
    tui::OutputGuard out(ui, w.window);
    ui.Win().Clear();
    const std::array<double, 3> qs{q.QAS, q.QLS, q.QPS};
    for (int i = 0; i < (closed ? 2 : 3); ++i) {
      ui.Win().WriteAt(1, i + 1, kLabels[static_cast<size_t>(i)]);
      ui.Win().GotoXY(kLossColumn + 1, i + 1);
      const double value = qs[static_cast<size_t>(i)];
      WriteLoss(ui, value, core::LossIsInfinite(value));
    }
  }
  ShowQBS(ui, w, q, closed);
}

void ShowQBS(tui::Ui& ui, const LossesWindow& w, const LossQs& q, bool closed) {
  tui::OutputGuard out(ui, w.qbsArea);
  ui.Win().GotoXY(1, w.qbsRow);
  ui.Win().ClearEol();
  ui.Win().Write("QBS = ");
  const double qbs = core::ComputeQBS(q.QAS, q.QLS, q.QPS, !closed);
  WriteLoss(ui, qbs, core::QBSIsInfinite(qbs));
}

bool EditLosses(tui::Ui& ui, const LossesWindow& w, LossQs& q, bool closed,
                std::span<const tui::Topic> topics) {
  std::array<tui::FieldDef, 3> fields{
      tui::FieldDef::Real(kLossColumn, 1, kLossDecimals, kLossWidth),
      tui::FieldDef::Real(kLossColumn, 2, kLossDecimals, kLossWidth),
      tui::FieldDef::Real(kLossColumn, 3, kLossDecimals, kLossWidth)};
  // A lossless Q shows as 99999.0, also one stored above it.
  auto shown = [](double v) { return v > core::kLossless ? core::kLossless : v; };
  fields[0].value = shown(q.QAS);
  fields[1].value = shown(q.QLS);
  fields[2].value = shown(q.QPS);
  const size_t count = closed ? 2 : 3;
  const bool changed = tui::RunDataWindowWithTopics(ui, w.window, std::span(fields.data(), count),
                                                    false, false, topics);
  if (changed) {
    // An accepted change stores every offered row, so a QAS of 120000, shown as 99999, becomes
    // 99999 even when only QLS was edited.
    q.QAS = core::StoreLossQ(fields[0].value);
    q.QLS = core::StoreLossQ(fields[1].value);
    // A closed box was not offered the third field, so its stored QPS stays as it was.
    if (!closed) q.QPS = core::StoreLossQ(fields[2].value);
  }
  ShowLosses(ui, w, q, closed);
  return changed;
}

}  // namespace box
