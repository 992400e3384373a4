// pellanor export and plot with measured drivers: the files they refuse,
// each with one line naming the file and the line; the columns and files
// they write; a file that does not reach the whole grid; the acoustic graph
// of `plot`; and the README's example on files vortamen writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "pellanor/measured_response.h"
#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/measured_harness.h"
#include "tests/pellanor/program_harness.h"
#include "tests/support/csv.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Good files of a woofer (FRD and ZMA, the ZMA a voice coil RE + jωLe) and
// a tweeter (FRD) from 10 Hz to 20 kHz.
struct Files {
  // Must stay the first member: the initializers of the path strings below call Path(), which
  // reads dir, and members are initialized in the order they are declared.
  TempDir dir;
  std::string Path(const char* name) const { return (dir.Path() / name).string(); }
  std::string wooferFrd = Path("woofer.frd"), wooferZma = Path("woofer.zma"),
              tweeterFrd = Path("tweeter.frd");
  Files() {
    // The range holds the whole 20 to 20000 Hz grid, and LogPoints makes the last point exactly
    // 20000, so rounding cannot leave the top grid point outside the files.
    const std::vector<double> f = LogPoints(10, 20000, 150);
    // The last argument selects decibels. The woofer is a first-order low-pass at 3 kHz: well
    // below it the level is 20 log10(30000), about 89.5 dB, and at 3 kHz about 3 dB less.
    WriteCurve(
        wooferFrd, f, [](double x) { return 30000.0 / (1.0 + Complex(0, x / 3000)); }, true);
    // False writes ohms. The imaginary part is 2 pi f times 1e-3 H, so the file describes exactly
    // RE = 6.2 ohms and Le = 1 mH, the values the JSON checks expect to get back.
    WriteCurve(
        wooferZma, f, [](double x) { return Complex(6.2, 2 * M_PI * x * 1e-3); }, false);
    // A first-order high-pass at 1 kHz that levels off near 92 dB, so both drivers differ in level
    // and phase and swapped columns would show.
    WriteCurve(
        tweeterFrd, f,
        [](double x) { return Complex(0, x / 1000) * 40000.0 / (1.0 + Complex(0, x / 1000)); },
        true);
  }
};

