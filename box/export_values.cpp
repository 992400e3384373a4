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

CommonPoint CommonPointAt(const CommonCurves& c, size_t k) {
  // The initializer is positional, so this order must follow CommonPoint's members.
  return {c.boxMag[k],     c.boxPhase[k],        c.eqMag[k],        c.eqPhase[k],
          c.systemMag[k],  c.systemPhase[k],     c.impedanceMag[k], c.impedancePhase[k],
          c.splPerVolt[k], c.excursionPerVolt[k]};
}

std::vector<ExportPoint> EvaluateInChunks(std::span<const double> frequencies,
                                          const ChunkEvaluation& chunk) {
  std::vector<ExportPoint> points(frequencies.size());
  for (size_t start = 0; start < frequencies.size(); start += core::kGridPoints) {
    // The last chunk takes what is left: with a grid of 65, 150 frequencies run as 65, 65 and 20.
    const size_t n = std::min(core::kGridPoints, frequencies.size() - start);
    chunk(frequencies.subspan(start, n), std::span(points).subspan(start, n));
  }
  return points;
}

std::string GraphKeys(std::span<const graph::PickLine> lines) {
  // The set is indexed by character code, so a key that several lines share comes out once.
  const std::bitset<256> keys = graph::PickKeys(lines);
  std::string out;
  for (int c = 'A'; c <= 'Z'; ++c)
    if (keys[static_cast<size_t>(c)] && c != 'Q') out += static_cast<char>(c);
  return out;
}

}  // namespace box
