/*
 * Turns combinations of field values into rows of computed results. SweepModelOf settles the
 * columns once from the base system and gives them to box::ModelOfRows with a Rows object, whose
 * Compute fills one row from a design's index. Compute brings the design to its state after the
 * program's start, asks NoteOf whether it is a box at all, and only then has ValuesOf compute the
 * curves. Columns and sources run in parallel, so position c in one belongs to position c in the
 * other.
 */
#include "selvaran/sweep_model.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "batch/args.h"
#include "box/derived.h"
#include "box/sweep_values.h"
#include "core/vent.h"
#include "selvaran/curves.h"
#include "selvaran/export.h"
#include "selvaran/misc_calc.h"
#include "selvaran/model.h"
#include "selvaran/program.h"

namespace selvaran {

namespace {

// Stands for "no value" in a row.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values of a row beyond the design values: the vent lengths in cm and
// the total volume in litres.
struct Own {
  // A length stays NaN when the design has no such vent.
  double rearLength = kNaN, frontLength = kNaN, volume = kNaN;
};

// Where a column's value comes from.
struct Source {
  // The kind decides which member below counts: field is the column of a given field or the number
  // of an outlet, value and own are read only for their own kinds.
  enum Kind { Field, Value, Outlet, OwnValue } kind = Field;
  size_t field = 0;
  double box::DesignValues::*value = nullptr;
  double Own::*own = nullptr;
};

struct Layout {
  std::vector<box::SweepColumn> columns;
  std::vector<Source> sources;
};

// The chamber kinds of the base system decide which outlet and length columns exist, while Compute
// goes by the kinds of the design itself; the two agree only as long as a design keeps the base's
// kinds.
Layout LayoutOf(const box::SweepInputs<SystemSlot>& in) {
  Layout l;
  const SystemSlot& b = in.space.Base();
  l.columns = box::FieldColumns(in.space, false);
  for (size_t i = 0; i < l.columns.size(); ++i) l.sources.push_back({Source::Field, i});
  auto value = [&](box::SweepColumn c, double box::DesignValues::*v) {
    l.columns.push_back(std::move(c));
    l.sources.push_back({Source::Value, 0, v});
  };
  auto own = [&](box::SweepColumn c, double Own::*v) {
    l.columns.push_back(std::move(c));
    l.sources.push_back({Source::OwnValue, 0, nullptr, v});
  };
  value({"usable f3", "Hz", "f3"}, &box::DesignValues::usableF3);
  value({"dip", "dB", "dip"}, &box::DesignValues::dip);
  value({"ripple", "dB", "ripple"}, &box::DesignValues::ripple);
  value({"gain", "dB", "gain", true}, &box::DesignValues::gain);
  value({"low f3", "Hz", "f3-low"}, &box::DesignValues::f3Low);
  value({"high f3", "Hz", "f3-high", true}, &box::DesignValues::f3High);
  // The outlets, as the export names them.
  size_t outlet = 0;
  // Outlets are numbered in the order they are added, rear before front, which must match the
  // order in ValuesOf. With a closed rear chamber the front outlet is number 0 in both.
  auto addOutlet = [&](box::SweepColumn c) {
    l.columns.push_back(std::move(c));
    l.sources.push_back({Source::Outlet, outlet++});
  };
  if (RearOf(b) == RearKind::Pr) addOutlet({"rear PR excursion", "mm RMS", "rear-pr-excursion"});
  if (RearOf(b) == RearKind::Vented)
    addOutlet({"rear vent air speed", "%c", "rear-vent-speed", false, true});
  if (FrontOf(b) == FrontKind::Pr)
    addOutlet({"front PR excursion", "mm RMS", "front-pr-excursion"});
  if (FrontOf(b) == FrontKind::pVent || FrontOf(b) == FrontKind::Mvent)
    addOutlet({"front vent air speed", "%c", "front-vent-speed", false, true});
  value({"cone excursion", "mm peak", "excursion"}, &box::DesignValues::excursion);
  value({"max SPL at " + batch::FormatNumber(in.splAt) + " Hz", "dB", "max-spl", true},
        &box::DesignValues::maxSpl);
  if (RearOf(b) == RearKind::Vented) own({"rear vent length", "cm", "VL"}, &Own::rearLength);
  if (FrontOf(b) == FrontKind::pVent || FrontOf(b) == FrontKind::Mvent)
    own({"front vent length", "cm", "front-VL"}, &Own::frontLength);
  own({"total volume", "l", "volume"}, &Own::volume);
  return l;
}

// Why a design is not a band-pass box (its computed values are then left
// out), or nothing.
std::string_view NoteOf(const SystemSlot& s, const core::AirConditions& air) {
  // The first failing check gives the note. The tests are written as !(x > 0.0) so that a NaN
  // fails them too, as x <= 0.0 would not.
  if (!(s.VB > 0.0)) return "VB is 0";
  switch (RearOf(s)) {
    case RearKind::Vented:
      if (!(s.fB > 0.0)) return "fB is 0";
      // VB and fB are known to be above 0 by this point.
      if (RearBoxValue(s, air).ventTooShort) return "rear vent length <= 0";
      break;
    case RearKind::Pr:
      if (!(s.fP > 0.0)) return "fP is 0";
      if (!(s.VP > 0.0)) return "VP is 0";
      break;
    case RearKind::Closed:
      break;
  }
  const FrontKind front = FrontOf(s);
  if (front != FrontKind::None && !(s.VBF > 0.0)) return "VBF is 0";
  // VLF is stored in metres and the check takes centimetres: 0.2 m is tested as 20 cm.
  if ((front == FrontKind::pVent || front == FrontKind::Mvent) && core::VentTooShort(s.VLF * 100.0))
    return "front vent length <= 0";
  if (front == FrontKind::Pr && !(s.fPF > 0.0)) return "fPF is 0";
  if (front == FrontKind::Pr && !(s.VPF > 0.0)) return "VPF is 0";
  return {};
}

// The row of one design from the exact curves.
struct Rows {
  box::SweepInputs<SystemSlot> in;
  Layout layout;