TEST(MeasuredExport, BadFilesAndOptionsAreOneLineAndNoFile) {
  const Files files;
  TempDir dir;
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the program reads it.
  auto file = [&](const char* name, const std::string& text) {
    const std::string path = (dir.Path() / name).string();
    std::ofstream(path) << text;
    return path;
  };
  const std::string missing = (dir.Path() / "missing.zma").string();
  // Status 2 goes with bad contents or bad options, status 1 with a path that cannot be read at
  // all. A bad ZMA is paired with a good FRD, so that the bad file is the one to be named.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // after "pellanor export: "
  };
  // The expected message shows the unprintable first byte as '?' and leaves out the carriage
  // return, so raw bytes from a binary file do not reach the terminal.
  const std::string notFrd = file("picture.frd", "\x89PNG\r\n");
  const std::string word = file("word.frd", "* header\n10 80 0\nabc 80 0\n");
  const std::string one = file("one.zma", "10 8 0\n");
  const std::string falling = file("falling.zma", "10 8 0\n20 8 0\n15 8 0\n");
  // Kept apart from the 'abc' case because the two have different messages: 'nan' is refused as
  // not finite, not as something other than a number.
  const std::string nan = file("nan.frd", "10 80 0\n20 nan 0\n");
  const std::string zero = file("zero.zma", "10 8 0\n20 0 0\n");
  const std::string shape =
      ": an FRD line is a frequency in Hz, the level in dB and the phase in degrees";
  const Case cases[] = {
      {"not an FRD file", {"--woofer=" + notFrd}, 2, notFrd + " line 1: one field, '?PNG'" + shape},
      {"a word", {"--tweeter=" + word}, 2, word + " line 3: 'abc' is not a number" + shape},
      {"one point",
       {"--woofer=" + files.wooferFrd + "," + one},
       2,
       one + ": only one point in 1 line: a ZMA file needs two or more"},
      {"frequencies that fall",
       {"--woofer=" + files.wooferFrd + "," + falling},
       2,
       falling + " line 3: the frequency 15 Hz is not above the point before's 20 Hz: "
                 "frequencies must increase"},
      {"NaN", {"--woofer=" + nan}, 2, nan + " line 2: 'nan' is not a finite number"},
      {"an impedance of 0",
       {"--tweeter=" + files.tweeterFrd + "," + zero},
       2,
       zero + " line 2: the impedance 0 ohm is not above 0"},
      {"a file that is not there",
       {"--woofer=" + files.wooferFrd + "," + missing},
       1,
       "cannot read " + missing + ": No such file or directory"},
      {"a folder",
       {"--woofer=" + dir.Path().string()},
       1,
       "cannot read " + dir.Path().string() + ": it is a folder"},
      {"three files",
       {"--woofer=a,b,c"},
       2,
       "--woofer accepts FRD or FRD,ZMA (one or two file names), not 'a,b,c'"},
      {"no FRD",
       {"--tweeter=," + files.wooferZma},
       2,
       "--tweeter accepts FRD or FRD,ZMA (one or two file names), not '," + files.wooferZma + "'"},
      {"a midrange in a two-way design",
       {"--mid=" + files.wooferFrd},
       2,
       "--mid is only for three-way designs (--ways=3)"},
      {"Zobels without an impedance",
       {"--woofer=" + files.wooferFrd, "--zobel"},
       2,
       "--zobel needs a measured impedance: give a way its ZMA (--woofer=FRD,ZMA)"},
      {"a netlist with measured drivers",
       {"--format=spice", "--woofer=" + files.wooferFrd},
       2,
       "--format=spice writes the drivers as the resistors the design is computed for: it takes "
       "no --woofer, --mid, --tweeter or --zobel"},
      {"an acoustic sum without the tweeter's FRD",
       {"--format=frd", "--woofer=" + files.wooferFrd},
       2,
       "--format=frd writes the acoustic sum, which needs every way's FRD: --woofer and --tweeter"},
      {"a three-way acoustic sum without the midrange's FRD",
       {"--ways=3", "--format=frd", "--woofer=" + files.wooferFrd, "--tweeter=" + files.tweeterFrd},
       2,
       "--format=frd writes the acoustic sum, which needs every way's FRD: --woofer, --mid and "
       "--tweeter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so the emptiness check below also catches a partly written or
    // temporary file, not just xo.csv.
    TempDir out;
    std::vector<std::string> args = c.args;
    args.push_back("--output=" + (out.Path() / "xo.csv").string());
    const SubcommandRun r = Export(args);
    EXPECT_EQ(r.status, c.status);
    // Comparing the whole of stderr, newline included, is what proves that the refusal is a single
    // line.
    EXPECT_EQ(r.err, "pellanor export: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_empty(out.Path()));
  }
  // plot refuses the same way, and the acoustic graph without any FRD.
  const SubcommandRun plot = RunPellanor("plot", {"--graph=C", "--png=x.png", "--woofer=" + nan});
  EXPECT_EQ(plot.status, 2);
  EXPECT_EQ(plot.err, "pellanor plot: " + nan + " line 2: 'nan' is not a finite number\n");
  const SubcommandRun none = RunPellanor("plot", {"--graph=C", "--png=x.png"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "pellanor plot: --graph=C draws the acoustic responses: it needs a way's FRD "
            "(--woofer=FRD)\n");
}

TEST(MeasuredExport, ColumnsAndFilesOfTheNetworkAsBuilt) {
  const Files files;
  // The tweeter has no ZMA on purpose: --zobel needs only one way with an impedance, and the JSON
  // checks below rely on one driver with a ZMA and one without.
  const std::vector<std::string> drivers{"--woofer=" + files.wooferFrd + "," + files.wooferZma,
                                         "--tweeter=" + files.tweeterFrd, "--zobel"};
  std::vector<std::string> csvArgs = drivers;
  csvArgs.push_back("--format=csv");
  const SubcommandRun csv = Export(csvArgs);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  const auto rows = testing_support::ReadCsv(csv.out).value();
  // One header row and 65 points.
  ASSERT_EQ(rows.size(), 66u);
  const std::vector<std::string> extra{"input impedance phase (deg)",  "woofer acoustic (dB)",
                                       "woofer acoustic phase (deg)",  "tweeter acoustic (dB)",
                                       "tweeter acoustic phase (deg)", "acoustic sum (dB)",
                                       "acoustic sum phase (deg)"};
  // 11 columns come before the measured ones and 7 follow, 18 in all. This has to be an ASSERT, as
  // the next line steps 11 places into the row.
  ASSERT_EQ(rows[0].size(), 11u + extra.size());
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 11, rows[0].end()), extra);

  // The expected numbers come from calling the library directly on the same files, with the
  // default two-way setup because the command line gives no design options. The checks therefore
  // show that the export passes the results on unchanged; they do not test the acoustic
  // calculation itself.
  pellanor::MeasuredDrivers measured;
  measured.way[pellanor::kWoofer] = LoadedDriver(files.wooferFrd, files.wooferZma);
  measured.way[pellanor::kTweeter] = LoadedDriver(files.tweeterFrd);
  measured.zobel = true;
  const pellanor::CrossoverSetup setup = pellanor::kTwoWayDefaults;
  const pellanor::MeasuredResponseSet set = pellanor::ComputeMeasuredResponses(
      setup, pellanor::DesignNetwork(setup), measured,
      pellanor::FrequencyGrid(pellanor::kTableLowerFrequency, pellanor::kResponsePoints));
  const std::vector<double> sum = testing_support::CsvColumn(rows, "acoustic sum (dB)");
  // Exact equality on doubles: the CSV text must carry enough digits to read back as the same
  // value. NaN never equals NaN, so this also fails if any point of the sum is missing.
  EXPECT_EQ(sum, set.sumLevel);
  EXPECT_EQ(testing_support::CsvColumn(rows, "input impedance (ohm)").at(40),
            set.network.value[40][pellanor::kInputImpedance]);
  // With its Zobel the woofer's coil is 6.2 ohms: far below the crossover
  // the amplifier sees it.
  EXPECT_NEAR(testing_support::CsvColumn(rows, "input impedance (ohm)").at(0), 6.2, 0.05);

  std::vector<std::string> frdArgs = drivers;
  frdArgs.push_back("--format=frd");
  const SubcommandRun frd = Export(frdArgs);
  ASSERT_EQ(frd.status, 0) << frd.err;
  // The FRD opens with four comment lines, for the contents, the design, the woofer and the
  // tweeter, and the fifth line is the first point, at 20 Hz. The reads must stay in this order.
  std::istringstream lines(frd.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "* acoustic sum (dB) and phase (deg) from pellanor " SUITE_VERSION);
  std::getline(lines, line);
  EXPECT_EQ(line, "* two-way first-order All-pass crossover at 2000 Hz, Observe");
  std::getline(lines, line);
  EXPECT_EQ(line, "* woofer: " + files.wooferFrd + ", " + files.wooferZma + " with its Zobel");
  std::getline(lines, line);
  EXPECT_EQ(line, "* tweeter: " + files.tweeterFrd);
  std::getline(lines, line);
  EXPECT_EQ(line, "20 " + batch::FormatNumber(set.sumLevel[0]) + " " +
                      batch::FormatNumber(set.sumPhase[0]));

  std::vector<std::string> zmaArgs = drivers;
  zmaArgs.push_back("--format=zma");
  const SubcommandRun zma = Export(zmaArgs);
  ASSERT_EQ(zma.status, 0) << zma.err;
  // The newlines at both ends make this match a whole line, so a frequency such as 120 or a longer
  // phase cannot satisfy it by accident.
  EXPECT_NE(
      zma.out.find("\n20 " + batch::FormatNumber(set.network.value[0][pellanor::kInputImpedance]) +
                   " " + batch::FormatNumber(set.impedancePhase[0]) + "\n"),
      std::string::npos)
      << zma.out;

  std::vector<std::string> jsonArgs = drivers;
  const SubcommandRun json = Export(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  // ordered_json keeps the keys in the order of the text. A plain json object would sort them, and
  // the comparison of keys below would no longer test the order written.
  const auto j = nlohmann::ordered_json::parse(json.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"program", "design", "values", "drivers", "frequencies",
                                            "responses"}));
  const auto& woofer = j["drivers"]["woofer"];
  EXPECT_EQ(woofer["FRD"], files.wooferFrd);
  EXPECT_EQ(woofer["ZMA"], files.wooferZma);
  EXPECT_EQ(woofer["ZMA phase"], "as measured");
  // RE and Le are worked out from the ZMA, hence a tolerance instead of equality. The Zobel
  // capacitor is Le / RE squared: 1e-3 / 38.44 F, or about 26.01 uF.
  EXPECT_NEAR(woofer["RE"]["value"].get<double>(), 6.2, 1e-9);
  EXPECT_NEAR(woofer["Le"]["value"].get<double>(), 1.0, 1e-9);                        // mH
  EXPECT_NEAR(woofer["Zobel"]["C"]["value"].get<double>(), 1e3 / (6.2 * 6.2), 1e-6);  // uF
  EXPECT_EQ(woofer["Zobel"]["connected"], true);
  EXPECT_EQ(j["drivers"]["tweeter"]["FRD"], files.tweeterFrd);
  // A way without a ZMA has no such key at all, rather than an empty string.
  EXPECT_FALSE(j["drivers"]["tweeter"].contains("ZMA"));
  EXPECT_EQ(j["responses"]["acoustic sum"]["values"][0].get<double>(), set.sumLevel[0]);
  EXPECT_EQ(j["responses"]["acoustic sum phase"]["unit"], "deg");

  // Without measured drivers the ZMA is the network's into its resistors.
  const SubcommandRun resistors = Export({"--format=zma", "--points=2"});
  ASSERT_EQ(resistors.status, 0) << resistors.err;
  // Only the impedance at 20 Hz is pinned, to 8 ohms; the trailing space ends the number, and the
  // phase after it is left unchecked.
  EXPECT_NE(resistors.out.find("\n20 8 "), std::string::npos) << resistors.out;
  EXPECT_NE(resistors.out.find("* woofer: its resistor\n"), std::string::npos);
}

