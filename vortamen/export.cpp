/*
 * Supplies the vortamen side of an export: a prepared slot, the values of the miscellaneous
 * window, and functions that evaluate the model at any list of frequencies. AsAtStart applies the
 * tuning rule to a copy, and MiscValues and AddModel take fB and fP from the slot they are given
 * without applying the rule again.
 */
#include "vortamen/export.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "box/export_values.h"
#include "box/program_export.h"
#include "core/air.h"
#include "vortamen/fields.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"
#include "vortamen/plots.h"
#include "vortamen/program.h"

namespace vortamen {

// The stored slot stays as it was; the rule changes the copy alone.
SystemSlot Program::AsAtStart(const SystemSlot& stored, size_t) {
  SystemSlot slot = stored;
  ApplyTuningRule(slot);
  return slot;
}

// The miscellaneous window's values: the driver quantities, the box line
// (fC, fB or the vent length), QBS and the two cut-offs; a cut-off the
// window shows as "Bad value" is not a number.
std::vector<box::NamedValue> Program::MiscValues(const SystemSlot& s,
                                                 const core::AirConditions& air) {
  std::vector<box::NamedValue> v = box::DriverValues(s.driver, air);
  switch (KindOf(s)) {
    case BoxKind::Closed:
      v.push_back({"fC", "Hz", ClosedBoxResonance(s)});
      break;
    case BoxKind::PassiveRadiator:
      v.push_back({"fB", "Hz", s.fB});
      break;
    case BoxKind::Vented:
      v.push_back({"VL", "cm", VentLength(s.fB, s.VentDiameter / 2.0, s.VB, air.SoundSpeed)});
      break;
  }
  // A QBS the window shows as ∞ has no number.
  const double qbs = ComputeQBS(s);
  v.push_back({"QBS", "", QBSIsInfinite(qbs) ? std::numeric_limits<double>::infinity() : qbs});
  const CutOffs cut = ComputeCutOffs(s);
  // One flag decides both cut-offs, so they are numbers together or NaN together.
  const double nan = std::nan("");
  v.push_back({"f3B", "Hz", cut.valid ? cut.f3B : nan});
  v.push_back({"f3S", "Hz", cut.valid ? cut.f3S : nan});
  return v;
}

void Program::AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air) {
  // The extra column depends on the type, and a closed box adds none.
  switch (KindOf(slot)) {
    case BoxKind::Vented:
      s.extras.push_back({"vent air speed", "%c"});
      break;
    case BoxKind::PassiveRadiator:
      s.extras.push_back({"PR excursion", "mm RMS"});
      break;
    case BoxKind::Closed:
      break;
  }
  // Slot and air are captured by value because the function is kept in the source and runs after
  // this call has returned.
  s.on = [slot, air](std::span<const double> frequencies) {
    // The plot's evaluation, 65 frequencies at a time.
    return box::EvaluateInChunks(
        frequencies, [&](std::span<const double> part, std::span<box::ExportPoint> points) {
          const SystemCurves c = EvaluateAt(slot, air, part);
          for (size_t k = 0; k < part.size(); ++k) {
            // The cast limits the assignment to the common part of the point, so the extra value
            // is set separately. It is written for a closed box too, which has no extra column to
            // name it.
            static_cast<box::CommonPoint&>(points[k]) = box::CommonPointAt(c, k);
            points[k].extra[0] = c.ventOrPRPerVolt[k];
          }
        });
  };
  s.systemPhaseOn = [slot](std::span<const double> frequencies) {
    std::vector<double> phase(frequencies.size());
    // SystemPhaseAt returns an array of fixed size, so longer lists go through in blocks of
    // kGridPoints and the last may be shorter. With 65 points a block, 150 frequencies run as 65,
    // 65 and 20, and the copy takes just the filled part. An empty list skips the loop and gives
    // an empty result.
    for (size_t start = 0; start < frequencies.size(); start += core::kGridPoints) {
      const auto chunk =
          frequencies.subspan(start, std::min(core::kGridPoints, frequencies.size() - start));
      const GridArray p = SystemPhaseAt(slot, chunk);
      std::copy_n(p.begin(), chunk.size(), phase.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return phase;
  };
}

box::ExportSource ExportSourceOf(const SystemSlot& slot) {
  return box::ExportSourceOf<Program>(slot, 0);
}

box::BoxProgramDef ExportDefinition() {
  return box::ExportDefinitionOf<Program>();
}

}  // namespace vortamen
