#include "morvelin/export.h"

#include <cmath>
#include <memory>

#include "box/derived.h"
#include "box/export_values.h"
#include "box/program_export.h"
#include "core/air.h"
#include "morvelin/design.h"
#include "morvelin/fields.h"
#include "morvelin/misc_calc.h"
#include "morvelin/model.h"
#include "morvelin/plots.h"
#include "morvelin/program.h"

namespace morvelin {

// The miscellaneous window's values as the model takes them: the driver
// quantities and the in-line air density as the record holds them (a system
// not displayed since the start keeps those it was stored with), and the
// fibre drag coefficient. A line whose sound speed and porosity give no
// density has no rhoL, stored or not.
std::vector<box::NamedValue> Program::MiscValues(const SystemSlot& s,
                                                 const core::AirConditions& air) {
  std::vector<box::NamedValue> v = box::DriverValues(box::StoredDriverDerived(s));
  const bool density = std::isfinite(InLineAirDensity(s.cL, s.Porosity));
  v.push_back({"rhoL", "kg/m3", density ? s.rhoL : std::nan("")});
  v.push_back({"lambda", "", SetupLineModel(s, air).lambda});
  return v;
}

SystemSlot Program::AsAtStart(const SystemSlot& stored, size_t slot) {
  SystemSlot s = stored;
  if (slot != 0) return s;
  DeriveStored(s, core::MorvelinDefaultAir());
  return s;
}

void Program::AddModel(box::ExportSource& s, const SystemSlot& slot,
                       const core::AirConditions& air) {
  s.extras.push_back({"line exit air speed", "%cL"});
  s.on = [model = SetupLineModel(slot, air)](std::span<const double> frequencies) {
    // The plot's evaluation, 65 frequencies at a time.
    return box::EvaluateInChunks(
        frequencies, [&](std::span<const double> part, std::span<box::ExportPoint> points) {
          const SystemCurves c = ComputeCurvesAt(model, part);
          const box::CommonCurves common = CommonCurvesOf(c);
          for (size_t k = 0; k < part.size(); ++k) {
            static_cast<box::CommonPoint&>(points[k]) = box::CommonPointAt(common, k);
            points[k].extra[0] = c.exitSpeedPerVolt[k];
          }
        });
  };
}

// The record keeps the driver's derived values, which a plot of a system not
// on display uses: a driver loaded comes with its own.
void Program::LoadDriver(std::vector<uint8_t>& record, const core::DriverData& d) {
  SystemSlot s = DecodeSlot(record);
  s.driver = d;
  box::StoreDriverDerived(s, core::ComputeDriverDerived(d, core::MorvelinDefaultAir()));
  const auto encoded = EncodeSlot(s);
  record.assign(encoded.begin(), encoded.end());
}

SystemSlot AsAtStart(const SystemSlot& stored, size_t slot) {
  return Program::AsAtStart(stored, slot);
}

box::ExportSource ExportSourceOf(const SystemSlot& stored, size_t slot) {
  return box::ExportSourceOf<Program>(stored, slot);
}

box::BoxProgramDef ExportDefinition() {
  return box::ExportDefinitionOf<Program>();
}

}  // namespace morvelin
