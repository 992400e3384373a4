// `PROGRAM export` and `PROGRAM plot` of a box program defined over
// BoxProgram (box/program.h): each chosen system as the program holds it
// after its start, its inputs from the field table, the values of its
// miscellaneous window, its model at any frequency, and its graphs. The
// program supplies, as static members of its Program:
//
//   // The values its miscellaneous window shows for a system.
//   static std::vector<NamedValue> MiscValues(const SystemSlot&, const core::AirConditions&);
//   // The model's curves for the export: the extra curves, on() and, where
//   // it has a faster one, systemPhaseOn().
//   static void AddModel(ExportSource&, const SystemSlot&, const core::AirConditions&);
//
// its designs (box/design_face_of.h over its field table and rules):
//
//   static DesignFace Designs();
//
// and, where a slot is not taken as stored, AsAtStart(stored, slot); where
// a driver put into a record from the library needs more than its fields
// (derived values the record keeps), LoadDriver(record, driver).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "box/export.h"
#include "box/export_values.h"
#include "box/program.h"
#include "box/program_plot.h"

namespace box {

// Slot `index` (0 for A) of the session as the export takes it.
template <class P>
ExportSource ExportSourceOf(const typename P::SlotType& stored, size_t index) {
  const typename P::SlotType slot = P::AsAtStart(stored, index);
  const core::AirConditions air = P::Screen().builtInAir();
  ExportSource s;
  s.id = DriverName(slot.driver);
  s.inputs = InputsOf<typename P::SlotType>(P::kFields.Rows(), slot, air);
  s.derived = P::MiscValues(slot, air);
  s.driver = slot.driver;
  P::AddModel(s, slot, air);
  return s;
}

// The systems of `plotSet` (A = 1 ... D = 8) from the session's records, as
// the plot command evaluates them.
template <class P>
PlotSource PlotSourceOf(std::span<const std::vector<uint8_t>> records, uint8_t plotSet) {
  std::array<typename P::SlotType, kSlotCount> slots{};
  for (size_t i = 0; i < kSlotCount; ++i)
    slots[i] = P::AsAtStart(i < records.size() ? P::Decode(records[i]) : P::DefaultSystem(), i);
  auto data = std::make_shared<const PlotData<P>>(
      EvaluatePlot<P>(plotSet, slots, P::Screen().builtInAir()));
  PlotSource p;
  p.power = data->basis.power;
  p.resistance = data->basis.resistance;
  if (!data->systems.empty()) p.keys = GraphKeys(P::PickLines(data->systems));
  p.build = [data](const graph::Graph& g, char key, double V, const std::string& watts) {
    return BuildGraph<P>(g, *data, key, V, watts);
  };
  return p;
}

// Everything the program's subcommands need: with its designs (box/
// design_face_of.h), which P supplies as `static DesignFace Designs()`.
template <class P>
BoxProgramDef ExportDefinitionOf() {
  const auto bytes = P::kFields.Encode(P::DefaultSystem());
  BoxProgramDef def{P::Screen().name,
                    P::Screen().sessionFile,
                    P::kFields.kSize,
                    {bytes.begin(), bytes.end()},
                    [](std::span<const uint8_t> record, size_t slot) {
                      return ExportSourceOf<P>(P::Decode(record), slot);
                    },
                    &PlotSourceOf<P>};
  if constexpr (requires(std::vector<uint8_t> & r, const core::DriverData& d) {
                  P::LoadDriver(r, d);
                })
    def.loadDriver = &P::LoadDriver;
  def.air = P::Screen().builtInAir();
  def.design = P::Designs();
  return def;
}

}  // namespace box