// A file that does not reach the grid's ends: said once, on stderr, and its
// points outside are not numbers, left out.
TEST(MeasuredExport, AFileThatDoesNotCoverTheGrid) {
  const Files files;
  TempDir dir;
  const std::string narrow = (dir.Path() / "narrow.frd").string();
  // The response is flat, so a missing tweeter point can only come from the file's range of 100 to
  // 5000 Hz.
  WriteCurve(
      narrow, LogPoints(100, 5000, 40), [](double) { return Complex(30000, 0); }, true);
  const SubcommandRun csv =
      Export({"--format=csv", "--woofer=" + files.wooferFrd + "," + files.wooferZma,
              "--tweeter=" + narrow});
  ASSERT_EQ(csv.status, 0);
  EXPECT_EQ(csv.err, "pellanor export: " + narrow +
                         " covers 100 to 5000 Hz, not 20 to 20000 Hz: the points outside it are "
                         "not numbers and are left out\n");
  const auto rows = testing_support::ReadCsv(csv.out).value();
  const std::vector<double> tweeter = testing_support::CsvColumn(rows, "tweeter acoustic (dB)");
  const std::vector<double> woofer = testing_support::CsvColumn(rows, "woofer acoustic (dB)");
  const std::vector<double> f = testing_support::CsvColumn(rows, "frequency (Hz)");
  int outside = 0;
  for (size_t k = 0; k < f.size(); ++k) {
    // Both ends belong to the range: a grid point exactly at 100 or 5000 Hz must still have a
    // level.
    const bool in = f[k] >= 100 && f[k] <= 5000;
    EXPECT_EQ(std::isnan(tweeter[k]), !in) << f[k];
    // The woofer's files reach the whole grid, so one short file must not blank another driver's
    // column.
    EXPECT_FALSE(std::isnan(woofer[k]));
    outside += !in;
  }
  // Makes sure the grid really has points beyond the narrow file; with none outside, the loop
  // above would prove little.
  EXPECT_GT(outside, 20);

  const SubcommandRun frd =
      Export({"--format=frd", "--woofer=" + files.wooferFrd, "--tweeter=" + narrow});
  ASSERT_EQ(frd.status, 0);
  EXPECT_EQ(frd.err, csv.err);  // once: not again as points left out
  // A point without a sum loses its whole line. The count is 4 comment lines plus the 65 points
  // less those outside: with 25 outside, 44 lines.
  EXPECT_EQ(std::count(frd.out.begin(), frd.out.end(), '\n'), 4 + 65 - outside);
}

