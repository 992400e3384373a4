// The reader of FRD and ZMA files: the shapes of file measurement tools and
// the export write, and the shapes it refuses, each with one line naming
// the file and the line.
#include "batch/measurement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using batch::MeasurementKind;

TEST(MeasurementFile, ReadsTheShapesToolsWrite) {
  // The three vectors are parallel, one element a point. hasPhase is stated apart because a phase
  // of zeros alone does not tell whether the file gave one.
  struct Case {
    const char* name;
    std::string text;
    MeasurementKind kind;
    std::vector<double> frequency, value, phase;
    bool hasPhase;
  };
  // Blanks around a comma or semicolon belong to that one separator, so "2.5e1; 7 ;0" is the three
  // fields 25, 7 and 0. Without a third column the phase is filled with zeros to the length of the
  // frequencies. One phase other than 0 is enough for hasPhase: -30 and 0 set it, 0 and 0 do not.
  // Levels may be negative, since they are in dB.
  const Case cases[] = {
      {"the export's: '*' comments, blanks between",
       "* SPL at 1 m (dB) and phase (deg)\n* system A\n10 70.5 160.25\n20 80 -170\n",
       MeasurementKind::Response,
       {10, 20},
       {70.5, 80},
       {160.25, -170},
       true},
      {"'#' comments, tabs, CR LF, a byte order mark, blank lines",
       "\xEF\xBB\xBF# Freq\tdB\tdeg\r\n\r\n  100\t85.25\t-12\r\n# mid\r\n200\t86\t-20.5\r\n",
       MeasurementKind::Response,
       {100, 200},
       {85.25, 86},
       {-12, -20.5},
       true},
      {"commas and semicolons, signs and exponents",
       "1e1,+6.5,-3e1\n2.5e1; 7 ;0\n",
       MeasurementKind::Impedance,
       {10, 25},
       {6.5, 7},
       {-30, 0},
       true},
      {"no phase column",
       "20 85\n40 88\n80 90\n",
       MeasurementKind::Response,
       {20, 40, 80},
       {85, 88, 90},
       {0, 0, 0},
       false},
      {"a phase column of zeros is no phase",
       "20 8 0\n40 8 0\n",
       MeasurementKind::Impedance,
       {20, 40},
       {8, 8},
       {0, 0},
       false},
      {"negative levels in dB",
       "20 -3 10\n40 -80 20\n",
       MeasurementKind::Response,
       {20, 40},
       {-3, -80},
       {10, 20},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is only used in messages: impedance cases are read under "a.frd" too, so the kind
    // comes from the argument and not from the extension.
    const batch::MeasurementRead r = batch::ParseMeasurement(c.text, "a.frd", c.kind);
    // Must stop the case here, since the lines below dereference the optional. On failure the
    // reader's own message is shown.
    ASSERT_TRUE(r.measurement.has_value()) << r.error;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.measurement->frequency, c.frequency);
    EXPECT_EQ(r.measurement->value, c.value);
    EXPECT_EQ(r.measurement->phase, c.phase);
    EXPECT_EQ(r.measurement->hasPhase, c.hasPhase);
  }
}

