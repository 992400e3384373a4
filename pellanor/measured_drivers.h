// The measured drivers of a crossover's ways: each way's FRD (its acoustic
// response: level in dB, phase in degrees) and ZMA (its impedance), read
// from the files the command line names, ready to be taken at any
// frequency, and the Zobel fitted to each impedance.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/measurement_file.h"
#include "core/complex.h"
#include "pellanor/zobel.h"

namespace pellanor {

enum Way : int { kWoofer = 0, kMidrange = 1, kTweeter = 2, kWayCount = 3 };

// The options that name each way's files ("--woofer=FRD[,ZMA]"), and the
// way's name in texts.
inline constexpr std::array<std::string_view, kWayCount> kWayOptions{"woofer", "mid", "tweeter"};
inline constexpr std::array<std::string_view, kWayCount> kWayNames{"woofer", "midrange", "tweeter"};

// One file's points, ready to be taken between them: the phase unwrapped
// (no step of more than 180° from one point to the next), or the minimum
// phase of the magnitude when the file gives none.
struct MeasuredCurve {
  std::string path;
  batch::MeasurementKind kind = batch::MeasurementKind::Response;
  std::vector<double> frequency, logFrequency;
  std::vector<double> magnitude;  // dB (FRD) or ohms (ZMA)
  std::vector<double> phase;      // degrees, unwrapped
  bool minimumPhase = false;      // the phase was computed from the magnitude

  double Lowest() const { return frequency.front(); }
  double Highest() const { return frequency.back(); }
  // True when f lies in the file's range (its ends taken to a billionth,
  // so a grid that ends on the file's last frequency up to rounding is in).
  bool Covers(double f) const;
  // The value at f: between the two points around it linearly in log
  // frequency, in magnitude and in unwrapped phase; NaN parts outside the
  // file's range. The complex value for an FRD is 10^(dB/20)·e^(jφ).
  core::ComplexValue At(double f) const;
};

// The curve of a file read whole.
MeasuredCurve CurveOf(const std::string& path, batch::MeasurementKind kind,
                      const batch::Measurement& m);

struct MeasuredDriver {
  std::optional<MeasuredCurve> response;   // FRD
  std::optional<MeasuredCurve> impedance;  // ZMA
  std::optional<VoiceCoil> coil;           // fitted to the ZMA
  std::optional<Zobel> zobel;              // for that coil, when it has a rise to compensate
};

struct MeasuredDrivers {
  std::array<MeasuredDriver, kWayCount> way;
  bool zobel = false;  // the fitted Zobels are connected across their drivers

  bool AnyResponse() const;
  bool AnyImpedance() const;
  bool Any() const { return AnyResponse() || AnyImpedance(); }
};

// The files an option's value names: "FRD" or "FRD,ZMA". Nothing for an
// empty name or more than two.
struct DriverFiles {
  std::string frd, zma;  // zma empty: none
};
std::optional<DriverFiles> SplitDriverFiles(std::string_view value);

// What went wrong with a way's files: the status the subcommands exit
// with (1 a file that cannot be read, 2 a bad one) and the one line.
struct DriverProblem {
  int status = 2;
  std::string line;
};

// Reads both files of a way; on a problem, the way is left without
// measurements (its resistor) and the problem is returned.
std::optional<DriverProblem> LoadDriver(const DriverFiles& files, MeasuredDriver& driver);

// The files of `drivers` that do not cover [from, to], one line each: "FILE
// covers 20 to 400 Hz, not 10 to 20000 Hz: ...". `ways` says which ways
// the design has.
std::vector<std::string> CoverageNotes(const MeasuredDrivers& drivers,
                                       const std::array<bool, kWayCount>& ways, double from,
                                       double to, std::string_view consequence);

// Which ways a design has: woofer and tweeter, and the midrange in a
// three-way design.
std::array<bool, kWayCount> WaysOf(bool threeWay);

}  // namespace pellanor
