// pellanor export --format=spice: the netlist runs in ngspice as written,
// and the voltages across its drivers are the section responses pellanor's
// own analysis gives at the same frequencies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "batch/args.h"
#include "pellanor/design_options.h"
#include "pellanor/measured_response.h"
#include "tests/pellanor/export_harness.h"
#include "tests/pellanor/measured_harness.h"
#include "tests/support/temp_dir.h"

namespace pellanor_test {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Tries each entry of PATH in turn. An empty entry means the current directory, as in a shell, and
// an unset PATH gives no entries and so false. The error_code overload keeps a directory that
// cannot be read from throwing.
bool NgspiceOnPath() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    const fs::path p = fs::path(dir.empty() ? "." : dir) / "ngspice";
    if (fs::exists(p, ec) && ::access(p.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// std::system returns a wait status, not an exit code, so the code has to be unpacked. A command
// that did not exit normally gives -1, which fails a comparison with 0.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, which ReadRaw then turns down for its
// missing header.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An ASCII raw file of an AC analysis: the frequencies and every vector.
struct RawFile {
  std::vector<double> frequency;
  // Keyed by ngspice's vector name; entry k of each vector belongs to frequency[k]. The sweep
  // variable itself is not in the map.
  std::map<std::string, std::vector<Complex>> vectors;
};

// The header is read by lines up to "Values:", the numbers after it by whitespace-separated
// tokens. A missing header, too few values or a malformed number gives nullopt, never a partial
// result.
std::optional<RawFile> ReadRaw(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  size_t variables = 0, points = 0;
  std::vector<std::string> names;
  while (std::getline(in, line)) {
    // 14 is the length of "No. Variables:" and 11 that of "No. Points:". The variable count must
    // come before the "Variables:" list, whose loop depends on it.
    if (line.rfind("No. Variables:", 0) == 0) variables = std::stoul(line.substr(14));
    if (line.rfind("No. Points:", 0) == 0) points = std::stoul(line.substr(11));
    if (line.rfind("Variables:", 0) == 0) {
      for (size_t i = 0; i < variables && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        std::string index, name;
        fields >> index >> name;
        names.push_back(name);
      }
    }
    if (line.rfind("Values:", 0) == 0) break;
  }
  // The name count must match as well, since names[v] is indexed by variable below.
  if (variables == 0 || points == 0 || names.size() != variables) return std::nullopt;
  RawFile raw;
  for (size_t p = 0; p < points; ++p) {
    for (size_t v = 0; v < variables; ++v) {
      std::string token;
      // The index stands only before a point's first value, so it is read and then overwritten by
      // the next token. That first value is the frequency, of which only the real part is kept.
      if (v == 0) in >> token;  // the point's index
      if (!(in >> token)) return std::nullopt;
      const size_t comma = token.find(',');
      if (comma == std::string::npos) return std::nullopt;
      // strtod, not stod: ngspice writes parts as small as 1e-300, and one
      // below the smallest normal double is still a number, where stod throws.
      const std::string reText = token.substr(0, comma), imText = token.substr(comma + 1);
      char* reEnd = nullptr;
      char* imEnd = nullptr;
      const double re = std::strtod(reText.c_str(), &reEnd);
      const double im = std::strtod(imText.c_str(), &imEnd);
      // Each part must be used up to its last character. Empty text is tested separately, because
      // strtod then stops at the terminator and would look successful.
      if (reText.empty() || imText.empty() || *reEnd != '\0' || *imEnd != '\0') return std::nullopt;
      if (v == 0)
        raw.frequency.push_back(re);
      else
        raw.vectors[names[v]].push_back({re, im});
    }
  }
  return raw;
}

pellanor::CrossoverSetup SpiceSetupOf(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  const batch::ParseResult parsed = batch::ParseArgs(views, pellanor::ExportOptions());
  const auto setup = pellanor::SetupFromArgs(parsed.args.value());
  return std::get<pellanor::CrossoverSetup>(setup);
}

double Db(Complex h) {
  return 20 * std::log10(std::abs(h));
}
double Degrees(Complex h) {
  return std::arg(h) * 57.29577951308233;
}
// The difference of two angles in degrees, the short way round.
double SpiceAngleApart(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

TEST(ExportSpice, NgspiceGivesTheSectionResponses) {
  if (!NgspiceOnPath())
    GTEST_SKIP() << "ngspice is not on the PATH: install the Debian package ngspice (make deps) "
                    "to run the exported netlists";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  std::vector<Case> cases;
  for (const DesignCase& d : Designs()) cases.push_back({d.name, d.args});
  cases.push_back({"two-way fourth-order All-pass, 10 Hz to 40 kHz",
                   {"--order=4", "--from=10", "--to=40000", "--points=200"}});
  cases.push_back({"three-way fourth-order Cscd, Butterworth, unequal loads",
                   {"--ways=3", "--order=4", "--type=butterworth", "--topology=Cscd", "--rlow=4",
                    "--rmid=6", "--rhigh=12", "--fl=300", "--fh=3500"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path netlist = dir.Path() / "crossover.cir";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format=spice", "--output=" + netlist.string()});
    const SubcommandRun r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;

    // As written, in batch mode: the analysis runs and prints its table.
    const fs::path log = dir.Path() / "log.txt";
    EXPECT_EQ(Shell("cd '" + dir.Path().string() + "' && ngspice -b crossover.cir > log.txt 2>&1"),
              0);
    const std::string printed = ReadText(log);
    EXPECT_NE(printed.find("vdb(woofer)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("rror"), std::string::npos) << printed;

    // Every node voltage, for the comparison.
    ASSERT_EQ(Shell("cd '" + dir.Path().string() +
                    "' && SPICE_ASCIIRAWFILE=1 ngspice -b -r out.raw crossover.cir "
                    ">/dev/null 2>&1"),
              0);
    const std::string rawText = ReadText(dir.Path() / "out.raw");
    const auto raw = ReadRaw(rawText);
    ASSERT_TRUE(raw.has_value()) << rawText.size() << " bytes of out.raw, beginning\n"
                                 << rawText.substr(0, 3000);
    ASSERT_GE(raw->frequency.size(), 65u);

    const pellanor::CrossoverSetup setup = SpiceSetupOf(c.args);
    const bool three = setup.ThreeWay();
    const bool reverse = setup.Polarity == pellanor::kReverse;
    const pellanor::ResponseSet own =
        pellanor::ComputeResponsesAt(setup, pellanor::DesignNetwork(setup), raw->frequency);
    const auto& v = raw->vectors;
    ASSERT_TRUE(v.count("v(woofer)") && v.count("v(tweeter)") && v.count("v(sum)") &&
                v.count("v(woofer_out)") && v.count("v(tweeter_out)") && v.count("v(in)") &&
                v.count("i(v_in)"));
    ASSERT_EQ(v.count("v(mid)") != 0, three);
    ASSERT_EQ(v.count("v(mid_out)") != 0, three);
    // The comment names the driver connected inverted.
    const std::string inverted = !reverse ? "(none in this design)"
                                 : three  ? "(the midrange)"
                                          : "(the tweeter)";
    EXPECT_NE(ReadText(netlist).find("connected inverted " + inverted), std::string::npos);
    for (size_t k = 0; k < raw->frequency.size(); ++k) {
      SCOPED_TRACE(std::to_string(raw->frequency[k]) + " Hz");
      const auto& q = own.value[k];
      // Each driver's output node is its section's response as exported,
      // the inversion counted; the node across the inverted driver is 180°
      // from it.
      struct Driver {
        const char* across;
        const char* output;
        pellanor::ResponseQuantity mag, phase;
        bool inverted;
      };
      std::vector<Driver> drivers{
          {"v(woofer)", "v(woofer_out)", pellanor::kLowMag, pellanor::kLowPhase, false},
          {"v(tweeter)", "v(tweeter_out)", pellanor::kHighMag, pellanor::kHighPhase,
           reverse && !three}};
      if (three)
        drivers.push_back(
            {"v(mid)", "v(mid_out)", pellanor::kBandMag, pellanor::kBandPhase, reverse});
      for (const Driver& d : drivers) {
        SCOPED_TRACE(d.output);
        const Complex out = v.at(d.output)[k];
        EXPECT_NEAR(Db(out), q[d.mag], 0.01);
        EXPECT_LE(SpiceAngleApart(Degrees(out), q[d.phase]), 0.01);
        const Complex across = v.at(d.across)[k];
        EXPECT_NEAR(Db(across), q[d.mag], 0.01);
        EXPECT_LE(SpiceAngleApart(Degrees(across), q[d.phase] + (d.inverted ? 180 : 0)), 0.01);
      }
      const Complex sum = v.at("v(sum)")[k];
      EXPECT_NEAR(Db(sum), q[pellanor::kCombinedMag], 0.01);
      if (std::abs(sum) > 1e-3) {
        EXPECT_LE(SpiceAngleApart(Degrees(sum), q[pellanor::kCombinedPhase]), 0.01);
      }
      const double impedance = std::abs(v.at("v(in)")[k] / v.at("i(v_in)")[k]);
      EXPECT_NEAR(impedance, q[pellanor::kInputImpedance], 1e-4 * q[pellanor::kInputImpedance]);
    }
  }
}

}  // namespace
}  // namespace pellanor_test

namespace pellanor_test {
namespace {

// The netlist's driver resistor `name` ("R_W") replaced by the driver model:
// RE and Le in series, then the resonance as a parallel RLC to ground.
std::string WithDriverModel(std::string netlist, const std::string& name, const RlcDriver& d,
                            const std::optional<pellanor::Zobel>& zobel) {
  const size_t at = netlist.find("\n" + name + " ");
  EXPECT_NE(at, std::string::npos) << name;
  if (at == std::string::npos) return netlist;
  const size_t end = netlist.find('\n', at + 1);
  std::istringstream fields(netlist.substr(at + 1, end - at - 1));
  std::string element, node, ground;
  fields >> element >> node >> ground;
  const std::string e = node + "_e", m = node + "_m";
  std::string model = name + "E " + node + " " + e + " " + batch::FormatNumber(d.RE) + "\n" + "L" +
                      name + "E " + e + " " + m + " " + batch::FormatNumber(d.Le) + "\n" + name +
                      "S " + m + " 0 " + batch::FormatNumber(d.Res) + "\n" + "L" + name + "S " + m +
                      " 0 " + batch::FormatNumber(d.Lces) + "\n" + "C" + name + "S " + m + " 0 " +
                      batch::FormatNumber(d.Cmes);
  if (zobel)
    model += "\n" + name + "Z " + node + " " + node + "_z " + batch::FormatNumber(zobel->R) +
             "\nC" + name + "Z " + node + "_z 0 " + batch::FormatNumber(zobel->C);
  netlist.replace(at + 1, end - at - 1, model);
  return netlist;
}

// Each way's driver as an RLC model, the same model in ngspice and, through
// a ZMA file written from it, in pellanor: the voltages across the drivers
// agree.
TEST(ExportSpice, NgspiceAgreesIntoMeasuredImpedances) {
  if (!NgspiceOnPath())
    GTEST_SKIP() << "ngspice is not on the PATH: install the Debian package ngspice (make deps) "
                    "to run the exported netlists";
  const RlcDriver woofer{6.2, 0.6e-3, 40, 0.05, 300e-6};
  const RlcDriver mid{5.6, 0.2e-3, 25, 5e-3, 60e-6};
  const RlcDriver tweeter{3.4, 0.04e-3, 8, 0.35e-3, 50e-6};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool zobel;
  };
  const Case cases[] = {
      {"two-way third-order All-pass, Reverse",
       {"--order=3", "--reverse", "--rlow=6.2", "--rhigh=3.4"},
       false},
      {"two-way second-order Butterworth with Zobels",
       {"--order=2", "--type=butterworth", "--fc=2500"},
       true},
      {"three-way second-order cscDR", {"--ways=3", "--order=2", "--topology=cscDR"}, false},
      {"three-way fourth-order trnsR with Zobels",
       {"--ways=3", "--order=4", "--fl=400", "--fh=4000"},
       true},
      {"three-way third-order Cscd, Reverse",
       {"--ways=3", "--order=3", "--reverse", "--topology=Cscd"},
       false},
  };
  TempDir files;
  const std::vector<double> grid = LogPoints(5, 40000, 2000);
  pellanor::MeasuredDrivers drivers;
  const RlcDriver* models[] = {&woofer, &mid, &tweeter};
  for (int w = 0; w < pellanor::kWayCount; ++w) {
    const auto zma = files.Path() / ("way" + std::to_string(w) + ".zma");
    const auto frd = files.Path() / ("way" + std::to_string(w) + ".frd");
    WriteCurve(
        zma, grid, [&](double f) { return models[w]->At(f); }, false);
    WriteCurve(
        frd, grid, [](double) { return Complex(1, 0); }, true);
    drivers.way[w] = LoadedDriver(frd.string(), zma.string());
    ASSERT_TRUE(drivers.way[w].zobel.has_value());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.push_back("--format=spice");
    const SubcommandRun r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const pellanor::CrossoverSetup setup = SpiceSetupOf(c.args);
    const bool three = setup.ThreeWay();
    drivers.zobel = c.zobel;
    auto zobelOf = [&](int w) {
      return c.zobel ? drivers.way[w].zobel : std::optional<pellanor::Zobel>();
    };
    std::string netlist = WithDriverModel(r.out, "R_W", woofer, zobelOf(pellanor::kWoofer));
    netlist = WithDriverModel(netlist, "R_T", tweeter, zobelOf(pellanor::kTweeter));
    if (three) netlist = WithDriverModel(netlist, "R_M", mid, zobelOf(pellanor::kMidrange));
    // Partial pivoting on every column: with ngspice's default threshold
    // (pivrel 1e-3) its solve loses a dB where a low-pass L and C resonate
    // on a grid point (200 Hz in the cscDR design) with RLC drivers.
    // ngspice keeps the pivots it chose at the sweep's first frequency, so
    // which threshold is accurate depends on the circuit: the exported
    // netlist, into resistors, is accurate with the default, and with
    // pivrel 1 its input impedance is 4e-4 off in the three-way fourth-order
    // Butterworth design from 1000 Hz (at 2000 Hz, in the test above) and up
    // to 8e-3 in others. So the option is these RLC cases', not the export's.
    netlist.insert(netlist.rfind(".end"), ".options pivrel=1\n");
    std::ofstream(dir.Path() / "crossover.cir") << netlist;
    ASSERT_EQ(Shell("cd '" + dir.Path().string() +
                    "' && SPICE_ASCIIRAWFILE=1 ngspice -b -r out.raw crossover.cir "
                    ">/dev/null 2>&1"),
              0)
        << netlist;
    const auto raw = ReadRaw(ReadText(dir.Path() / "out.raw"));
    ASSERT_TRUE(raw.has_value());
    ASSERT_GE(raw->frequency.size(), 65u);

    const pellanor::MeasuredResponseSet own = pellanor::ComputeMeasuredResponses(
        setup, pellanor::DesignNetwork(setup), drivers, raw->frequency);
    const bool reverse = setup.Polarity == pellanor::kReverse;
    const auto& v = raw->vectors;
    for (size_t k = 0; k < raw->frequency.size(); ++k) {
      SCOPED_TRACE(std::to_string(raw->frequency[k]) + " Hz");
      const auto& q = own.network.value[k];
      const Complex low = v.at("v(woofer)")[k];
      const Complex high = v.at("v(tweeter)")[k] * (reverse && !three ? -1.0 : 1.0);
      EXPECT_NEAR(Db(low), q[pellanor::kLowMag], 0.01);
      EXPECT_LE(SpiceAngleApart(Degrees(low), q[pellanor::kLowPhase]), 0.1);
      EXPECT_NEAR(Db(high), q[pellanor::kHighMag], 0.01);
      EXPECT_LE(SpiceAngleApart(Degrees(high), q[pellanor::kHighPhase]), 0.1);
      if (three) {
        const Complex band = v.at("v(mid)")[k] * (reverse ? -1.0 : 1.0);
        EXPECT_NEAR(Db(band), q[pellanor::kBandMag], 0.01);
        EXPECT_LE(SpiceAngleApart(Degrees(band), q[pellanor::kBandPhase]), 0.1);
      }
      const Complex z = v.at("v(in)")[k] / -v.at("i(v_in)")[k];
      EXPECT_NEAR(std::abs(z), q[pellanor::kInputImpedance], 1e-3 * std::abs(z));
      EXPECT_LE(SpiceAngleApart(Degrees(z), own.impedancePhase[k]), 0.1);
    }
  }
}

}  // namespace
}  // namespace pellanor_test
