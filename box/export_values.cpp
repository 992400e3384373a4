#include "box/export_values.h"

#include <algorithm>
#include <bitset>

#include "core/grid.h"
#include "platform/cp437.h"
#include "platform/options.h"

namespace box {

std::string DriverName(const core::DriverData& d) {
  std::string id = core::DriverIdText(d);
  id.erase(id.find_last_not_of(' ') + 1);
  // A control character would break the line it is written in (an FRD
  // comment, say) or reach a terminal. The other bytes are code page 437:
  // written as they are, a byte above 0x7F would make the text invalid
  // UTF-8 (and lost in JSON), so each becomes the glyph the screen shows.
  return platform::Cp437ToUtf8(platform::Printable(std::move(id)));
}

std::vector<NamedValue> DriverInputs(const core::DriverData& d) {
  return {
      {"RE", "ohm", d.RE}, {"fS", "Hz", d.fS},  {"VAS", "l", d.VAS}, {"QES", "", d.QES},
      {"QMS", "", d.QMS},  {"SD", "cm2", d.SD}, {"PE", "W", d.PE},   {"xmax", "mm", d.xmax},
  };
}

std::vector<NamedValue> EqInputs(const core::EqualizerData& eq) {
  return {
      {"EqOrder", "", static_cast<double>(eq.EqOrder)},
      {"Cr1", "Hz", eq.Cr1},
      {"Cr2", "Hz", eq.Cr2},
      {"Dmp", "", eq.Dmp},
  };
}

std::vector<NamedValue> PassiveInputs(const core::PassiveEqData& p, bool withRs) {
  std::vector<NamedValue> v{
      {"PassiveType", "0 none, 1 series L, 2 series C, 3 both", static_cast<double>(p.PassiveType)},
      {"L", "mH", p.L * 1000.0},
      {"C", "uF", p.C * 1000000.0},
  };
  if (withRs) v.push_back({"Rs", "ohm", p.Rs});
  return v;
}

std::vector<NamedValue> DriverValues(const core::DriverData& d, const core::AirConditions& air) {
  return DriverValues(core::ComputeDriverDerived(d, air));
}

std::vector<NamedValue> DriverValues(const core::DriverDerived& v) {
  return {
      {"CMS", "mm/N", v.CMS * 1000.0},
      {"MMS", "g", v.MMS * 1000.0},
      {"RMS", "kg/s", v.RMS},
      {"Bl", "Tm", v.Bl},
      {"Sns", "dB", v.Sns},
      {"QTS", "", v.QTS},
  };
}

void Append(std::vector<NamedValue>& to, const std::vector<NamedValue>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

CommonPoint CommonPointAt(const CommonCurves& c, size_t k) {
  return {c.boxMag[k],     c.boxPhase[k],        c.eqMag[k],        c.eqPhase[k],
          c.systemMag[k],  c.systemPhase[k],     c.impedanceMag[k], c.impedancePhase[k],
          c.splPerVolt[k], c.excursionPerVolt[k]};
}

std::vector<ExportPoint> EvaluateInChunks(std::span<const double> frequencies,
                                          const ChunkEvaluation& chunk) {
  std::vector<ExportPoint> points(frequencies.size());
  for (size_t start = 0; start < frequencies.size(); start += core::kGridPoints) {
    const size_t n = std::min(core::kGridPoints, frequencies.size() - start);
    chunk(frequencies.subspan(start, n), std::span(points).subspan(start, n));
  }
  return points;
}

std::string GraphKeys(std::span<const graph::PickLine> lines) {
  const std::bitset<256> keys = graph::PickKeys(lines);
  std::string out;
  for (int c = 'A'; c <= 'Z'; ++c)
    if (keys[static_cast<size_t>(c)] && c != 'Q') out += static_cast<char>(c);
  return out;
}

}  // namespace box