TEST(MeasuredExport, AcousticPlotIsTheSavedOne) {
  const Files files;
  // Builds a new set of drivers on every call, so that each interactive run below starts from its
  // own. It holds files by reference, which must therefore outlive the comparison.
  auto drivers = [&] {
    pellanor::MeasuredDrivers d;
    d.way[pellanor::kWoofer] = LoadedDriver(files.wooferFrd, files.wooferZma);
    d.way[pellanor::kTweeter] = LoadedDriver(files.tweeterFrd);
    return d;
  };
  // Each case reaches the same graph by two routes: the first callback drives the interactive
  // program with the case's keys and drivers loaded directly, the second runs the plot subcommand,
  // which loads the same files through its options. Keys, options and adapter of a case must
  // agree, or the two pictures differ for reasons that have nothing to do with plotting.
  testing_support::ExpectPlotsAreTheSavedOnes(
      {
          {"the acoustic responses",
           "rc",
           {"--graph=C", "--woofer=" + files.wooferFrd + "," + files.wooferZma,
            "--tweeter=" + files.tweeterFrd},
           platform::AdapterKind::VGA},
          {"the low-pass magnitude into the measured woofer, on EGA",
           "rl",
           {"--graph=l", "--adapter=ega", "--woofer=" + files.wooferFrd + "," + files.wooferZma,
            "--tweeter=" + files.tweeterFrd},
           platform::AdapterKind::EGA},
      },
      "",
      [&](const testing_support::SavedPlotCase& c, platform::MachineConfig config,
          const fs::path&) {
        // config is a copy made for this call, so setting the program name does not carry over to
        // the next case.
        config.program = "pellanor";
        testing_support::ProgramRun<pellanor::Program> run(config, [&](platform::Machine& m) {
          return std::make_unique<pellanor::Program>(m, drivers(), std::vector<std::string>{});
        });
        run.Type(" " + c.keys);
        EXPECT_FALSE(run.Go());
      },
      [](const std::vector<std::string>& args) { return RunPellanor("plot", args); });
}

