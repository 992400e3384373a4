// The program with measured drivers, driven key by key on the headless
// screen: the notices at start, the acoustic graph of the PICK box, the
// graphs' and the table's titles saying the loads are measured, the
// acoustic sum in the table, the Zobel item.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "graph/graph.h"
#include "graph/headless_plot.h"
#include "pellanor/measured_options.h"
#include "pellanor/measured_plot.h"
#include "platform/cp437.h"
#include "tests/pellanor/measured_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

using testing_support::TempDir;

// Strips only the blanks at the end, so leading ones still count: the table titles below are
// compared with the 28 blanks before them.
std::string TrimmedRow(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The text of a notice on the screen, without its blanks (its lines are
// broken at blanks and inside long file names).
std::string Notice(const Session& s) {
  std::string text;
  // A notice fills at most rows 13 to 16 here; the loop ends at the first row without the box's
  // left border in column 8, so with no box on the screen the result is empty.
  for (int row = 13; row < 17 && s.Span(8, row, 1) == "│"; ++row) {
    // Cut at the right border, which also drops whatever the screen shows beyond the box. Copying
    // byte by byte keeps characters such as Ω whole, since no byte of a multi-byte UTF-8 character
    // equals a blank.
    const std::string line = s.Span(9, row, 70);
    for (char c : line.substr(0, line.find("│")))
      if (c != ' ') text += c;
  }
  return text;
}
// Brings an expected text into the form Notice() returns, so that a comparison does not depend on
// where the program broke the lines.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// One text row of the graphics screen as UTF-8, with a cell holding 0 read as a blank. A box
// character takes several bytes, so byte offsets into the result equal columns only while
// everything before them is ASCII.
std::string MeasuredGraphicsRow(const Session& s, int row) {
  const platform::Framebuffer& fb = s.Machine().Graphics();
  std::string out;
  for (int col = 0; col < fb.TextCols(); ++col) {
    const uint8_t ch = fb.TextAt(col, row).ch;
    out += platform::Cp437ToUtf8(ch == 0 ? uint8_t{' '} : ch);
  }
  return out;
}

// A woofer with its FRD and its ZMA (an RLC model), a tweeter with its FRD
// only, written from 10 Hz to 20 kHz.
struct DriverFiles {
  // Must stay the first member: the paths below are initialised from it, in order of declaration,
  // and the constructor writes the files into it.
  TempDir dir;
  std::string wooferFrd = (dir.Path() / "woofer.frd").string();
  std::string wooferZma = (dir.Path() / "woofer.zma").string();
  std::string tweeterFrd = (dir.Path() / "tweeter.frd").string();
  DriverFiles() {
    // The points span the whole 10 to 20000 Hz that the program wants covered; a narrower file
    // would bring a notice and break the tests that count on none.
    const std::vector<double> f = LogPoints(10, 20000, 200);
    const auto highPass = [](double x, double corner, double level) {
      // Second-order Butterworth high-pass: at x = corner, s² is -1 and the denominator is j√2, so
      // the magnitude is level/√2, 3 dB down. Far above the corner it tends to level, where 31623
      // is 90 dB and 39811 is 92 dB.
      const Complex s(0, x / corner);
      return level * s * s / (s * s + s * std::sqrt(2.0) + 1.0);
    };
    WriteCurve(
        wooferFrd, f,
        [&](double x) { return highPass(x, 40, 31623.0) / (1.0 + Complex(0, x / 3000)); }, true);
    WriteCurve(
        wooferZma, f, [](double x) { return RlcDriver{}.At(x); }, false);
    WriteCurve(
        tweeterFrd, f, [&](double x) { return highPass(x, 1000, 39811.0); }, true);
  }
  // The drivers as the program's options give them, with what it says.
  pellanor::MeasuredDrivers Load(std::vector<std::string>& notices, bool zobel = false) const {
    platform::Options options;
    // A value is the FRD, then optionally a comma and the ZMA; the tweeter has no comma and so
    // keeps its resistor as load.
    options.programOptions = {{"woofer", wooferFrd + "," + wooferZma}, {"tweeter", tweeterFrd}};
    if (zobel) options.programOptions.emplace_back("zobel", "");
    return pellanor::DriversFromOptions(options, notices);
  }
};

TEST(MeasuredProgram, AcousticGraphOnThePickBox) {
  const DriverFiles files;
  std::vector<std::string> notices;
  const pellanor::MeasuredDrivers drivers = files.Load(notices);
  EXPECT_TRUE(notices.empty());
  // Session takes both arguments by value, so drivers stays usable for the expected plot worked
  // out below.
  Session s(drivers, notices);
  const pellanor::CrossoverSetup setup = pellanor::kTwoWayDefaults;
  s.Type(" r")
      .Then([&] {
        // An ASSERT inside a lambda leaves only that lambda; the keys and checks after it still go
        // on.
        ASSERT_TRUE(s.Machine().InGraphicsMode());
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 12)), "║hi phasE║");
        // The extra line pushes Quit down to row 14; without measured drivers it stands in row 13.
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 13)), "║aCoustic║");
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 14)), "║  Quit  ║");
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 15)), "╚════════╝");
      })
      .Type("c")
      .Then([&] {
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 0)).substr(33),
                  "Acoustic Responses, measured loads");
        // The legend: the woofer, the tweeter and their sum, on the SPL scale.
        const std::string legend = MeasuredGraphicsRow(s, 1);
        EXPECT_EQ(legend.substr(9, 4), "Woof");
        EXPECT_EQ(legend.substr(24, 3), "Twt");
        EXPECT_EQ(legend.substr(39, 3), "Sum");
        EXPECT_EQ(MeasuredGraphicsRow(s, 2).substr(2, 4), " 130");
        // The sum, drawn last, passes through each of its points.
        graph::HeadlessPlot headless("pellanor", "vga");  // the same geometry
        const graph::Graph& g = headless.graph();
        // The expected heights come from the program's own plot function, so this checks that the
        // curve is drawn where it was computed, not that the acoustics are right.
        const pellanor::ResponsePlot plot =
            pellanor::MakeResponsePlot(g, setup, pellanor::DesignNetwork(setup), drivers);
        // Guards the index 2 below: the curves are woofer, tweeter and sum. The sum's colour is
        // entry 3 of curveColour, one past its curve index.
        ASSERT_EQ(plot.acousticCount, 3);
        const platform::Framebuffer& fb = s.Machine().Graphics();
        int seen = 0;
        for (int k = 0; k < graph::kGridPoints; ++k) {
          const int y = plot.acousticCurves[2][k];
          // Points on or beyond the upper and lower edges are left out, as the curve need not show
          // there; the count afterwards makes sure that enough points were really compared.
          if (y <= g.Geometry().Top() || y >= g.Geometry().Bottom()) continue;
          EXPECT_EQ(fb.At(g.Geometry().x[k], y), g.Geometry().curveColour[3]) << k;
          ++seen;
        }
        EXPECT_GT(seen, 50);
      })
      .Type(" m")
      .Then([&] {
        // The blank before the letter leaves the graph on show, and the letter then picks the next
        // one. The woofer's ZMA alone is enough for "measured loads" in the title.
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 0)).substr(33),
                  "Combined Magnitude, measured loads");
      })
      .Type(" i")
      .Then([&] {
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 0)).substr(33),
                  "Combined Input Impedance, measured loads");
      })
      .Type(" q")
      .Then([&] { EXPECT_FALSE(s.Machine().InGraphicsMode()); });
  // The keys and checks above are only queued; they run here, in order, so everything the lambdas
  // capture by reference must still be alive.
  s.Run();
}

