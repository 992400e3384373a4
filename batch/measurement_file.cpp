/*
 * Reads a measurement file into checked points or one error line. ReadMeasurement fetches the
 * bytes and reports a file it cannot read with status 1; ParseMeasurement then walks the text line
 * by line, splits each into fields, converts them and checks them against the points before,
 * reporting bad content with status 2. The first error ends the parse, and the points reach the
 * result only after the last check, so a failed read carries no partial measurement.
 */
#include "batch/measurement_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "batch/args.h"
#include "platform/file_read.h"

namespace batch {

namespace {

// A field as the messages quote it: anything but printable ASCII shown as
// '?' (a file's bytes never reach the terminal as they are), long ones cut
// short.
std::string Quoted(std::string_view field) {
  constexpr size_t kLongest = 24;
  // A field of 30 characters is shown as its first 24 followed by "...".
  std::string text(field.substr(0, kLongest));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  if (field.size() > kLongest) text += "...";
  return "'" + text + "'";
}

// The carriage return counts as a separator, so lines ending in CR LF read like those ending in LF
// alone. The line feed is absent because lines are split at it before fields are.
bool Separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r' || c == '\f' || c == '\v';
}

// A number as the whole field, in the C locale's form ("1e3", "-0.5",
// "+2"); nothing for any other text.
std::optional<double> ReadNumber(std::string_view field) {
  // std::from_chars accepts a minus sign but no leading plus, so "+2" is handed over as "2".
  if (!field.empty() && field[0] == '+') field.remove_prefix(1);
  if (field.empty() || field[0] == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  // Reading must reach the end of the field: "85dB" stops after 85 and is refused.
  if (end != field.data() + field.size()) return std::nullopt;
  // A number below the smallest or above the largest double is still a
  // number: its nearest double (0 or an infinity, refused below).
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves v unset when out of range, so strtod reads the field again, from a copy
    // because it needs a terminating null. "1e999" becomes an infinity, "1e-999" becomes 0.
    const std::string text(field);
    return std::strtod(text.c_str(), nullptr);
  }
  if (ec != std::errc()) return std::nullopt;
  return v;
}

std::string Hz(double f) {
  return FormatNumber(f) + " Hz";
}

}  // namespace

std::string_view MeasurementKindName(MeasurementKind kind) {
  return kind == MeasurementKind::Impedance ? "ZMA" : "FRD";
}

