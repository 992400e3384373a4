// morvelin's designs: session files converted to designs and back byte for
// byte (the stored derived values of systems not displayed since the start,
// which are not formula results, included), designs converted back value for
// value (a line in cm² and litres, a fibre in mm), --set entered as the line,
// fibre and driver windows enter it, --design and --set in export, plot and
// sweep, a damaged session converted, and what the line's rules refuse.
#include "morvelin/design.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "morvelin/export.h"
#include "morvelin/fields.h"
#include "morvelin/misc_calc.h"
#include "morvelin/sweep_command.h"
#include "tests/morvelin/harness.h"
#include "tests/support/design_checks.h"
#include "tests/support/export_run.h"
#include "tests/support/sweep_checks.h"

namespace morvelin_test {
namespace {

namespace k = platform::keys;
using morvelin::SystemSlot;
using testing_support::SubcommandRun;

std::vector<uint8_t> FileOf(const std::vector<SystemSlot>& systems) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < morvelin::kSlotCount; ++i) {
    const auto r = morvelin::EncodeSlot(i < systems.size() ? systems[i] : morvelin::kDefaultSystem);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

TEST(Designs, SessionToDesignToSessionIsTheSameBytes) {
  const box::DesignFace design = morvelin::Designs();
  const std::string text = testing_support::ExpectSessionRoundTrip(design, FileOf({}));
  const nlohmann::json a = nlohmann::json::parse(text)["systems"][0];
  EXPECT_EQ(a["inputs"]["S0"]["value"], 220);
  EXPECT_EQ(a["inputs"]["FiberDiameter"]["unit"], "mm");
  // The built-in record's stored values, which no formula gives.
  EXPECT_EQ(a["stored"]["CMS"]["value"], 0.00085);
  EXPECT_EQ(a["stored"]["rhoL"]["value"], 1.18);
  EXPECT_EQ(a["stored"]["LineEnd"]["value"], 1);

  SystemSlot damaged = morvelin::kDefaultSystem;
  damaged.LineEnd = 0;
  damaged.cL = 0.0;  // no rhoL to derive: the stored one is kept
  damaged.rhoL = std::numeric_limits<double>::quiet_NaN();
  damaged.passive.PassiveType = 77;
  damaged.S0 = -1e-300;
  testing_support::ExpectSessionRoundTrip(design, FileOf({damaged, damaged}));
  testing_support::ExpectRandomSessionsRoundTrip(design, morvelin::kSessionSize, 20260106u, 200);
}

TEST(Designs, DesignToSessionToDesignHoldsEveryValue) {
  const std::string text = R"({
    "program": "morvelin",
    "systems": [
      {"system": "B",
       "inputs": {"S0": {"value": 50.77, "unit": "cm2"}, "CouplingVolume": {"value": 2.5, "unit": "l"},
                  "FiberDiameter": {"value": 0.0225, "unit": "mm"}, "C": {"value": 47, "unit": "uF"},
                  "LineLength": 2.35, "cL": 312.5},
       "stored": {"CMS": {"value": 0.0009, "unit": "m/N"}}}
    ]
  })";
  const box::DesignFace design = morvelin::Designs();
  const std::string again = testing_support::ExpectDesignValuesHeld(design, text);
  testing_support::ExpectDesignValuesHeld(design, again);
  const box::DesignRecords read = design.read(text, "d.json");
  const SystemSlot b = morvelin::DecodeSlot(read.records[1]);
  EXPECT_EQ(b.S0, 50.77 / 10000.0);
  // The derived value given is kept; those left out are derived.
  EXPECT_EQ(b.CMS, 0.0009);
  EXPECT_EQ(b.rhoL, morvelin::InLineAirDensity(312.5, 1.0));
  EXPECT_NE(b.MMS, morvelin::kDefaultSystem.MMS);
}

TEST(Designs, SetIsWhatTheWindowStores) {
  using Case = testing_support::SetByKeys<Session>;
  const auto field = [](Session& r, const std::string& item, int down, const std::string& typed) {
    testing_support::EnterField(r, item, down, typed, true);
  };
  testing_support::ExpectSetIsTheWindowsEntry<Session>(
      morvelin::ExportDefinition(), morvelin::kSessionFileName,
      {
          Case{"the line's area in cm²",
               {"A.S0=345.6"},
               [&](Session& r) { field(r, "l", 5, " 345.6"); }},
          Case{"the line's sound speed and its rhoL",
               {"A.cL=320"},
               [&](Session& r) { field(r, "l", 4, "320.0"); }},
          Case{"the coupling volume in litres",
               {"A.CouplingVolume=2.5"},
               [&](Session& r) { field(r, "l", 3, "   2.5"); }},
          Case{"the fibre's diameter in mm",
               {"A.FiberDiameter=0.03"},
               [&](Session& r) { field(r, "f", 0, "0.030000"); }},
          Case{"a driver value and its derived values",
               {"A.fS=30"},
               [&](Session& r) { field(r, "d", 1, "  30.0"); }},
      });
}

