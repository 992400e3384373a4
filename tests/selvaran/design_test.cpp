// selvaran's designs: session files converted to designs and back byte for
// byte (the front vent's tuning standing for its stored length, the derived
// values the record keeps), designs converted back value for value (values
// shown in litres, cm and µF, a tuning), --set entered as the windows and
// menus enter it, --design and --set in export, plot and sweep, and a
// damaged session converted.
#include "selvaran/design.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "selvaran/export.h"
#include "selvaran/fields.h"
#include "selvaran/sweep_command.h"
#include "tests/selvaran/harness.h"
#include "tests/support/design_checks.h"
#include "tests/support/export_run.h"
#include "tests/support/sweep_checks.h"

namespace selvaran_test {
namespace {

using selvaran::SystemSlot;
using testing_support::SubcommandRun;

std::vector<uint8_t> FileOfSystems(const std::vector<SystemSlot>& systems) {
  std::array<SystemSlot, 4> slots;
  for (size_t i = 0; i < 4; ++i)
    slots[i] = i < systems.size() ? systems[i] : selvaran::DefaultSystem();
  return FileOf(slots);
}

TEST(Designs, SessionToDesignToSessionIsTheSameBytes) {
  const box::DesignFace design = selvaran::Designs();
  const std::string text = testing_support::ExpectSessionRoundTrip(design, DefaultFile());
  const nlohmann::json j = nlohmann::json::parse(text);
  const nlohmann::json& a = j["systems"][0];
  // The front vent by its tuning, with the length it stands for; the
  // derived values as stored; the ID with its blanks.
  EXPECT_EQ(a["id"], "Default     ");
  EXPECT_EQ(a["inputs"]["fBF"]["unit"], "Hz");
  EXPECT_EQ(a["inputs"]["fBF"]["stored"], 0.2);
  // 28.3 l would be stored as 0.028300000000000002 m³.
  EXPECT_EQ(a["inputs"]["VBF"]["value"], 28.299999999999997);
  EXPECT_EQ(a["inputs"]["C"]["value"], 100);
  EXPECT_EQ(a["stored"]["CMS"]["value"], 0.00042);
  EXPECT_EQ(a["stored"]["CAF"]["value"], 1);
  EXPECT_FALSE(a["inputs"].contains("CMS"));

  SystemSlot damaged = selvaran::DefaultSystem();
  damaged.VBF = 0.0;  // no tuning to show: "nan", the length stored
  damaged.VLF = -0.25;
  damaged.FrontType = 3;  // a code never written
  damaged.Connection = 9;
  damaged.passive.C = std::bit_cast<double>(uint64_t{0x7ff4000000000000});
  damaged.CAB = -std::numeric_limits<double>::infinity();
  const std::string d = testing_support::ExpectSessionRoundTrip(design, FileOfSystems({damaged}));
  const nlohmann::json dj = nlohmann::json::parse(d)["systems"][0];
  EXPECT_TRUE(std::isnan(*box::DesignValue(dj["inputs"]["fBF"]["value"])));
  EXPECT_EQ(dj["inputs"]["fBF"]["stored"], -0.25);
  EXPECT_EQ(dj["inputs"]["FrontType"]["stored"], 3);
  EXPECT_EQ(dj["stored"]["CAB"]["value"], "-inf");
  testing_support::ExpectRandomSessionsRoundTrip(design, selvaran::kSessionSize, 20260105u, 200);
}

TEST(Designs, DesignToSessionToDesignHoldsEveryValue) {
  // Values that the factors of the front box window do not give back as
  // they are multiplied (59.1 cm is 0.591 m, and 0.591 × 100 is
  // 59.099999999999994), a tuning, microfarads; the derived values left
  // out are derived.
  const std::string text = R"({
    "program": "selvaran",
    "systems": [
      {"system": "A", "id": "Bandpass 10",
       "inputs": {"VDF": {"value": 59.1, "unit": "cm"}, "VBF": {"value": 50.77, "unit": "l"},
                  "fBF": {"value": 45, "unit": "Hz"}, "C": {"value": 33.3, "unit": "uF"},
                  "L": {"value": 2.7, "unit": "mH"}, "SPF": {"value": 25.5069, "unit": "cm2"},
                  "Connection": 1, "fS": 31.25}},
      {"system": "C", "inputs": {"RearType": 2, "FrontType": 4, "QAF": 99999}}
    ]
  })";
  const box::DesignFace design = selvaran::Designs();
  const std::string again = testing_support::ExpectDesignValuesHeld(design, text);
  testing_support::ExpectDesignValuesHeld(design, again);
  const box::DesignRecords read = design.read(text, "d.json");
  SystemSlot a = selvaran::DecodeSlot(read.records[0]);
  EXPECT_EQ(a.VDF, 0.591);
  // Derived for the design's driver, as the driver window derives them.
  SystemSlot derived = a;
  selvaran::DeriveStored(derived, core::DefaultAir());
  EXPECT_EQ(selvaran::EncodeSlot(a), selvaran::EncodeSlot(derived));
  EXPECT_NE(a.CMS, selvaran::DefaultSystem().CMS);
}