// Without measured drivers C is no PICK key and the box has no line for it.
TEST(MeasuredProgram, WithoutDriversThePickBoxIsAsBefore) {
  Session s;
  s.Type(" rc").Then([&] {
    // Read after the c was typed: had it opened a graph, the box would be gone from these rows.
    EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 13)), "║  Quit  ║");
    EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 2)), "╔═>PICK<═╗");
  });
  s.Type("q");
  s.Run();
}

TEST(MeasuredProgram, TableWithMeasuredDrivers) {
  const DriverFiles files;
  std::vector<std::string> notices;
  const pellanor::MeasuredDrivers drivers = files.Load(notices);
  const pellanor::CrossoverSetup setup = pellanor::kTwoWayDefaults;
  // Computed on the same frequency grid as the table, so that entry k of the set is the k-th value
  // on the screen.
  const pellanor::MeasuredResponseSet set = pellanor::ComputeMeasuredResponses(
      setup, pellanor::DesignNetwork(setup), drivers,
      pellanor::FrequencyGrid(pellanor::kTableLowerFrequency, pellanor::kResponsePoints));
  // The number in one of the table's columns, each 28 characters wide: column 1 is read from 1 *
  // 28 + 11 = 39. std::stod skips leading blanks but throws on a field without a number, so a
  // blank entry fails the test.
  auto entry = [](const Session& s, int column, int row) {
    return std::stod(s.Span(column * 28 + 11, row, 9));
  };
  Session s(drivers, notices, platform::AdapterKind::MDA);
  s.Type(" r")
      .Then([&] {
        EXPECT_EQ(s.Span(66, 16, 13), "│Db|  [-6,3]│");
        EXPECT_EQ(s.Span(66, 17, 13), "│aCoustic   │");
        EXPECT_EQ(s.Span(66, 18, 13), "└───────────┘");
      })
      .Type("c")
      .Then([&] {
        EXPECT_EQ(TrimmedRow(s.Line(0)),
                  "                            Acoustic Sum Response, measured loads");
        // The table runs down its columns, 22 points in each: row 5 of column 1 is point 5 - 3 +
        // 22 = 24. Row 24 has only two entries, so the last one is row 23 of column 2, point 64.
        // The tolerance covers rounding to the four decimals printed.
        for (int row = 3; row < 25; ++row)
          for (int e = 0; e < (row < 24 ? 3 : 2); ++e)
            EXPECT_NEAR(entry(s, e, row), set.sumLevel[static_cast<size_t>(row - 3 + 22 * e)], 1e-4)
                << row << " " << e;
      })
      .Type(" l")
      .Then([&] {
        EXPECT_EQ(TrimmedRow(s.Line(0)),
                  "                            LP Magnitude Response, measured loads");
        for (int row = 3; row < 25; ++row)
          EXPECT_NEAR(entry(s, 0, row),
                      set.network.value[static_cast<size_t>(row - 3)][pellanor::kLowMag], 1e-4);
      })
      // A three-way design without the midrange's FRD has no acoustic sum.
      .Type(" \x1bw3rc")
      .Then([&] { EXPECT_EQ(s.Span(66, 17, 13), "│           │"); })
      .Type("\x1bq");
  // In the key strings above \x1b is Esc. It may stand directly before w or q because these are
  // not hex digits; a letter from a to f would be swallowed by the escape.
  s.Run();
  EXPECT_TRUE(s.Ended());
}

