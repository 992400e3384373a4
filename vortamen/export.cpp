#include "vortamen/export.h"

#include <bitset>
#include <cmath>
#include <limits>
#include <memory>

#include "core/air.h"
#include "vortamen/misc_calc.h"
#include "vortamen/model.h"
#include "vortamen/plots.h"

namespace vortamen {

namespace {

std::vector<box::NamedValue> Inputs(const SystemSlot& s) {
  const core::DriverData& d = s.driver;
  return {
      {"RE", "ohm", d.RE},
      {"fS", "Hz", d.fS},
      {"VAS", "l", d.VAS},
      {"QES", "", d.QES},
      {"QMS", "", d.QMS},
      {"SD", "cm2", d.SD},
      {"PE", "W", d.PE},
      {"xmax", "mm", d.xmax},
      {"BoxType", "0 PR, 1 vented, 2 closed", static_cast<double>(s.BoxType)},
      {"QAS", "", s.QAS},
      {"QLS", "", s.QLS},
      {"QPS", "", s.QPS},
      {"VB", "l", s.VB},
      {"fB", "Hz", s.fB},
      {"fP", "Hz", s.fP},
      {"VP", "l", s.VP},
      {"PRArea", "cm2", s.PRArea},
      {"VentDiameter", "cm", s.VentDiameter},
      {"EqOrder", "", static_cast<double>(s.eq.EqOrder)},
      {"Cr1", "Hz", s.eq.Cr1},
      {"Cr2", "Hz", s.eq.Cr2},
      {"Dmp", "", s.eq.Dmp},
  };
}

// The miscellaneous window's values: the driver quantities, the box line
// (fC, fB or the vent length), QBS and the two cut-offs; a cut-off the
// window shows as "Bad value" is not a number.
std::vector<box::NamedValue> Derived(const SystemSlot& s, const core::AirConditions& air) {
  const core::DriverDerived d = core::ComputeDriverDerived(s.driver, air);
  std::vector<box::NamedValue> v{
      {"CMS", "mm/N", d.CMS * 1000.0},
      {"MMS", "g", d.MMS * 1000.0},
      {"RMS", "kg/s", d.RMS},
      {"Bl", "Tm", d.Bl},
      {"Sns", "dB", d.Sns},
      {"QTS", "", d.QTS},
  };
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
  const double nan = std::nan("");
  v.push_back({"f3B", "Hz", cut.valid ? cut.f3B : nan});
  v.push_back({"f3S", "Hz", cut.valid ? cut.f3S : nan});
  return v;
}

}  // namespace

box::ExportSource ExportSourceOf(const SystemSlot& stored) {
  SystemSlot slot = stored;
  ApplyTuningRule(slot);
  const core::AirConditions air = core::DefaultAir();
  box::ExportSource s;
  s.id = core::DriverIdText(slot.driver);
  s.inputs = Inputs(slot);
  s.derived = Derived(slot, air);
  s.driver = slot.driver;
  switch (KindOf(slot)) {
    case BoxKind::Vented:
      s.extras.push_back({"vent air speed", "%c"});
      break;
    case BoxKind::PassiveRadiator:
      s.extras.push_back({"PR excursion", "mm"});
      break;
    case BoxKind::Closed:
      break;
  }
  s.on = [slot, air](std::span<const double> frequencies) {
    // The plot's evaluation, 65 frequencies at a time.
    std::vector<box::ExportPoint> points(frequencies.size());
    for (size_t start = 0; start < frequencies.size(); start += core::kGridPoints) {
      const auto chunk =
          frequencies.subspan(start, std::min(core::kGridPoints, frequencies.size() - start));
      const SystemCurves c = EvaluateAt(slot, air, chunk);
      for (size_t k = 0; k < chunk.size(); ++k) {
        box::ExportPoint& p = points[start + k];
        box::CommonPoint common{c.boxMag[k],          c.boxPhase[k],       c.eqMag[k],
                                c.eqPhase[k],         c.systemMag[k],      c.systemPhase[k],
                                c.impedanceMag[k],    c.impedancePhase[k], c.splPerVolt[k],
                                c.excursionPerVolt[k]};
        static_cast<box::CommonPoint&>(p) = common;
        p.extra[0] = c.ventOrPRPerVolt[k];
      }
    }
    return points;
  };
  return s;
}

box::PlotSource PlotSourceOf(std::span<const std::vector<uint8_t>> records, uint8_t plotSet) {
  std::array<SystemSlot, kSlotCount> slots{};
  for (size_t i = 0; i < kSlotCount && i < records.size(); ++i) slots[i] = DecodeSlot(records[i]);
  auto data = std::make_shared<const PlotData>(EvaluatePlot(plotSet, slots, core::DefaultAir()));
  box::PlotSource p;
  p.power = data->defaultPower;
  p.resistance = data->resistance;
  const std::bitset<256> keys = graph::PickKeys(PickLines(data->common));
  for (int c = 'A'; c <= 'Z'; ++c)
    if (keys[static_cast<size_t>(c)] && c != 'Q') p.keys += static_cast<char>(c);
  p.build = [data](const graph::Graph& g, char key, double V, const std::string& watts) {
    return BuildGraph(g, *data, key, V, watts);
  };
  return p;
}

box::BoxProgramDef ExportDefinition() {
  const auto bytes = EncodeSlot(DefaultSystem());
  return {"vortamen",
          "vortamen.ses",
          kSlotSize,
          {bytes.begin(), bytes.end()},
          [](std::span<const uint8_t> record) { return ExportSourceOf(DecodeSlot(record)); },
          PlotSourceOf};
}

}  // namespace vortamen