// The README's example: a woofer's FRD and ZMA as vortamen writes them.
TEST(MeasuredExport, ReadmeExampleOnVortamensFiles) {
  TempDir dir;
  // Runs the real executables in the temporary folder, which is why the file names in the
  // arguments are relative and each command finds what the one before it wrote.
  auto run = [&](std::string_view program, const std::vector<std::string>& args) {
    const SubcommandRun r = testing_support::RunExecutable(program, dir.Path(), args);
    EXPECT_EQ(r.status, 0) << testing_support::Joined(args) << r.err;
    // vortamen says it has no session file; pellanor says nothing.
    if (program == "pellanor") {
      // An empty stderr also shows that the files cover the whole grid, since a file that falls
      // short is reported there.
      EXPECT_EQ(r.err, "");
    }
    return r;
  };
  // Both vortamen exports must come first, as the pellanor commands read their output. --to=20000
  // takes the files up to the top of pellanor's grid.
  run("vortamen", {"export", "--format=frd", "--to=20000", "--points=200", "--output=woofer.frd"});
  run("vortamen", {"export", "--format=zma", "--to=20000", "--points=200", "--output=woofer.zma"});
  run("pellanor",
      {"export", "--format=csv", "--fc=800", "--woofer=woofer.frd,woofer.zma", "--output=xo.csv"});
  const auto rows = testing_support::ReadCsv(testing_support::ReadText(dir.Path() / "xo.csv"));
  // Must come before the rows are dereferenced: ReadCsv returns an empty optional when it has no
  // table to give.
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 66u);
  // With only the woofer measured, its two columns come last: there are no tweeter columns, and no
  // acoustic sum because that needs every way's FRD.
  const std::vector<std::string> last((*rows)[0].end() - 3, (*rows)[0].end());
  EXPECT_EQ(last, (std::vector<std::string>{"input impedance phase (deg)", "woofer acoustic (dB)",
                                            "woofer acoustic phase (deg)"}));
  // A wide range of plausible levels, not exact values. A NaN fails both comparisons, so a
  // left-out point is caught as well.
  for (double level : testing_support::CsvColumn(*rows, "woofer acoustic (dB)"))
    EXPECT_TRUE(level > 0 && level < 130) << level;
  const SubcommandRun zma =
      run("pellanor", {"export", "--format=zma", "--fc=800", "--woofer=woofer.frd,woofer.zma"});
  EXPECT_EQ(zma.out.rfind("* input impedance (ohm) and phase (deg) from pellanor", 0), 0u);
  // Four comment lines and all 65 points, so none was left out.
  EXPECT_EQ(std::count(zma.out.begin(), zma.out.end(), '\n'), 4 + 65);
  run("pellanor",
      {"plot", "--graph=C", "--fc=800", "--woofer=woofer.frd,woofer.zma", "--png=acoustic.png"});
  // file_size throws if the picture was not written; the bound only rules out an empty or cut-off
  // file, not a wrong drawing.
  EXPECT_GT(fs::file_size(dir.Path() / "acoustic.png"), 1000u);
}

}  // namespace
}  // namespace pellanor_test