// A folder with a short name, so a notice shows its files' whole names.
struct ShortDir {
  std::filesystem::path path;
  ShortDir() {
    // An array rather than a pointer to a literal, because mkdtemp replaces the six X's in place.
    char name[] = "/tmp/mpXXXXXX";
    path = ::mkdtemp(name);
  }
  ~ShortDir() { std::filesystem::remove_all(path); }
  const std::filesystem::path& Path() const { return path; }
};

TEST(MeasuredProgram, BadFilesAreNoticedAndTheWayKeepsItsResistor) {
  const DriverFiles files;
  const ShortDir dir;
  const std::string bad = (dir.Path() / "bad.zma").string();
  std::ofstream(bad) << "100 8 0\n50 8 0\n";
  const std::string narrow = (dir.Path() / "narrow.frd").string();
  std::ofstream(narrow) << "100 85 0\n400 86 0\n";
  platform::Options options;
  options.programOptions = {{"woofer", files.wooferFrd + "," + bad},
                            {"tweeter", narrow},
                            {"mid", (dir.Path() / "none.frd").string()},
                            {"zobel", ""}};
  std::vector<std::string> notices;
  pellanor::MeasuredDrivers drivers = pellanor::DriversFromOptions(options, notices);
  // The woofer's FRD is good, but its bad ZMA drops the whole driver, response included. The
  // tweeter's file is merely narrow and is kept.
  EXPECT_FALSE(drivers.way[pellanor::kWoofer].response.has_value());
  EXPECT_FALSE(drivers.way[pellanor::kMidrange].response.has_value());
  EXPECT_TRUE(drivers.way[pellanor::kTweeter].response.has_value());
  EXPECT_FALSE(drivers.zobel);
  // One notice each for woofer, midrange, tweeter and Zobel, in that order although the tweeter's
  // option precedes the midrange's. The blanks typed below step through exactly these four.
  ASSERT_EQ(notices.size(), 4u);
  Session s(drivers, notices);
  s.Type(" ")
      .Then([&] {
        EXPECT_NE(Notice(s).find(Squeezed(bad + " line 2: the frequency 50 Hz is not above the "
                                                "point before's 100 Hz: frequencies must "
                                                "increase. The woofer is taken as its resistor "
                                                "Rw.")),
                  std::string::npos)
            << Notice(s);
      })
      .Type(" ")
      .Then([&] {
        // Only the end of the notice is compared; the file's name stands before it.
        EXPECT_NE(Notice(s).find(Squeezed("No such file or directory. The midrange is taken as "
                                          "its resistor Rm.")),
                  std::string::npos)
            << Notice(s);
      })
      .Type(" ")
      .Then([&] {
        EXPECT_NE(Notice(s).find(Squeezed(narrow + " covers 100 to 400 Hz, not 10 to 20000 Hz: "
                                                   "the graphs and the table leave out the "
                                                   "points outside it.")),
                  std::string::npos)
            << Notice(s);
      })
      .Type(" ")
      .Then([&] {
        EXPECT_EQ(Notice(s), Squeezed("--zobel: no way has a measured impedance (ZMA), so there "
                                      "is no Zobel."));
      })
      .Type(" ")
      .Then([&] {
        EXPECT_EQ(s.Span(44, 9, 5), "     ");  // no ZMA: no Zobel item
        EXPECT_EQ(s.Span(2, 9, 4), "Info");
      })
      .Type("rc")
      .Then([&] {
        // The tweeter's FRD reaches only part of the graph.
        EXPECT_EQ(TrimmedRow(MeasuredGraphicsRow(s, 0)).substr(33), "Acoustic Responses");
      })
      .Type(" q");
  s.Run();
}

