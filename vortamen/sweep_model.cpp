/*
 * Adapts this program's designs to the shared sweep: it picks the columns for the box type,
 * computes rows in small batches and copies them into the generic rows. LayoutOf fixes the columns
 * once per sweep, and the compute function then follows the same layout for its values, so both
 * stay in step. The plan and the layout are shared by the returned functions, which therefore keep
 * working after SweepModelOf has returned.
 */
#include "vortamen/sweep_model.h"

#include <algorithm>
#include <memory>
#include <string>

#include "batch/args.h"
#include "vortamen/export.h"
#include "vortamen/fast_peaks.h"

namespace vortamen {

namespace {

// A column and where its value comes from: a member of the design's row,
// or (member null) the swept field's value.
struct Source {
  double SweepRow::*member = nullptr;
  size_t field = 0;
};

// The two vectors run in parallel: sources[c] tells where the value of columns[c] comes from.
// Whatever adds to one must add to the other, or later values land under the wrong heading.
struct Layout {
  std::vector<box::SweepColumn> columns;
  std::vector<Source> sources;
  void Add(box::SweepColumn c, double SweepRow::*member) {
    columns.push_back(std::move(c));
    sources.push_back({member, 0});
  }
};

// The columns of each box type, in their order: the fields swept besides
// the box's own values (in the table's order), the box values, then the
// computed values.
Layout LayoutOf(const SweepPlan& plan) {
  Layout l;
  const BoxKind kind = KindOf(plan.Base());
  const auto& fields = plan.space.Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = fields[i].row->name;
    // A field with a single value would repeat the same number in every row, and the four box
    // values get their own columns below.
    if (fields[i].range.count == 1 || name == "VB" || name == "fB" || name == "fP" || name == "VP")
      continue;
    const std::string unit(fields[i].row->unit);
    l.columns.push_back({std::string(name), unit, std::string(name), false, false});
    // Here i is the position in Fields(), not the column's. If VB is field 0 and a swept fS is
    // field 1, fS becomes column 0 but keeps field 1.
    l.sources.push_back({nullptr, i});
  }
  l.Add({"VB", "l", "VB"}, &SweepRow::VB);
  switch (kind) {
    case BoxKind::Closed:
      l.Add({"fC", "Hz", "fC"}, &SweepRow::fC);
      break;
    case BoxKind::Vented:
      l.Add({"fB", "Hz", "fB"}, &SweepRow::fB);
      break;
    case BoxKind::PassiveRadiator:
      l.Add({"fP", "Hz", "fP"}, &SweepRow::fP);
      l.Add({"VP", "l", "VP"}, &SweepRow::VP);
      l.Add({"fB", "Hz", "fB"}, &SweepRow::fB);
      break;
  }
  l.Add({"f3B", "Hz", "f3B"}, &SweepRow::f3B);
  l.Add({"f3S", "Hz", "f3S"}, &SweepRow::f3S);
  l.Add({"usable f3", "Hz", "f3"}, &SweepRow::usableF3);
  l.Add({"dip", "dB", "dip"}, &SweepRow::dip);
  l.Add({"ripple", "dB", "ripple"}, &SweepRow::ripple);
  // One member, output, serves both box types with different units. A closed box has no such
  // column, as its output stays without a value.
  if (kind == BoxKind::Vented)
    l.Add({"vent air speed", "%c", "vent-speed", false, true}, &SweepRow::output);
  if (kind == BoxKind::PassiveRadiator)
    l.Add({"PR excursion", "mm RMS", "pr-excursion"}, &SweepRow::output);
  l.Add({"max SPL at " + batch::FormatNumber(plan.splAt) + " Hz", "dB", "max-spl", true},
        &SweepRow::maxSpl);
  if (kind == BoxKind::Vented) l.Add({"vent length", "cm", "VL"}, &SweepRow::ventLength);
  l.Add({"cone excursion", "mm peak", "excursion"}, &SweepRow::excursion);
  l.Add({"total volume", "l", "volume"}, &SweepRow::volume);
  return l;
}

}  // namespace

// FastRows fills at most kFastLanes rows per call, so the range is cut to that size: with four
// lanes, 10 rows go as 4, 4 and 2.
void ComputeRows(const SweepPlan& plan, bool exact, uint64_t first, size_t count, SweepRow* rows) {
  for (size_t i = 0; i < count; i += kFastLanes) {
    const size_t n = std::min(kFastLanes, count - i);
    if (exact) {
      for (size_t j = 0; j < n; ++j) rows[i + j] = ExactRow(plan, first + i + j);
    } else {
      FastRows(plan, first + i, std::span(rows + i, n));
    }
  }
}

box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs) {
  auto plan = std::make_shared<SweepPlan>();
  plan->space = inputs.space;
  plan->air = inputs.air;
  plan->watts = inputs.watts;
  plan->splAt = inputs.splAt;
  // FastRows reuses the base driver's derived values unless this flag is set. Missing a swept
  // driver field would give its designs the base driver's levels and excursions.
  for (const auto& f : plan->space.Fields())
    plan->driverSwept =
        plan->driverSwept || (f.row->window == box::kDriverWindow && f.range.count > 1);
  auto layout = std::make_shared<Layout>(LayoutOf(*plan));
  box::SweepModel m;
  m.columns = layout->columns;
  const bool exact = inputs.exact;
  m.compute = [plan, layout, exact](uint64_t first, size_t count, box::SweepRow* out) {
    // A fixed buffer of 16 full batches, so a long range needs no allocation and only its last
    // batch can be short.
    SweepRow rows[kFastLanes * 16];
    for (size_t done = 0; done < count;) {
      const size_t n = std::min(count - done, std::size(rows));
      ComputeRows(*plan, exact, first + done, n, rows);
      for (size_t i = 0; i < n; ++i) {
        box::SweepRow& r = out[done + i];
        r.index = rows[i].index;
        r.note = rows[i].note;
        r.failed = 0;
        for (size_t c = 0; c < layout->sources.size(); ++c) {
          const Source& s = layout->sources[c];
          r.values[c] =
              s.member != nullptr ? rows[i].*s.member : plan->space.ValueAt(rows[i].index, s.field);
        }
      }
      done += n;
    }
  };
  m.source = [plan](uint64_t index) { return ExportSourceOf(plan->Design(index)); };
  return m;
}

}  // namespace vortamen