TEST(Designs, SetIsWhatTheWindowStores) {
  using Case = testing_support::SetByKeys<Session>;
  const auto field = testing_support::EnterField<Session>;
  testing_support::ExpectSetIsTheWindowsEntry<Session>(
      selvaran::ExportDefinition(), selvaran::kSessionFileName,
      {
          Case{"the front volume: the vent keeps its tuning",
               {"A.VBF=30"},
               [&](Session& r) { field(r, "x", 0, "  30.00", true); }},
          Case{"the front tuning: its length",
               {"A.fBF=40"},
               [&](Session& r) { field(r, "x", 2, "  40.00", true); }},
          Case{"the front vent's diameter",
               {"A.VDF=10"},
               [&](Session& r) { field(r, "x", 3, "   10.0", true); }},
          Case{"a driver value and its derived values",
               {"A.fS=35.5"},
               [&](Session& r) { field(r, "d", 1, "  35.5", true); }},
          Case{"a rear loss",
               {"A.QLS=99999"},
               [&](Session& r) { field(r, "l", 1, "99999.0", true); }},
          Case{"a closed rear chamber, in Cascade",
               {"A.RearType=2"},
               [&](Session& r) { r.Type("rc"); }},
          Case{"a series capacitor in microfarads",
               {"A.PassiveType=2", "A.C=33"},
               [&](Session& r) {
                 r.Type("vh");
                 r.Type("e").Push(k::Right).Push(k::Home).Type("  33.00").Push(k::Enter);
               }},
      });
}

SubcommandRun RunSubcommand(const std::string& subcommand, const std::vector<std::string>& args) {
  if (subcommand == "sweep") return testing_support::RunSweep(&selvaran::RunSweepCommand, args);
  return testing_support::RunBoxSubcommand(selvaran::ExportDefinition(), subcommand, args);
}

TEST(Designs, ExportPlotAndSweepReadDesignsAndSets) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "start.ses";
  WriteBytes(ses, DefaultFile());
  const box::BoxProgramDef def = selvaran::ExportDefinition();
  const std::vector<std::string> sets{"A.VBF=30", "B.RearType=1", "B.fB=45"};
  {
    SCOPED_TRACE("export");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=AB", "--format=csv", "--points=7"},
                                                  testing_support::RunnerOf(def, "export"));
  }
  {
    SCOPED_TRACE("plot");
    testing_support::ExpectDesignReadAsItsSession(def, ses, sets,
                                                  {"--systems=AB", "--graph=F", "--png=@OUT"},
                                                  testing_support::RunnerOf(def, "plot"));
  }
  {
    // System B, whose rear chamber the --set makes vented and tunes.
    SCOPED_TRACE("sweep");
    testing_support::ExpectDesignReadAsItsSession(
        def, ses, sets, {"--system=B", "--vb=20:40:10", "--jobs=1"},
        testing_support::SweepRunnerOf(&selvaran::RunSweepCommand));
  }
}

// What the program's own rules refuse: a connection a closed rear chamber
// cannot have, a front type code that is none of its menu's.
TEST(Designs, SetsTheRulesRefuse) {
  const TempDir dir;
  const fs::path ses = dir.Path() / "start.ses";
  WriteBytes(ses, DefaultFile());
  const std::string out = (dir.Path() / "out.csv").string();
  struct Case {
    std::string subcommand;
    std::vector<std::string> sets;
    std::string line;
  };
  const Case cases[] = {
      {"export",
       {"--set=A.RearType=2", "--set=A.Connection=1"},
       "--set A.Connection=1: Connection follows from the system's other values (the program makes "
       "it 0)"},
      {"sweep",
       {"--set=A.FrontType=3"},
       "--set A.FrontType accepts 0, 1, 2 or 4 (0 PR, 1 pVent, 2 Mvent, 4 none), not '3'"},
      {"export",
       {"--set=A.CAB=1"},
       "--set A.CAB: CAB is derived from the other values as the program "
       "stores it, not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subcommand + ": " + c.line);
    std::vector<std::string> args{"--session=" + ses.string()};
    if (c.subcommand == "sweep") {
      args.push_back("--vb=10:30:10");
    } else {
      args.push_back("--output=" + out);
    }
    args.insert(args.end(), c.sets.begin(), c.sets.end());
    const SubcommandRun r = RunSubcommand(c.subcommand, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "selvaran " + c.subcommand + ": " + c.line + "\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

// A damaged session converts with `convert` to a design and back to its
// bytes: a front vent with no volume keeps its stored length, codes no menu
// has stay as they are.
TEST(Designs, DamagedSessionConverts) {
  const TempDir dir;
  SystemSlot a = selvaran::DefaultSystem();
  a.VBF = 0.0;
  a.VLF = -0.25;
  a.FrontType = 3;
  a.Connection = 9;
  SystemSlot b = selvaran::DefaultSystem();
  b.RearType = 200;
  b.VB = std::bit_cast<double>(uint64_t{0x7ff4000000000000});
  b.CAB = -std::numeric_limits<double>::infinity();
  const std::vector<uint8_t> damaged = FileOfSystems({a, b});
  const fs::path ses = dir.Path() / "damaged.ses";
  WriteBytes(ses, damaged);
  const box::BoxProgramDef def = selvaran::ExportDefinition();
  const std::vector<uint8_t> design = testing_support::Converted(def, ses, dir.Path() / "d.json");
  EXPECT_NE(std::string(design.begin(), design.end()).find("\"stored\": 200"), std::string::npos);
  EXPECT_EQ(testing_support::Converted(def, dir.Path() / "d.json", dir.Path() / "back.ses"),
            damaged);
}

}  // namespace
}  // namespace selvaran_test