TEST(Designs, ExportPlotAndSweepReadDesignsAndSets) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "start.ses";
  WriteBytes(ses, FileOf({}));
  const box::BoxProgramDef def = morvelin::ExportDefinition();
  const std::vector<std::string> sets{"A.S0=300", "B.cL=320", "B.fS=30"};
  {
    SCOPED_TRACE("export");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=AB", "--format=json", "--points=4"},
                                                  testing_support::RunnerOf(def, "export"));
  }
  {
    SCOPED_TRACE("plot");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=B", "--graph=L", "--png=@OUT"},
                                                  testing_support::RunnerOf(def, "plot"));
  }
  {
    SCOPED_TRACE("sweep");
    testing_support::ExpectDesignReadAsItsSession(
        def, ses, sets, {"--system=B", "--linelength=1:2:0.5", "--jobs=1"},
        testing_support::SweepRunnerOf(&morvelin::RunSweepCommand));
  }
  // B is not displayed at the start, so its plot takes its stored derived
  // values: those --set B.fS=30 stored, not the built-in record's.
  const SubcommandRun r = testing_support::RunBoxSubcommand(
      def, "export",
      {"--session=" + ses.string(), "--set=B.fS=30", "--systems=B", "--format=json", "--points=2"});
  ASSERT_EQ(r.status, 0) << r.err;
  SystemSlot b = morvelin::kDefaultSystem;
  b.driver.fS = 30.0;
  morvelin::DeriveStored(b, core::MorvelinDefaultAir());
  EXPECT_EQ(nlohmann::json::parse(r.out)["systems"][0]["derived"]["MMS"]["value"], b.MMS * 1000.0);
}

// A damaged session converts with `convert` to a design and back to its
// bytes: a line with no sound speed keeps its stored rhoL, codes no menu
// has and values no window shows stay as they are.
TEST(Designs, DamagedSessionConverts) {
  const TempDir dir;
  SystemSlot a = morvelin::kDefaultSystem;
  a.cL = 0.0;
  a.rhoL = std::bit_cast<double>(uint64_t{0x7ff8000000000bad});
  a.passive.PassiveType = 77;
  a.LineEnd = 0;
  SystemSlot b = morvelin::kDefaultSystem;
  b.S0 = -std::numeric_limits<double>::infinity();
  b.FiberDiameter = 1e300;
  b.eq.EqOrder = 65535;
  const std::vector<uint8_t> damaged = FileOf({a, b});
  const fs::path ses = dir.Path() / "damaged.ses";
  WriteBytes(ses, damaged);
  const box::BoxProgramDef def = morvelin::ExportDefinition();
  const std::vector<uint8_t> design = testing_support::Converted(def, ses, dir.Path() / "d.json");
  const nlohmann::json j = nlohmann::json::parse(std::string(design.begin(), design.end()));
  EXPECT_EQ(j["systems"][0]["stored"]["LineEnd"]["value"], 0);
  EXPECT_EQ(testing_support::Converted(def, dir.Path() / "d.json", dir.Path() / "back.ses"),
            damaged);
}

// What the line's rules refuse, each once, in export and sweep: the values
// the program derives as a --set, one out of its field's range, and a
// design's value in another unit than the field's.
TEST(Designs, RefusedSetsAndUnits) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "start.ses";
  WriteBytes(ses, FileOf({}));
  const fs::path d = dir.Path() / "metres.json";
  const std::string metres = R"({"program": "morvelin", "systems": [{"system": "A", "inputs": )"
                             R"({"FiberDiameter": {"value": 0.00003, "unit": "m"}}}]})";
  WriteBytes(d, std::vector<uint8_t>(metres.begin(), metres.end()));
  const std::string out = (dir.Path() / "out.csv").string();
  struct Case {
    std::string subcommand;
    std::vector<std::string> args;
    std::string line;  // after "morvelin SUBCOMMAND: "
  };
  const Case cases[] = {
      {"export",
       {"--session=" + ses.string(), "--set=A.rhoL=2"},
       "--set A.rhoL: rhoL is derived from the other values as the program stores it, not set"},
      {"sweep",
       {"--session=" + ses.string(), "--set=B.LineEnd=0"},
       "--set B.LineEnd: LineEnd is derived from the other values as the program stores it, "
       "not set"},
      {"export",
       {"--session=" + ses.string(), "--set=A.S0=-3"},
       "--set A.S0 accepts a number from 0 to 9999.9, not '-3'"},
      {"sweep",
       {"--session=" + ses.string(), "--set=A.PassiveType=4"},
       "--set A.PassiveType accepts a whole number from 0 to 3 (0 none, 1 series L, 2 series C, "
       "3 both), not '4'"},
      {"export",
       {"--design=" + d.string()},
       d.string() + ": A.FiberDiameter is in 'mm', not in \"m\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subcommand + ": " + c.line);
    std::vector<std::string> args = c.args;
    if (c.subcommand == "sweep") {
      args.push_back("--linelength=1:2:0.5");
    } else {
      args.push_back("--output=" + out);
    }
    const SubcommandRun r =
        c.subcommand == "sweep"
            ? testing_support::RunSweep(&morvelin::RunSweepCommand, args)
            : testing_support::RunBoxSubcommand(morvelin::ExportDefinition(), c.subcommand, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "morvelin " + c.subcommand + ": " + c.line + "\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace morvelin_test
