// The reader of measurement files: FRD (a driver's frequency response:
// frequency in Hz, level in dB, phase in degrees) and ZMA (its impedance:
// frequency in Hz, magnitude in ohms, phase in degrees), the text files
// crossover and measurement tools exchange and the export writes.
//
// One point a line, its fields separated by blanks, tabs, commas or
// semicolons, '.' the decimal point; lines beginning with '*' or '#' are
// comments, blank lines are skipped. The phase column may be left out on
// every line. Anything else is refused with one line naming the file and
// the line: a line that is not two or three numbers, a value that is not a
// finite number, a frequency that is not above 0 or not above the line
// before's, an impedance that is not above 0, fewer than two points.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

enum class MeasurementKind {
  Response,   // FRD: level in dB
  Impedance,  // ZMA: magnitude in ohms, above 0
};

struct Measurement {
  std::vector<double> frequency;  // Hz, increasing, each above 0
  std::vector<double> value;      // dB or ohms
  std::vector<double> phase;      // degrees as written; 0 where the file has none
  // False when the file has no phase column, or every phase in it is 0:
  // the phase is then unknown.
  bool hasPhase = false;
};

// The most points a file may hold, and the longest file read.
inline constexpr size_t kMaxMeasurementPoints = 1'000'000;
inline constexpr size_t kMaxMeasurementBytes = size_t{64} << 20;

struct MeasurementRead {
  std::optional<Measurement> measurement;  // empty on an error
  int status = 0;     // 1: the file cannot be read; 2: it is not a good FRD or ZMA file
  std::string error;  // the one line, naming the file (and the line), without control characters
};

// The points of the text of a file called `name` (as the messages name it).
MeasurementRead ParseMeasurement(std::string_view text, std::string_view name,
                                 MeasurementKind kind);

// The file at `path`, which must be a regular file (a folder, a FIFO or a
// device is refused as unreadable rather than waited on).
MeasurementRead ReadMeasurement(const std::string& path, MeasurementKind kind);

// "FRD" or "ZMA".
std::string_view MeasurementKindName(MeasurementKind kind);

}  // namespace batch