TEST(MeasuredProgram, ZobelItemSwitchesTheZobels) {
  TempDir dir;
  const std::string frd = (dir.Path() / "w.frd").string();
  const std::string zma = (dir.Path() / "w.zma").string();
  const std::vector<double> f = LogPoints(10, 20000, 200);
  WriteCurve(
      frd, f, [](double) { return Complex(30000, 0); }, true);
  // A plain voice coil, 6.2 Ω in series with 1 mH. Its Zobel is R = 6.2 Ω and C = Le/R² =
  // 0.001/38.44 = 26.01 µF, the values expected in the box below.
  WriteCurve(
      zma, f, [](double x) { return Complex(6.2, 2 * M_PI * x * 1e-3); }, false);
  platform::Options options;
  options.programOptions = {{"woofer", frd + "," + zma}};
  std::vector<std::string> notices;
  pellanor::MeasuredDrivers drivers = pellanor::DriversFromOptions(options, notices);
  Session s(drivers, notices);
  s.Type(" ")
      .Then([&] { EXPECT_EQ(s.Span(44, 9, 5), "Zobel"); })
      .Type("z")
      .Then([&] {
        // Asked of the program, not of the local drivers, which Session copied and the key does
        // not change.
        EXPECT_TRUE(s.Program().Drivers().zobel);
        EXPECT_EQ(s.Span(8, 12, 3), "┌──");
        EXPECT_EQ(s.Span(8, 13, 41), "│ Zobels across the drivers: connected. │");
        EXPECT_EQ(s.Span(8, 14, 41), "│ woofer   R = 6.20 Ω   C = 26.01 µF    │");
      })
      .Type(" z")
      .Then([&] {
        EXPECT_FALSE(s.Program().Drivers().zobel);
        // The box is as wide as its text, so this line spans 45 columns where the connected one
        // took 41.
        EXPECT_EQ(s.Span(8, 13, 45), "│ Zobels across the drivers: not connected. │");
      })
      .Type(" z r")  // connected again
      .Then([&] { EXPECT_TRUE(s.Machine().InGraphicsMode()); })
      .Type("q");
  s.Run();
}

}  // namespace
}  // namespace pellanor_test