  void Compute(uint64_t index, box::SweepRow& r) const {
    // Slot 0 is A, the slot for which a closed rear chamber is also put in Cascade; the derived
    // driver values and acoustic elements are renewed as well, since changed fields leave the
    // stored ones out of date.
    const SystemSlot s = Program::AsAtStart(in.space.Design(index), 0);
    const core::AirConditions& air = in.air;
    Own own;
    // VB is in litres and VBF in cubic metres: the default system gives 20.01 + 0.0283 * 1000 =
    // 48.31 litres.
    own.volume = s.VB + (FrontOf(s) == FrontKind::None ? 0.0 : s.VBF * 1000.0);
    // The vent length is computed from the radius, hence half of VD.
    if (RearOf(s) == RearKind::Vented)
      own.rearLength = core::VentLength(s.fB, s.VD / 2.0, s.VB, air.SoundSpeed);
    if (FrontOf(s) == FrontKind::pVent || FrontOf(s) == FrontKind::Mvent)
      own.frontLength = s.VLF * 100.0;
    r.index = index;
    r.failed = 0;
    r.note = NoteOf(s, air);
    box::DesignValues v{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, {kNaN, kNaN}, kNaN, kNaN};
    // Without a note but with undefined derived driver values the computed values remain NaN,
    // while the lengths and the volume are still given.
    if (r.note.empty() && box::StoredDerivedDefined(core::ComputeDriverDerived(s.driver, air)))
      v = ValuesOf(s);
    for (size_t c = 0; c < layout.sources.size(); ++c) {
      const Source& src = layout.sources[c];
      double& out = r.values[c];
      switch (src.kind) {
        case Source::Field:
          // Read from the space and not from s, which AsAtStart may have altered.
          out = in.space.ValueAt(index, src.field);
          break;
        case Source::Value:
          out = v.*src.value;
          break;
        case Source::Outlet:
          out = v.outlet[src.field];
          break;
        case Source::OwnValue:
          out = own.*src.own;
          // A design with a note loses its vent lengths but keeps its total volume, which needs no
          // working box.
          if (!r.note.empty() && src.own != &Own::volume) out = kNaN;
          break;
      }
    }
  }

  box::DesignValues ValuesOf(const SystemSlot& s) const {
    // The curves the sweep reads, and the one frequency of the maximum SPL,
    // with the bits of the export's curves.
    const PreparedSystem p = PrepareSystem(s, in.air);
    const SystemCurves c = ComputeSearchCurves(p);
    box::DesignCurves d;
    // Grid levels and the levels between them (levelAt below) both pass through ExportedLevel, so
    // that they can be compared with each other.
    for (size_t k = 0; k < core::kGridPoints; ++k) d.level[k] = box::ExportedLevel(c.systemMag[k]);
    if (RearOf(s) != RearKind::Closed) d.outlet[d.outlets++] = c.rearPerVolt;
    if (FrontOf(s) != FrontKind::None) d.outlet[d.outlets++] = c.frontPerVolt;
    d.excursion = c.excursionPerVolt;
    // The maximum SPL is wanted at one given frequency, which need not lie on the grid, so it is
    // evaluated there directly.
    const PerVolt at = PerVoltAt(p, in.splAt);
    d.splAt = at.spl;
    d.excursionAt = at.excursion;
    const auto levelAt = [&](double f) { return box::ExportedLevel(SystemLevelAt(p, f)); };
    const auto exactAt = [&](size_t k) { return d.level[k]; };
    // The curves are per volt; the last argument is the drive voltage for the given power into RE,
    // for example 2 W into 8 ohm gives sqrt(16) = 4 V.
    return box::ComputeDesignValues(d, levelAt, exactAt, s.driver,
                                    std::sqrt(in.watts * s.driver.RE));
  }
};

}  // namespace

box::SweepModel SweepModelOf(const box::SweepInputs<SystemSlot>& inputs) {
  Layout layout = LayoutOf(inputs);
  // The columns are copied before the layout is moved into Rows: the arguments of the call below
  // have no fixed order of evaluation, so reading layout.columns there could find it already
  // emptied.
  std::vector<box::SweepColumn> columns = layout.columns;
  return box::ModelOfRows(Rows{inputs, std::move(layout)}, std::move(columns), &ExportSourceOf);
}

}  // namespace selvaran