TEST(MeasurementFile, RefusesWithOneLineNamingTheFileAndTheLine) {
  struct Case {
    const char* name;
    std::string text;
    MeasurementKind kind;
    std::string error;
  };
  // Ends the messages about a line's form: a wrong count of fields or a field that is no number.
  // Messages about a value that was read but is not allowed go without it.
  const std::string shape =
      ": an FRD line is a frequency in Hz, the level in dB and the phase in degrees";
  const Case cases[] = {
      {"not a measurement file", "\x89PNG\r\n\x1a\n", MeasurementKind::Response,
       "w.frd line 1: one field, '?PNG': an FRD line is a frequency in Hz, the level in dB and "
       "the phase in degrees"},
      {"a word", "20 85 0\nfreq dB deg\n", MeasurementKind::Response,
       "w.frd line 2: 'freq' is not a number" + shape},
      {"one number", "* c\n20\n", MeasurementKind::Response,
       "w.frd line 2: one field, '20'" + shape},
      {"four numbers", "20 85 0 1\n", MeasurementKind::Response,
       "w.frd line 1: more than three fields" + shape},
      {"columns that change", "20 85 0\n40 86\n", MeasurementKind::Response,
       "w.frd line 2: 2 fields where line 1 has 3" + shape},
      {"only separators", "20 85\n , ;\n", MeasurementKind::Response,
       "w.frd line 2: no fields" + shape},
      {"a decimal comma", "20 85,5 0\n", MeasurementKind::Response,
       "w.frd line 1: more than three fields" + shape},
      {"NaN", "20 85 0\n40 nan 0\n", MeasurementKind::Response,
       "w.frd line 2: 'nan' is not a finite number"},
      {"infinity", "20 inf 0\n", MeasurementKind::Response,
       "w.frd line 1: 'inf' is not a finite number"},
      {"beyond the largest number", "1e999 85 0\n", MeasurementKind::Response,
       "w.frd line 1: '1e999' is not a finite number"},
      {"two points and a bad number", "20 85 0\n40 86 0\n80 8x6 0\n", MeasurementKind::Response,
       "w.frd line 3: '8x6' is not a number" + shape},
      {"a frequency of 0", "0 85 0\n20 85 0\n", MeasurementKind::Response,
       "w.frd line 1: the frequency 0 Hz is not above 0"},
      {"a negative frequency", "-20 85 0\n", MeasurementKind::Response,
       "w.frd line 1: the frequency -20 Hz is not above 0"},
      {"frequencies that do not increase", "20 85 0\n40 85 0\n# c\n40 85 0\n",
       MeasurementKind::Response,
       "w.frd line 4: the frequency 40 Hz is not above the point before's 40 Hz: frequencies "
       "must increase"},
      {"frequencies that fall", "40 85 0\n20 85 0\n", MeasurementKind::Response,
       "w.frd line 2: the frequency 20 Hz is not above the point before's 40 Hz: frequencies "
       "must increase"},
      {"an impedance of 0", "20 8 0\n40 0 0\n", MeasurementKind::Impedance,
       "w.frd line 2: the impedance 0 ohm is not above 0"},
      {"a negative impedance", "20 -8 0\n", MeasurementKind::Impedance,
       "w.frd line 1: the impedance -8 ohm is not above 0"},
      {"one point", "* only\n20 85 0\n", MeasurementKind::Response,
       "w.frd: only one point in 2 lines: an FRD file needs two or more"},
      {"no points", "* nothing\n\n", MeasurementKind::Impedance,
       "w.frd: no points in 2 lines: a ZMA file needs two or more"},
      {"empty", "", MeasurementKind::Response,
       "w.frd: no points in 0 lines: an FRD file needs two or more"},
      {"a long field is cut short", "20 85 0\n40 0123456789012345678901234567890x 0\n",
       MeasurementKind::Response,
       "w.frd line 2: '012345678901234567890123...' is not a number" + shape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same "w.frd" serves for both kinds; the "ZMA" in the message for a file without points
    // follows from the kind.
    const batch::MeasurementRead r = batch::ParseMeasurement(c.text, "w.frd", c.kind);
    // One bad line refuses the whole file: the case with two good points before '8x6' gives no
    // measurement either.
    EXPECT_FALSE(r.measurement.has_value());
    // Status 2 is for contents that were read and refused; a file that cannot be read gives 1, as
    // the next test checks.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(MeasurementFile, AFileThatCannotBeReadIsStatusOne) {
  testing_support::TempDir dir;
  const std::filesystem::path good = dir.Path() / "good.zma";
  // The temporary stream closes at the end of the statement, so both points are on disk before the
  // read.
  std::ofstream(good) << "20 8 10\n40 9 20\n";
  // A readable file first, so that the failures below are known to come from the paths and not
  // from ReadMeasurement refusing everything.
  const batch::MeasurementRead r = batch::ReadMeasurement(good, MeasurementKind::Impedance);
  ASSERT_TRUE(r.measurement.has_value()) << r.error;
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces.
  EXPECT_EQ(r.measurement->value, (std::vector<double>{8, 9}));

  const std::filesystem::path fifo = dir.Path() / "fifo.frd";
  // Opening a FIFO for reading normally blocks until a writer opens it, and none ever does here. A
  // reader that opened it without care would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    std::string error;
  };
  // The missing file is reported with the system's error text, the folder and the FIFO with a
  // wording of their own. No line number appears, since no line was read.
  const Case cases[] = {
      {"missing", (dir.Path() / "none.frd").string(),
       "cannot read " + (dir.Path() / "none.frd").string() + ": No such file or directory"},
      {"a folder", dir.Path().string(), "cannot read " + dir.Path().string() + ": it is a folder"},
      {"a FIFO, not waited on", fifo.string(),
       "cannot read " + fifo.string() + ": it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const batch::MeasurementRead bad = batch::ReadMeasurement(c.path, MeasurementKind::Response);
    EXPECT_FALSE(bad.measurement.has_value());
    // Distinguishes these from a refused file, which has status 2.
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.error, c.error);
  }
}

}  // namespace