MeasurementRead ParseMeasurement(std::string_view text, std::string_view name,
                                 MeasurementKind kind) {
  // The name goes into every message, so its control characters are replaced. The cast keeps bytes
  // from 0x80 up from comparing as negative where char is signed; a UTF-8 name therefore stays as
  // it is, unlike a field in Quoted.
  const std::string file = [&] {
    std::string n(name);
    for (char& c : n)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return n;
  }();
  const std::string_view kindName = MeasurementKindName(kind);
  const std::string aKind =
      (kind == MeasurementKind::Impedance ? "a " : "an ") + std::string(kindName);
  const std::string_view valueName =
      kind == MeasurementKind::Impedance ? "impedance in ohms" : "level in dB";
  MeasurementRead r;
  auto fail = [&](size_t line, const std::string& what) {
    r.status = 2;
    r.error = file + " line " + std::to_string(line) + ": " + what;
    return r;
  };
  // Left in place, the mark would hide a '*' or '#' at the start of the first line and spoil a
  // first number.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark

  const std::string shape = aKind + " line is a frequency in Hz, the " + std::string(valueName) +
                            " and the phase in degrees";
  Measurement m;
  // The first data line sets `columns` for the whole file; 0 means none has been seen. Its line
  // number is kept for the message about a later line that differs.
  size_t columns = 0, columnsLine = 0;
  size_t lineNumber = 0;
  bool anyPhase = false;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    // Without a further line feed `end` is npos, and substr then takes all the remaining text, so
    // a last line needs no line end.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    // Commas and semicolons end this skip, so a line holding only ",," is not blank: it goes on to
    // the split, yields no fields and is refused.
    size_t at = 0;
    while (at < line.size() && Separator(line[at]) && line[at] != ',' && line[at] != ';') ++at;
    if (at == line.size()) continue;                   // blank
    if (line[at] == '*' || line[at] == '#') continue;  // comment

    // The fourth place is there only to notice a surplus: the split stops once it is filled, and a
    // count of 4 is refused. Several separators in a row count as one, so "100, 85" has two
    // fields.
    std::array<std::string_view, 4> fields;
    size_t count = 0;
    for (size_t i = 0; i < line.size() && count < fields.size();) {
      while (i < line.size() && Separator(line[i])) ++i;
      if (i == line.size()) break;
      size_t j = i;
      while (j < line.size() && !Separator(line[j])) ++j;
      fields[count++] = line.substr(i, j - i);
      i = j;
    }
    if (count < 2 || count > 3) {
      const std::string found = count == 0   ? std::string("no fields")
                                : count == 1 ? "one field, " + Quoted(fields[0])
                                             : std::string("more than three fields");
      return fail(lineNumber, found + ": " + shape);
    }
    if (columns == 0) {
      columns = count, columnsLine = lineNumber;
    } else if (count != columns) {
      return fail(lineNumber, std::to_string(count) + " fields where line " +
                                  std::to_string(columnsLine) + " has " + std::to_string(columns) +
                                  ": " + shape);
    }
    // With two fields the phase keeps its 0, so the three vectors stay equally long.
    std::array<double, 3> v{0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
      const auto number = ReadNumber(fields[i]);
      if (!number) return fail(lineNumber, Quoted(fields[i]) + " is not a number: " + shape);
      // from_chars also reads "inf" and "nan" as numbers, so they are refused here, together with
      // values too large for a double.
      if (!std::isfinite(*number))
        return fail(lineNumber, Quoted(fields[i]) + " is not a finite number");
      v[i] = *number;
    }
    if (!(v[0] > 0)) return fail(lineNumber, "the frequency " + Hz(v[0]) + " is not above 0");
    // Equal frequencies fail too: 100 after 100 is refused.
    if (!m.frequency.empty() && !(v[0] > m.frequency.back()))
      return fail(lineNumber, "the frequency " + Hz(v[0]) + " is not above the point before's " +
                                  Hz(m.frequency.back()) + ": frequencies must increase");
    if (kind == MeasurementKind::Impedance && !(v[1] > 0))
      return fail(lineNumber, "the impedance " + FormatNumber(v[1]) + " ohm is not above 0");
    // Tested before the point is added, so exactly kMaxMeasurementPoints points still pass.
    if (m.frequency.size() == kMaxMeasurementPoints)
      return fail(lineNumber, "more than " + std::to_string(kMaxMeasurementPoints) + " points");
    m.frequency.push_back(v[0]);
    m.value.push_back(v[1]);
    m.phase.push_back(v[2]);
    anyPhase = anyPhase || v[2] != 0.0;
  }
  // `lineNumber` counts comments and blank lines too: three comment lines alone report "no points
  // in 3 lines".
  if (m.frequency.size() < 2) {
    r.status = 2;
    r.error = file + ": " + (m.frequency.empty() ? "no points" : "only one point") + " in " +
              std::to_string(lineNumber) + (lineNumber == 1 ? " line" : " lines") + ": " + aKind +
              " file needs two or more";
    return r;
  }
  // A phase column of zeros alone counts as no phase, while a single nonzero phase is enough to
  // set this.
  m.hasPhase = columns == 3 && anyPhase;
  r.measurement = std::move(m);
  return r;
}

MeasurementRead ReadMeasurement(const std::string& path, MeasurementKind kind) {
  MeasurementRead r;
  auto fail = [&](const std::string& why) {
    r.status = 1;
    std::string shown = path;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    r.error = "cannot read " + shown + ": " + why;
    return r;
  };
  const platform::FileRead file = platform::ReadRegularFile(path, kMaxMeasurementBytes);
  switch (file.status) {
    // A missing file carries no reason of its own here, so the system's text for ENOENT is used.
    case platform::FileRead::Status::Missing:
      return fail(std::strerror(ENOENT));
    case platform::FileRead::Status::Unreadable:
      if (file.kind == platform::FileRead::Kind::Folder) return fail("it is a folder");
      if (file.kind == platform::FileRead::Kind::Other) return fail("it is not a regular file");
      return fail(file.reason);
    case platform::FileRead::Status::TooLong:
      // The shift by 20 turns bytes into MiB: 64 << 20 is shown as 64.
      return fail("larger than " + std::to_string(kMaxMeasurementBytes >> 20) + " MiB");
    case platform::FileRead::Status::Read:
      break;
  }
  return ParseMeasurement(file.bytes, path, kind);
}

}  // namespace batch
