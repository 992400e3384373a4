#include "selvaran/export.h"

#include <limits>
#include <memory>

#include "box/derived.h"
#include "box/export_values.h"
#include "box/program_export.h"
#include "core/air.h"
#include "selvaran/curves.h"
#include "selvaran/fields.h"
#include "selvaran/misc_calc.h"
#include "selvaran/model.h"
#include "selvaran/plots.h"
#include "selvaran/program.h"

namespace selvaran {

namespace {

// A line of the box areas as a value: ∞ is an infinity.
double ValueOf(const MiscLine& line) {
  return line.infinite ? std::numeric_limits<double>::infinity() : line.value;
}

}  // namespace

// The miscellaneous window's values: the driver quantities, the REAR BOX
// area (QBS and the tuning, vent length or closed-box resonance) and the
// FRONT BOX area when there is a front chamber (QBF and its tuning or vent
// length, named with "front").
std::vector<box::NamedValue> Program::MiscValues(const SystemSlot& s,
                                                 const core::AirConditions& air) {
  // The driver quantities as the model takes them from the record.
  std::vector<box::NamedValue> v = box::DriverValues(box::StoredDriverDerived(s));
  v.push_back({"QBS", "", ValueOf(RearQBSLine(s))});
  const MiscLine rear = RearBoxValue(s, air).line;
  const std::string_view rearName = RearOf(s) == RearKind::Vented ? "VL"
                                    : RearOf(s) == RearKind::Pr   ? "fB"
                                                                  : "fC";
  v.push_back({std::string(rearName), RearOf(s) == RearKind::Vented ? "cm" : "Hz", rear.value});
  const FrontBoxLines front = FrontBoxValues(s);
  if (front.shown) {
    v.push_back({"QBF", "", ValueOf(front.qbf)});
    const bool pr = FrontOf(s) == FrontKind::Pr;
    v.push_back({pr ? "front fB" : "front VL", pr ? "Hz" : "cm", front.second.value});
  }
  return v;
}

namespace {

// The outlet curves a system has, in the CSV's order: the rear one, then
// the front one.
struct Outlet {
  box::ExtraCurve name;
  // Points to the array inside SystemCurves, so the choice is made once per system and applied to
  // each evaluated set of curves.
  core::GridArray SystemCurves::*values;
};
std::vector<Outlet> OutletsOf(const SystemSlot& s) {
  std::vector<Outlet> outlets;
  switch (RearOf(s)) {
    case RearKind::Pr:
      outlets.push_back({{"rear PR excursion", "mm RMS"}, &SystemCurves::rearPerVolt});
      break;
    case RearKind::Vented:
      outlets.push_back({{"rear vent air speed", "%c"}, &SystemCurves::rearPerVolt});
      break;
    case RearKind::Closed:
      break;
  }
  switch (FrontOf(s)) {
    case FrontKind::Pr:
      outlets.push_back({{"front PR excursion", "mm RMS"}, &SystemCurves::frontPerVolt});
      break;
    case FrontKind::pVent:
    case FrontKind::Mvent:
      outlets.push_back({{"front vent air speed", "%c"}, &SystemCurves::frontPerVolt});
      break;
    case FrontKind::None:
      break;
  }
  return outlets;
}

}  // namespace

SystemSlot Program::AsAtStart(const SystemSlot& stored, size_t index) {
  SystemSlot slot = stored;
  const core::AirConditions air = core::DefaultAir();
  box::StoreDriverDerived(slot, core::ComputeDriverDerived(slot.driver, air));
  if (index == 0) KeepClosedRearInCascade(slot);
  RecomputeElements(slot, air);
  return slot;
}

void Program::AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air) {
  const std::vector<Outlet> outlets = OutletsOf(slot);
  for (const Outlet& o : outlets) s.extras.push_back(o.name);
  s.on = [slot, air, outlets](std::span<const double> frequencies) {
    // The plot's evaluation, 65 frequencies at a time.
    return box::EvaluateInChunks(
        frequencies, [&](std::span<const double> part, std::span<box::ExportPoint> points) {
          const SystemCurves c = ComputeCurvesAt(slot, air, part);
          for (size_t k = 0; k < part.size(); ++k) {
            static_cast<box::CommonPoint&>(points[k]) = box::CommonPointAt(c, k);
            for (size_t e = 0; e < outlets.size(); ++e)
              points[k].extra[e] = (c.*outlets[e].values)[k];
          }
        });
  };
}

box::ExportSource ExportSourceOf(const SystemSlot& stored, size_t slot) {
  return box::ExportSourceOf<Program>(stored, slot);
}

box::BoxProgramDef ExportDefinition() {
  return box::ExportDefinitionOf<Program>();
}

}  // namespace selvaran
