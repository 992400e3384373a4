// What the box programs' exports share beyond the export itself: every
// input of a system from its field table in the units its windows
// show, the driver quantities of the miscellaneous window, the model
// evaluated at any number of frequencies in chunks of the grid's size, and
// the graph keys of a PICK box.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "box/common_curves.h"
#include "box/export.h"
#include "box/field_table.h"
#include "box/field_window.h"
#include "core/air.h"
#include "core/driver.h"
#include "core/equalizer.h"
#include "core/passive_eq.h"
#include "graph/pick.h"

namespace box {

// The driver's ID as the driver window shows it, as UTF-8 text (each byte
// the code page 437 glyph the screen shows), without the blanks that pad it,
// each control character shown as '?'.
std::string DriverName(const core::DriverData& d);

// Every value a user enters in a system, in the record's order: each
// entered row of the field table but the ID, by its name in exports, in its
// unit and as its window shows it.
template <class Slot>
std::vector<NamedValue> InputsOf(std::span<const Field<Slot>> rows, const Slot& slot,
                                 const core::AirConditions& air) {
  std::vector<NamedValue> v;
  for (const Field<Slot>& f : rows)
    if (f.role == Role::Entered && f.member.kind != FieldKind::Id)
      v.push_back({std::string(f.ExportName()), std::string(f.unit), Shown(f, slot, air)});
  return v;
}

// The DRIVER area of the miscellaneous window: CMS, MMS, RMS, Bl, Sns, QTS
// for `d` in `air`.
std::vector<NamedValue> DriverValues(const core::DriverData& d, const core::AirConditions& air);
// The same of quantities already at hand: those a model computes from, such
// as the ones a program stores in its record.
std::vector<NamedValue> DriverValues(const core::DriverDerived& v);

// The common curves at index k.
CommonPoint CommonPointAt(const CommonCurves& c, size_t k);

// The model at every one of `frequencies`, from an evaluation that takes at
// most core::kGridPoints of them at a time: `chunk(part, points)` fills
// points[k] for part[k].
using ChunkEvaluation =
    std::function<void(std::span<const double> part, std::span<ExportPoint> points)>;
std::vector<ExportPoint> EvaluateInChunks(std::span<const double> frequencies,
                                          const ChunkEvaluation& chunk);

// The letters of the graphs a PICK box offers (its lines' keys, Q and
// lower case aside), in alphabetical order.
std::string GraphKeys(std::span<const graph::PickLine> lines);

}  // namespace box
