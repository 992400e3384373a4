/*
 * Turns a design's index into one row of sweep results. The index gives a slot, the slot a line
 * model, and a valid model the curves that are reduced to single figures such as f3 and ripple. A
 * layout built once from the inputs decides which figure goes into which column, and the rows
 * share it unchanged.
 */
#include "morvelin/sweep_model.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "batch/args.h"
#include "box/sweep_values.h"
#include "morvelin/export.h"
#include "morvelin/model.h"

namespace morvelin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Tells where a column's number comes from. Compute tests field first, then value, and only then
// outlet, which separates the exit speed from the total volume.
struct Source {
  bool field = false;
  size_t index = 0;
  double box::DesignValues::*value = nullptr;  // null with !field: the total volume
  bool outlet = false;
};

// The two vectors run in parallel: sources[c] fills columns[c], so they must grow together.
struct Layout {
  std::vector<box::SweepColumn> columns;
  std::vector<Source> sources;
};

Layout LayoutOf(const box::SweepInputs<SystemSlot>& in) {
  Layout l;
  l.columns = box::FieldColumns(in.space, false);
  // Works only while the field columns come first, since i serves both as column position and as
  // field index for ValueAt.
  for (size_t i = 0; i < l.columns.size(); ++i) l.sources.push_back({true, i});
  auto value = [&](box::SweepColumn c, double box::DesignValues::*v) {
    l.columns.push_back(std::move(c));
    l.sources.push_back({false, 0, v});
  };
  value({"usable f3", "Hz", "f3"}, &box::DesignValues::usableF3);
  value({"dip", "dB", "dip"}, &box::DesignValues::dip);
  value({"ripple", "dB", "ripple"}, &box::DesignValues::ripple);
  l.columns.push_back({"line exit air speed", "%cL", "exit-speed", false, true});
  l.sources.push_back({false, 0, nullptr, true});
  value({"cone excursion", "mm peak", "excursion"}, &box::DesignValues::excursion);
  value({"max SPL at " + batch::FormatNumber(in.splAt) + " Hz", "dB", "max-spl", true},
        &box::DesignValues::maxSpl);
  l.columns.push_back({"total volume", "l", "volume"});
  l.sources.push_back({false, 0, nullptr, false});
  return l;
}

struct Rows {
  box::SweepInputs<SystemSlot> in;
  Layout layout;

  void Compute(uint64_t index, box::SweepRow& r) const {
    const SystemSlot s = AsAtStart(in.space.Design(index), 0);
    const LineModel model = SetupLineModel(s, in.air);
    r.index = index;
    r.failed = 0;
    r.note = model.valid ? std::string_view() : "outside the line model";
    // Starting from NaN leaves the model's figures undefined for an invalid design; the field
    // columns and the total volume do not come from v and are still written.
    box::DesignValues v{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, {kNaN, kNaN}, kNaN, kNaN};
    if (model.valid) v = ValuesOf(s, model);
    for (size_t c = 0; c < layout.sources.size(); ++c) {
      const Source& src = layout.sources[c];
      double& out = r.values[c];
      if (src.field) {
        out = in.space.ValueAt(index, src.index);
      } else if (src.value != nullptr) {
        out = v.*src.value;
      } else {
        out = src.outlet ? v.outlet[0] : TotalVolume(s);
      }
    }
  }

  box::DesignValues ValuesOf(const SystemSlot& s, const LineModel& model) const {
    // The curves the sweep reads, and the one frequency of the maximum SPL,
    // with the bits of the export's curves.
    const SystemCurves c = ComputeSearchCurves(model);
    box::DesignCurves d;
    for (size_t k = 0; k < core::kGridPoints; ++k)
      d.level[k] = box::ExportedLevel(c.values[kTotalMag][k]);
    d.outlet[d.outlets++] = c.exitSpeedPerVolt;
    d.excursion = c.excursionPerVolt;
    // splAt need not be a grid frequency, so it is evaluated by itself.
    const PerVolt at = PerVoltAt(model, in.splAt);
    d.splAt = at.spl;
    d.excursionAt = at.excursion;
    const auto levelAt = [&](double f) { return box::ExportedLevel(SystemLevelAt(model, f)); };
    const auto exactAt = [&](size_t k) { return d.level[k]; };
    // Drive voltage from P = V²/RE: 50 W with an RE of 8 ohms gives √400 = 20 V.
    return box::ComputeDesignValues(d, levelAt, exactAt, s.driver,
                                    std::sqrt(in.watts * s.driver.RE));
  }
};

}  // namespace

// Integrates an area falling exponentially from S0 to S0/F along the line, then converts m³ to
// litres. F = 1 needs its own branch because the formula would be 0/0. With S0 = 0.02, length 2
// and F = 2 the line holds 0.04·0.5/0.693 ≈ 0.0289 m³, or 28.9 l; a flare of zero or less gives
// NaN.
double TotalVolume(const SystemSlot& s) {
  const double F = s.Flare;
  const double line =
      F == 1.0 ? s.S0 * s.LineLength : s.S0 * s.LineLength * (1.0 - 1.0 / F) / std::log(F);
  return 1000.0 * (line + s.CouplingVolume);
}

box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs) {
  Layout layout = LayoutOf(inputs);
  // Copied before the layout is moved into Rows, as both arguments need the columns.
  std::vector<box::SweepColumn> columns = layout.columns;
  return box::ModelOfRows(Rows{inputs, std::move(layout)}, std::move(columns), &ExportSourceOf);
}

}  // namespace morvelin
