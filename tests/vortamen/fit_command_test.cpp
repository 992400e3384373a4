// `vortamen fit`: ZMA files read and fitted as the numeric fit fits them (the
// same numbers, to the last bit), printed as text and as JSON under the
// export's names, saved into the library and loaded from it; every input it
// cannot take refused with one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/descriptor_stream.h"
#include "batch/measurement_file.h"
#include "box/driver_library.h"
#include "box/export.h"
#include "core/air.h"
#include "core/impedance_fit.h"
#include "core/second_measurement.h"
#include "tests/support/export_run.h"
#include "tests/support/temp_dir.h"
#include "tests/vortamen/synthetic_impedance.h"
#include "vortamen/export.h"
#include "vortamen/sweep_command.h"

namespace vortamen_test {
namespace {

namespace fs = std::filesystem;
using testing_support::SubcommandRun;
namespace synthetic = vortamen::synthetic;

// Runs one subcommand of vortamen inside the test process. `args` holds just the words after the
// subcommand's name, and the result carries the exit status and the text of both output streams.
SubcommandRun Subcommand(const std::string& subcommand, const std::vector<std::string>& args) {
  return testing_support::RunBoxSubcommand(vortamen::ExportDefinition(), subcommand, args);
}

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before a subcommand opens it. Text already in the file is replaced, which the damaged-library
// test relies on, and binary mode leaves the bytes as given.
void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The measurements of vortamen's built-in driver with a 0.6 mH coil: in free
// air, with 20 g on the cone and in a closed box of 15 litres.
struct Files {
  // Declared first because members are initialised in order of declaration and the paths below
  // call dir.Path(). It is also destroyed last.
  testing_support::TempDir dir;
  core::DriverData driver = vortamen::DefaultSystem().driver;
  // `library` is just a path: the constructor writes the three measurements but no library, so a
  // first save starts without one.
  fs::path freeAir = dir.Path() / "free.zma", mass = dir.Path() / "mass.zma",
           box = dir.Path() / "box.zma", library = dir.Path() / "drivers.json";
  // Writes the three measurements at the same frequencies and with the same coil, 0.6e-3 H, which
  // the fit reports as an Le of 0.6 mH.
  Files() {
    const std::vector<double> f = synthetic::LogPoints();
    WriteText(freeAir,
              synthetic::ZmaText(synthetic::Impedance(driver, synthetic::kFreeAir, 0.6e-3, {}, f)));
    // The mass goes into the driver and the surroundings stay free air, so the resonance falls,
    // from 40 to about 32.36 Hz.
    WriteText(mass, synthetic::ZmaText(synthetic::Impedance(synthetic::WithAddedMass(driver, 20.0),
                                                            synthetic::kFreeAir, 0.6e-3, {}, f)));
    // The driver is unchanged here and 15.0 takes the place of kFreeAir. The air in the box
    // stiffens the suspension and the resonance rises to about 67.96 Hz.
    WriteText(box, synthetic::ZmaText(synthetic::Impedance(driver, 15.0, 0.6e-3, {}, f)));
  }
  std::string Zma() const { return "--zma=" + freeAir.string(); }
};

// The numeric fit of a file as the reader reads it.
core::ImpedanceFit FitOf(const fs::path& file) {
  // Goes through the file and its reader, not straight from the synthetic curve, so that any
  // rounding in the ZMA text enters the expected values just as it enters the command's. The
  // value() calls here and below throw if the read or the fit gave nothing, which fails the test.
  const batch::MeasurementRead r =
      batch::ReadMeasurement(file.string(), batch::MeasurementKind::Impedance);
  const batch::Measurement& m = r.measurement.value();
  // With the Inductance model, K of the fit is compared as a plain inductance in henries. Another
  // model here would no longer match the Le the command reports.
  return core::FitImpedance({m.frequency, m.value, m.phase, m.hasPhase},
                            core::CoilModel::Inductance)
      .fit.value();
}

// Reads a number from the {"value": ...} object that the output keeps under a group and a name.
// Both keys must be present, since operator[] of a const nlohmann value does not add a missing
// one.
double Value(const nlohmann::json& j, const char* group, const char* name) {
  return j[group][name]["value"].get<double>();
}

// Computes the expected result of each method by calling the core functions directly, then runs
// the command on the same files with the same cone area and air. The two paths must agree exactly,
// apart from the MMS, which is derived again from the VAS.
TEST(FitCommand, GivesTheNumericFitOfEachSecondMeasurementAsJson) {
  const Files files;
  const core::AirConditions air = core::DefaultAir();
  const core::ImpedanceFit freeAir = FitOf(files.freeAir);
  struct Case {
    std::vector<std::string> method;
    std::string name;
    core::MassOutcome mass;
  };
  // Each case pairs the method's own options with the outcome computed from the same numbers. The
  // closed-box case passes --box-zma and its path as two words, so both ways of writing an option
  // are used. A known VAS needs no second file.
  const std::vector<Case> cases{
      {{"--added-mass=20", "--mass-zma=" + files.mass.string()},
       "added-mass",
       core::FromAddedMass(freeAir, FitOf(files.mass), 20.0, 220.0, air)},
      {{"--volume=15", "--box-zma", files.box.string()},
       "closed-box",
       core::FromClosedBox(freeAir, FitOf(files.box), 15.0, 220.0, air)},
      {{"--vas=28.3"}, "known-vas", core::FromKnownVas(freeAir, 28.3, 220.0, air)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{files.Zma(), "--sd=220", "--format=json"};
    args.insert(args.end(), c.method.begin(), c.method.end());
    const SubcommandRun r = Subcommand("fit", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["method"], c.name);
    // Exact equality is meant: both sides come from the same fit of the same file, and the JSON
    // must carry enough digits to read back the same double.
    EXPECT_EQ(Value(j, "parameters", "fS"), freeAir.fS);
    EXPECT_EQ(Value(j, "parameters", "QES"), freeAir.QES);
    EXPECT_EQ(Value(j, "parameters", "QMS"), freeAir.QMS);
    EXPECT_EQ(Value(j, "parameters", "RE"), freeAir.RE);
    EXPECT_EQ(Value(j, "parameters", "SD"), 220.0);
    EXPECT_EQ(Value(j, "parameters", "VAS"), c.mass.values->VAS);
    // K is in henries and the output in millihenries, so 0.6e-3 becomes 0.6. The same product has
    // to be formed on both sides for the last bit to agree.
    EXPECT_EQ(Value(j, "derived", "Le"), freeAir.K * 1000.0);
    // The mass the program's windows derive from the VAS is the fit's.
    EXPECT_NEAR(Value(j, "derived", "MMS"), c.mass.values->MMS * 1000.0, 1e-9);
    // A check against the driver the curves were made from, not against the fit. For a VAS of 28.3
    // l the 2 % allow 0.566 l either way.
    EXPECT_NEAR(Value(j, "parameters", "VAS"), files.driver.VAS, 0.02 * files.driver.VAS);
    EXPECT_EQ(j["measurements"].size(), c.name == "known-vas" ? 1u : 2u);
    // `points` counts what the file holds and `fitted` what the fit used of it, which is fewer
    // when the fit range ends below the last frequency.
    EXPECT_EQ(j["measurements"][0]["points"], 200);
    EXPECT_EQ(j["measurements"][0]["fitted"], freeAir.points);
    EXPECT_EQ(j["measurements"][0]["residual"]["magnitude"]["value"].get<double>(),
              freeAir.magnitudeResidual);
  }
}

TEST(FitCommand, PrintsTheParametersWithTheResiduals) {
  const Files files;
  const SubcommandRun r = Subcommand(
      "fit", {files.Zma(), "--sd", "220", "--added-mass=20", "--mass-zma=" + files.mass.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string freeAir = files.freeAir.string(), mass = files.mass.string();
  // The residuals of measurements without noise are rounding: any small
  // number.
  const std::string small = "[0-9.]+e-1[0-9]";
  // Each entry is a regular expression for a whole line, so the points of the numbers and the
  // brackets are escaped. The values follow from one another: the mass lowers fS from 40 to
  // 32.3557 Hz, (40 / 32.3557)² is 1.52833, and 20 g / 0.52833 gives the MMS of 37.85 g. QTS is
  // 0.399 · 9.35 / (0.399 + 9.35) = 0.38267.
  const std::vector<std::string> want{
      "free air: " + freeAir + ", 150 of 200 points fitted from 10 to 314\\.4 Hz",
      "  residual \\(RMS\\) " + small + " % of \\|Z\\|, " + small +
          " deg of phase; fS 40 Hz, QES 0\\.399, QMS 9\\.35",
      "added mass 20 g: " + mass + ", 141 of 200 points fitted from 10 to 255\\.3 Hz",
      "  residual \\(RMS\\) " + small + " % of \\|Z\\|, " + small +
          " deg of phase; fS 32\\.3557 Hz, QES 0\\.493267, QMS 11\\.559",
      "fS    40 Hz",
      "VAS   28\\.3 l",
      "QES   0\\.399",
      "QMS   9\\.35",
      "RE    6 ohm",
      "SD    220 cm2",
      "QTS   0\\.38267",
      "CMS   0\\.418214 mm/N",
      "MMS   37\\.8549 g",
      "Bl    11\\.9611 Tm",
      "Le    0\\.6 mH",
  };
  std::vector<std::string> lines;
  std::stringstream out(r.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  // Has to stop the test on a mismatch, because the loop below indexes `lines` by the size of
  // `want`.
  ASSERT_EQ(lines.size(), want.size()) << r.out;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(want[i]))) << lines[i] << "\n" << want[i];
}

// Checks the refusals by status and exact text. The cases expect 2 for options or contents the
// command cannot use, and 1 for the folder, which cannot be read at all.
TEST(FitCommand, RefusesWhatItCannotTakeWithOneLine) {
  const Files files;
  const fs::path& dir = files.dir.Path();
  // Writes a file into the fixture's directory and returns its path, which the expected messages
  // repeat.
  const auto file = [&](const std::string& name, const std::string& text) {
    WriteText(dir / name, text);
    return (dir / name).string();
  };
  std::string few = "* eight points\n";
  // Eight points from 20 to 55 Hz with a peak of 30 ohm at 40 Hz (k = 4). The peak is there, so
  // the number of points is what gets refused.
  for (int k = 0; k < 8; ++k)
    few += std::to_string(20 + 5 * k) + " " + (k == 4 ? "30" : "6") + "\n";
  std::string flat, plateau;
  // A hundred points spaced evenly on a log scale, from 10 Hz at k = 0 to 1000 Hz at k = 99,
  // enough to pass the minimum of 12.
  for (int k = 0; k < 100; ++k) {
    const double f = 10.0 * std::pow(100.0, k / 99.0);
    flat += batch::FormatNumber(f) + " 8 0\n";
    // Between 30 and 60 Hz the curve stands at 30 ohm over 6 ohm elsewhere. That is five times the
    // lowest value, so it passes the 1.5 times rule for a peak, but a resonance has no such
    // vertical edges and the fit stays too far off.
    plateau += batch::FormatNumber(f) + (f > 30 && f < 60 ? " 30 0\n" : " 6 0\n");
  }
  // Four words, one more than the three fields a ZMA line may have.
  const std::string text = file("text.zma", "this is no measurement\n");
  const std::string eight = file("few.zma", few);
  const std::string resistor = file("flat.zma", flat);
  const std::string square = file("plateau.zma", plateau);
  const std::string folder = dir.string();
  const std::string zma = files.Zma(), mass = "--mass-zma=" + files.mass.string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;  // after "vortamen fit: "
  };
  // The two measurement files are swapped on purpose in the cases for added mass and volume: the
  // box curve resonates above free air and the mass curve below it. In the case with two methods,
  // `x` need not exist, as the expected complaint is about the options. The long ID has 18
  // characters against the 12 allowed.
  const std::vector<Case> cases{
      // The files.
      {{"--zma=" + text, "--sd=220", "--vas=28"},
       2,
       text + " line 1: more than three fields: a ZMA line is a frequency in Hz, the impedance in "
              "ohms and the phase in degrees"},
      {{"--zma=" + folder, "--sd=220", "--vas=28"},
       1,
       "cannot read " + folder + ": it is a folder"},
      {{"--zma=" + eight, "--sd=220", "--vas=28"},
       2,
       eight + ": 8 points, a fit needs at least 12"},
      {{"--zma=" + resistor, "--sd=220", "--vas=28"},
       2,
       resistor + ": no resonance peak in range: |Z| nowhere rises to 1.5 times its lowest value "
                  "above it"},
      {{"--zma=" + square, "--sd=220", "--vas=28"},
       2,
       square + ": the fit does not converge to the curve: |Z| differs by 30.6 % (RMS), more than "
                "20 %; is it a driver's impedance?"},
      {{zma, "--sd=220", "--added-mass=20", "--mass-zma=" + files.box.string()},
       2,
       "the added mass did not lower the resonance (67.96 Hz, free air 40 Hz)"},
      {{zma, "--sd=220", "--volume=15", "--box-zma=" + files.mass.string()},
       2,
       "the box did not raise the resonance (32.36 Hz, free air 40 Hz)"},
      // The options.
      {{"--sd=220", "--vas=28"}, 2, "--zma is needed: the driver's impedance in free air"},
      {{zma, "--vas=28"}, 2, "--sd is needed: the cone's area in cm2"},
      {{zma, "--sd=220"}, 2, "one of --added-mass, --volume and --vas is needed"},
      {{zma, "--sd=220", "--vas=28", "--volume=10", "--box-zma=x"},
       2,
       "only one of --added-mass, --volume and --vas is needed"},
      {{zma, "--sd=220", "--added-mass=20"}, 2, "--added-mass needs --mass-zma"},
      {{zma, "--sd=220", "--vas=28", mass}, 2, "--mass-zma needs --added-mass"},
      {{zma, "--sd=220", "--vas=28", "--pe=80"}, 2, "--pe is for --save=ID"},
      {{zma, "--sd=220", "--vas=28", "--save=W"},
       2,
       "--save needs --pe and --xmax: an impedance does not tell the power rating and the "
       "excursion"},
      {{zma, "--sd=220", "--vas=28", "--save=Far too long an ID", "--pe=1", "--xmax=1"},
       2,
       "--save accepts a driver window's ID: the ID has more than 12 characters"},
      {{zma, "--sd=0", "--vas=28"},
       2,
       "--sd accepts a number from 0.1 to 9999.9, not '0' (try --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing_support::Joined(c.args));
    const SubcommandRun r = Subcommand("fit", c.args);
    EXPECT_EQ(r.status, c.status);
    // Nothing may reach standard output on a refusal, so a script reading it never takes a partial
    // result. Comparing the whole of standard error below also proves that there is a single line.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vortamen fit: " + c.line + "\n");
  }
}

// --save adds the fitted driver to the library; the export then loads it
// with exactly the values the fit printed. The same ID again is refused
// unless --replace.
TEST(FitCommand, SavesIntoTheLibraryAndTheDriverLoadsExactly) {
  const Files files;
  // Kept in a variable because the same command runs three times: to create the entry, to be
  // refused, and with --replace added.
  const std::vector<std::string> fit{
      files.Zma(),     "--sd=220", "--vas=28.3", "--format=json",
      "--save=Fitted", "--pe=60",  "--xmax=5",   "--drivers=" + files.library.string()};
  const SubcommandRun saved = Subcommand("fit", fit);
  ASSERT_EQ(saved.status, 0) << saved.err;
  const nlohmann::json j = nlohmann::json::parse(saved.out);
  EXPECT_EQ(j["saved"]["ID"], "Fitted");
  EXPECT_EQ(j["saved"]["replaced"], false);
  const box::DriverLibrary library = box::ReadLibrary(box::SingleLibrary(files.library.string()));
  // Stops here on a missing driver, as the next check dereferences the pointer.
  ASSERT_NE(library.Find("Fitted"), nullptr);
  // The notes record where the values came from: the measurement's path and the method under the
  // name the JSON uses.
  EXPECT_EQ(library.Find("Fitted")->notes,
            "fitted from " + files.freeAir.string() + " (known-vas)");

  // The session supplies the built-in systems and --driver puts the saved driver into them, so
  // matching inputs below come through the library.
  const SubcommandRun exported = Subcommand(
      "export", {testing_support::BuiltInSession(vortamen::ExportDefinition(), files.dir.Path()),
                 "--format=json", "--driver=Fitted", "--drivers=" + files.library.string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const nlohmann::json inputs = nlohmann::json::parse(exported.out)["systems"][0]["inputs"];
  // The values passed through the library file and two JSON outputs, and must still be the same
  // doubles.
  for (const char* name : {"fS", "VAS", "QES", "QMS", "RE", "SD"})
    EXPECT_EQ(inputs[name]["value"].get<double>(), Value(j, "parameters", name)) << name;
  // These two come from --pe and --xmax, since the fit does not determine them.
  EXPECT_EQ(inputs["PE"]["value"].get<double>(), 60.0);
  EXPECT_EQ(inputs["xmax"]["value"].get<double>(), 5.0);

  const SubcommandRun again = Subcommand("fit", fit);
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.err, "vortamen fit: --save: " + files.library.string() +
                           " has a driver 'Fitted' already; --replace replaces it\n");
  std::vector<std::string> replace = fit;
  replace.push_back("--replace");
  const SubcommandRun replaced = Subcommand("fit", replace);
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(nlohmann::json::parse(replaced.out)["saved"]["replaced"], true);
}

// A save over a library file that is not a library keeps that file as
// .bak, and the output says where it is.
TEST(FitCommand, ADamagedLibraryIsKeptAndTheOutputSaysWhere) {
  const Files files;
  // JSON broken off inside the first driver's record, so it cannot be parsed.
  const std::string cut = "{\"drivers\": [{\"ID\": \"Mine\"";
  const std::string backup = files.library.string() + ".bak";
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    // Each pass needs the damaged state again: the pass before has left a good library and a
    // backup. Removing the backup proves that the one found later is from this run. On the first
    // pass there is none, which fs::remove accepts.
    WriteText(files.library, cut);
    fs::remove(backup);
    std::vector<std::string> args{files.Zma(),
                                  "--sd=220",
                                  "--vas=28.3",
                                  "--save=Fitted",
                                  "--pe=60",
                                  "--xmax=5",
                                  "--drivers=" + files.library.string()};
    if (json) args.push_back("--format=json");
    const SubcommandRun r = Subcommand("fit", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::ifstream in(backup, std::ios::binary);
    // The backup must hold the damaged bytes unchanged, so that whatever can be recovered by hand
    // is still there.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);
    EXPECT_NE(box::ReadLibrary(box::SingleLibrary(files.library.string())).Find("Fitted"), nullptr);
    if (json) {
      EXPECT_EQ(nlohmann::json::parse(r.out)["saved"]["backup"], backup);
    } else {
      // Compares just the end of the text, because the fit's report comes before these two lines.
      EXPECT_TRUE(r.out.ends_with("saved 'Fitted' in " + files.library.string() +
                                  "\nthe damaged library file is kept as " + backup + "\n"))
          << r.out;
    }
  }
  // A save over a good library keeps no backup and says nothing of one.
  const SubcommandRun again =
      Subcommand("fit", {files.Zma(), "--sd=220", "--vas=28.3", "--save=Other", "--pe=60",
                         "--xmax=5", "--drivers=" + files.library.string(), "--format=json"});
  ASSERT_EQ(again.status, 0) << again.err;
  // The backup from the last pass is still on disk, so this looks at the output and not at the
  // file. `Other` is a new ID and needs no --replace.
  EXPECT_FALSE(nlohmann::json::parse(again.out)["saved"].contains("backup"));
}

// A result or a help text that standard output cannot take (a full disk) is
// one line with the reason and status 1, not a success with nothing
// written. A save asked for is made all the same, before the report.
TEST(FullStandardOutput, EverySubcommandSaysSoWithStatusOne) {
  const Files files;
  const std::string library = "--drivers=" + files.library.string();
  // A valid library with one driver gives the listing something to print and lets the save below
  // add to it without a backup.
  WriteText(files.library, R"({"drivers": [{"ID": "Zed", "fS": 33.3, "VAS": 44.4, "QES": 0.5,)"
                           R"( "QMS": 5.5, "RE": 6.6, "SD": 222, "PE": 77, "xmax": 8.8}]})");
  struct Case {
    std::string subcommand;
    std::vector<std::string> args;
  };
  // Covers results as text and as JSON, a run that also saves, and the help texts. Several are
  // short, so an error that shows up no earlier than the final flush has to be noticed too.
  const std::vector<Case> cases{
      {"library", {library}},
      {"library", {library, "--format=json"}},
      {"fit", {files.Zma(), "--sd=220", "--vas=28.3"}},
      {"fit", {files.Zma(), "--sd=220", "--vas=28.3", "--format=json"}},
      {"fit",
       {files.Zma(), "--sd=220", "--vas=28.3", "--save=Fitted", "--pe=60", "--xmax=5", library}},
      {"export",
       {testing_support::BuiltInSession(vortamen::ExportDefinition(), files.dir.Path()),
        "--points=3"}},
      {"export", {"--help"}},
      {"plot", {"-h"}},
      {"library", {"--help"}},
      {"fit", {"--help"}},
      {"sweep", {"--help"}},
  };
  // Linux's /dev/full opens normally and then fails each write with ENOSPC, which stands for a
  // full disk.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << std::strerror(errno);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subcommand + " " + testing_support::Joined(c.args));
    std::ostringstream err;
    // No subcommand is expected to return -1, so a status that was never set cannot pass for the 1
    // checked below.
    int status = -1;
    {
      // A new stream for each case, so the error state of one does not carry over to the next. The
      // descriptor is shared and stays open until after the loop.
      batch::DescriptorStream out(full);
      if (c.subcommand == "sweep") {
        // The sweep has an entry point of its own that takes just the words after the subcommand.
        // The views point into c.args, which outlives the call.
        const std::vector<std::string_view> words(c.args.begin(), c.args.end());
        status = vortamen::RunSweepCommand(words, out, err, {});
      } else {
        // The other subcommands take a full command line, program name first. The pointers refer
        // to strings held by `c`, so those must not change before the call returns.
        std::vector<const char*> argv{"vortamen", c.subcommand.c_str()};
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        // An empty result becomes -1 and fails the status check.
        status = box::RunSubcommand(vortamen::ExportDefinition(), static_cast<int>(argv.size()),
                                    argv.data(), out, err)
                     .value_or(-1);
      }
    }
    EXPECT_EQ(status, 1);
    // The reason is taken from strerror, so the check follows the system's own wording. Equality
    // with the whole text rules out a second message.
    EXPECT_EQ(err.str(), "vortamen " + c.subcommand +
                             ": cannot write to standard output: " + std::strerror(ENOSPC) + "\n");
  }
  ::close(full);
  // The saving case ended with status 1 like the others, yet its driver must be in the library.
  EXPECT_NE(box::ReadLibrary(box::SingleLibrary(files.library.string())).Find("Fitted"), nullptr);
}

}  // namespace
}  // namespace vortamen_test
