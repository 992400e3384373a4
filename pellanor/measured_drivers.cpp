/*
 * Turns a way's measurement files into curves that can be evaluated at any frequency they cover,
 * and fits a voice coil and Zobel to the impedance. An option's value is split into file names by
 * SplitDriverFiles, LoadDriver reads the files, and CurveOf prepares the log frequencies and a
 * continuous phase that MeasuredCurve::At then interpolates. LoadDriver itself calls At on the new
 * impedance curve to feed the fit, so the curve has to be complete by then. CoverageNotes compares
 * the loaded ranges with the range a caller wants to compute.
 */
#include "pellanor/measured_drivers.h"

#include <algorithm>
#include <cmath>

#include "batch/args.h"
#include "core/minimum_phase.h"
#include "pellanor/design.h"
#include "pellanor/response.h"

namespace pellanor {

namespace {

// How far outside a file's range a frequency still counts as its end.
constexpr double kEndTolerance = 1e-9;

}  // namespace

// The tolerance is relative: a file ending at 20000 Hz still covers up to 0.00002 Hz above it. The
// curve must hold at least one point.
bool MeasuredCurve::Covers(double f) const {
  return f >= Lowest() * (1 - kEndTolerance) && f <= Highest() * (1 + kEndTolerance);
}

core::ComplexValue MeasuredCurve::At(double f) const {
  const double nan = std::nan("");
  // Written as !(f > 0) so that a NaN frequency is refused as well as zero and negative ones,
  // before the logarithm.
  if (!(f > 0) || !Covers(f)) return {nan, nan};
  // A frequency that Covers admits only by its tolerance is moved onto the end point, so it is
  // never extrapolated.
  const double x = std::log(std::clamp(f, Lowest(), Highest()));
  // The segment [k, k + 1] that holds x.
  const auto above = std::upper_bound(logFrequency.begin(), logFrequency.end(), x);
  size_t k = static_cast<size_t>(above - logFrequency.begin());
  // With points at 100, 200 and 400 Hz, 200 Hz finds index 2 and so k = 1, t = 0; 400 Hz finds
  // index 3, which is limited to k = 1 with t = 1. The curve needs at least two points, at
  // different frequencies.
  k = k == 0 ? 0 : std::min(k - 1, frequency.size() - 2);
  const double t = (x - logFrequency[k]) / (logFrequency[k + 1] - logFrequency[k]);
  const double m = magnitude[k] + t * (magnitude[k + 1] - magnitude[k]);
  const double p = (phase[k] + t * (phase[k + 1] - phase[k])) / kDegreesPerRadian;
  // An FRD level is converted only after interpolating in dB, so 20 dB gives a size of 10; a ZMA
  // magnitude is already in ohms.
  const double size = kind == batch::MeasurementKind::Response ? std::pow(10.0, m / 20) : m;
  return {size * std::cos(p), size * std::sin(p)};
}

MeasuredCurve CurveOf(const std::string& path, batch::MeasurementKind kind,
                      const batch::Measurement& m) {
  MeasuredCurve c;
  c.path = path;
  c.kind = kind;
  c.frequency = m.frequency;
  c.magnitude = m.value;
  c.logFrequency.reserve(m.frequency.size());
  for (double f : m.frequency) c.logFrequency.push_back(std::log(f));
  if (m.hasPhase) {
    c.phase.reserve(m.phase.size());
    // Each step is reduced to within 180° either way of the previous unwrapped value: after 170, a
    // reading of -170 is a step of 20 and is stored as 190. Without this, At would interpolate
    // through the whole jump of 340°.
    for (double p : m.phase) {
      c.phase.push_back(
          c.phase.empty() ? p : c.phase.back() + std::remainder(p - c.phase.back(), 360.0));
    }
  } else {
    c.minimumPhase = true;
    // MinimumPhase is given natural logarithms, so decibels are scaled by ln(10)/20 (20 dB becomes
    // about 2.303) while ohms are logged directly.
    std::vector<double> logMagnitude;
    logMagnitude.reserve(m.value.size());
    for (double v : m.value)
      logMagnitude.push_back(c.kind == batch::MeasurementKind::Response ? v * std::log(10.0) / 20
                                                                        : std::log(v));
    c.phase = core::MinimumPhase(m.frequency, logMagnitude);
    for (double& p : c.phase) p *= kDegreesPerRadian;
  }
  return c;
}

bool MeasuredDrivers::AnyResponse() const {
  return std::any_of(way.begin(), way.end(), [](const MeasuredDriver& d) { return d.response; });
}

bool MeasuredDrivers::AnyImpedance() const {
  return std::any_of(way.begin(), way.end(), [](const MeasuredDriver& d) { return d.impedance; });
}

std::optional<DriverFiles> SplitDriverFiles(std::string_view value) {
  const size_t comma = value.find(',');
  DriverFiles files;
  // Without a comma the count is npos and the whole value is taken. "a,b" gives two names; "a," is
  // refused for its empty second name, and "a,b,c" because the second would be "b,c".
  files.frd = std::string(value.substr(0, comma));
  if (comma != std::string_view::npos) {
    files.zma = std::string(value.substr(comma + 1));
    if (files.zma.empty() || files.zma.find(',') != std::string::npos) return std::nullopt;
  }
  if (files.frd.empty()) return std::nullopt;
  return files;
}

std::optional<DriverProblem> LoadDriver(const DriverFiles& files, MeasuredDriver& driver) {
  // The way is cleared first and assigned only at the end, so a good FRD followed by a bad ZMA
  // leaves neither in place.
  driver = MeasuredDriver{};
  MeasuredDriver loaded;
  const batch::MeasurementRead frd =
      batch::ReadMeasurement(files.frd, batch::MeasurementKind::Response);
  if (!frd.measurement) return DriverProblem{frd.status, frd.error};
  loaded.response = CurveOf(files.frd, batch::MeasurementKind::Response, *frd.measurement);
  if (!files.zma.empty()) {
    const batch::MeasurementRead zma =
        batch::ReadMeasurement(files.zma, batch::MeasurementKind::Impedance);
    if (!zma.measurement) return DriverProblem{zma.status, zma.error};
    MeasuredCurve curve = CurveOf(files.zma, batch::MeasurementKind::Impedance, *zma.measurement);
    std::vector<core::ComplexValue> z;
    z.reserve(curve.frequency.size());
    // Evaluated at the file's own frequencies, the curve gives its points back as complex
    // impedances, with the computed phase if the file had none.
    for (double f : curve.frequency) z.push_back(curve.At(f));
    loaded.coil = FitVoiceCoil(curve.frequency, z);
    if (loaded.coil) loaded.zobel = ZobelFor(*loaded.coil);
    // Moved only now, because the fit above still reads the curve's frequencies.
    loaded.impedance = std::move(curve);
  }
  driver = std::move(loaded);
  return std::nullopt;
}

std::array<bool, kWayCount> WaysOf(bool threeWay) {
  return {true, threeWay, true};
}

std::vector<std::string> CoverageNotes(const MeasuredDrivers& drivers,
                                       const std::array<bool, kWayCount>& ways, double from,
                                       double to, std::string_view consequence) {
  std::vector<std::string> notes;
  for (int w = 0; w < kWayCount; ++w) {
    if (!ways[w]) continue;
    // A file's range is one interval, so testing both ends is enough. A missing file is passed
    // over, and a way with two short files gets two notes.
    for (const auto* curve : {&drivers.way[w].response, &drivers.way[w].impedance}) {
      if (!*curve || ((*curve)->Covers(from) && (*curve)->Covers(to))) continue;
      notes.push_back((*curve)->path + " covers " + batch::FormatNumber((*curve)->Lowest()) +
                      " to " + batch::FormatNumber((*curve)->Highest()) + " Hz, not " +
                      batch::FormatNumber(from) + " to " + batch::FormatNumber(to) +
                      " Hz: " + std::string(consequence));
    }
  }
  return notes;
}

}  // namespace pellanor
