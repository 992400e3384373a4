// selvaran export and plot on bad input: wrong command lines end with one
// line and status 2 (1 for an output that cannot be written) and write
// nothing; a session file with values that are not numbers or out of range
// exports null and left-out points with status 0 (status 1 for a system
// without any point), and is never written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "selvaran/export.h"
#include "tests/selvaran/harness.h"
#include "tests/support/export_run.h"

namespace selvaran_test {
namespace {

using selvaran::SystemSlot;
using testing_support::SubcommandRun;

TEST(SelvaranExportErrors, WrongCommandLinesWriteNothing) {
  // The built-in driver's PE is 80 W; no system has a line-exit graph (L).
  ASSERT_EQ(selvaran::DefaultSystem().driver.PE, 80.0);
  testing_support::ExpectRefusedWritingNothing(selvaran::ExportDefinition(), "export",
                                               testing_support::WrongExportLines(80));
  testing_support::ExpectRefusedWritingNothing(selvaran::ExportDefinition(), "plot",
                                               testing_support::WrongPlotLines('L'));
}

TEST(SelvaranExportErrors, FailedWriteKeepsTheOldFile) {
  testing_support::ExpectFailedWriteKeepsTheOldFile(selvaran::ExportDefinition(), "export", {},
                                                    "--output=");
  testing_support::ExpectFailedWriteKeepsTheOldFile(selvaran::ExportDefinition(), "plot",
                                                    {"--graph=F"}, "--png=");
}

SystemSlot WithRear(selvaran::RearKind rear) {
  SystemSlot s = selvaran::DefaultSystem();
  s.RearType = static_cast<uint8_t>(rear);
  return s;
}

// The rear outlet graph exists only where every plotted system has that
// rear chamber, the front one where one has a front chamber.
TEST(SelvaranExportErrors, PlotRefusesTheGraphsTheSystemsDoNotHave) {
  TempDir dir;
  const fs::path ses = dir.Path() / "s.ses";
  SystemSlot noFront = WithRear(selvaran::RearKind::Closed);
  noFront.FrontType = static_cast<uint8_t>(selvaran::FrontKind::None);
  testing_support::WriteSlots(
      ses, {WithRear(selvaran::RearKind::Pr), WithRear(selvaran::RearKind::Vented), noFront},
      selvaran::DefaultSystem(), [](const SystemSlot& s) { return selvaran::EncodeSlot(s); });
  struct Case {
    std::string systems;
    char key;
    int status;
  };
  const Case cases[] = {
      {"A", 'R', 0}, {"A", 'F', 0}, {"B", 'V', 0},  {"AB", 'R', 2}, {"AB", 'F', 0},
      {"C", 'F', 2}, {"C", 'R', 2}, {"AC", 'F', 0}, {"C", 'S', 0},  {"ABC", 'M', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systems + " " + c.key);
    const fs::path png = dir.Path() / "g.png";
    const SubcommandRun r = testing_support::RunBoxSubcommand(
        selvaran::ExportDefinition(), "plot",
        {"--session=" + ses.string(), "--systems=" + c.systems, "--graph=" + std::string(1, c.key),
         "--png=" + png.string()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(fs::exists(png), c.status == 0);
    if (c.status == 2) {
      EXPECT_NE(r.err.find("--graph accepts one of"), std::string::npos) << r.err;
    }
    fs::remove(png);
  }
}

// The real executable without a terminal writes what the in-process run
// writes, with the same exit status.
TEST(SelvaranExportErrors, ExecutableWithoutATerminalAsInProcess) {
  testing_support::ExpectExecutableAsInProcess(selvaran::ExportDefinition(),
                                               {
                                                   {"export"},
                                                   {"export", "--systems=BD", "--format=json"},
                                                   {"export", "--format=frd", "--watts=5"},
                                                   {"export", "--help"},
                                                   {"export", "--watts=0"},
                                                   {"plot", "--help"},
                                                   {"plot", "--graph=Z", "--png=p.png"},
                                               });
}

TEST(SelvaranExportErrors, DamagedValuesAreNullOrLeftOut) {
  TempDir dir;
  const fs::path ses = dir.Path() / "bad.ses";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SystemSlot noResistance = selvaran::DefaultSystem();
  noResistance.driver.RE = nan;  // every curve, and the drive, is not a number
  SystemSlot outOfRange = selvaran::DefaultSystem();
  outOfRange.driver.xmax = nan;
  outOfRange.RearType = 9;     // counts as closed
  outOfRange.FrontType = 7;    // counts as none
  outOfRange.eq.EqOrder = 77;  // counts as 3
  outOfRange.VB = -5.0;
  outOfRange.QAS = std::numeric_limits<double>::infinity();
  outOfRange.driver.PE = std::numeric_limits<double>::infinity();
  testing_support::WriteSlots(ses, {noResistance, outOfRange}, selvaran::DefaultSystem(),
                              [](const SystemSlot& s) { return selvaran::EncodeSlot(s); });

  const SubcommandRun json = testing_support::RunBoxSubcommand(
      selvaran::ExportDefinition(), "export",
      {"--session=" + ses.string(), "--systems=B", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  const auto& b = j["systems"][0];
  EXPECT_TRUE(b["inputs"]["xmax"]["value"].is_null());
  EXPECT_TRUE(b["inputs"]["QAS"]["value"].is_null());
  for (const auto& v : b["curves"]["maximum SPL"]["values"]) EXPECT_TRUE(v.is_null());
  EXPECT_EQ(b["inputs"]["RearType"]["value"], 9);
  EXPECT_EQ(b["inputs"]["FrontType"]["value"], 7);
  EXPECT_TRUE(b["derived"].contains("fC"));
  EXPECT_FALSE(b["derived"].contains("QBF"));
  EXPECT_FALSE(b["curves"].contains("rear PR excursion"));
  EXPECT_FALSE(b["curves"].contains("front vent air speed"));
  EXPECT_EQ(b["curves"]["SPL"]["values"].size(), 65u);

  // A has no point: its exports are refused. A PE of infinity sets no limit
  // on the drive.
  testing_support::ExportsOfDamagedSession(selvaran::ExportDefinition(), ses);
  EXPECT_FALSE(fs::exists(dir.Path() / "selvaran.ses"));
  EXPECT_EQ(testing_support::ReadBytes(ses).size(), selvaran::kSessionSize);
}

// A session file that is not a whole one of this program stops export and
// plot with one line naming it and the reason (status 1), given by --session
// or found here; the built-in systems only stand in for a missing one here.
TEST(SelvaranExportErrors, SessionMustBeAWholeOneOfThisProgram) {
  const box::BoxProgramDef def = selvaran::ExportDefinition();
  const TempDir out;
  const std::string csv = "--output=" + (out.Path() / "out.csv").string();
  const std::string png = "--png=" + (out.Path() / "out.png").string();
  testing_support::ExpectBadSessionsRefused(def, "export", testing_support::RunnerOf(def, "export"),
                                            {csv});
  testing_support::ExpectBadSessionsRefused(def, "plot", testing_support::RunnerOf(def, "plot"),
                                            {"--graph=S", png});
  EXPECT_TRUE(fs::is_empty(out.Path()));
  testing_support::ExpectDefaultSessionChecked(def,
                                               {{"export"}, {"plot", "--graph=S", "--png=p.png"}});
}

// The session file being read is never written over by the output.
TEST(SelvaranExportErrors, SessionIsNoOutput) {
  const box::BoxProgramDef def = selvaran::ExportDefinition();
  testing_support::ExpectSessionIsNoOutput(def, "export", "--output=", {});
  testing_support::ExpectSessionIsNoOutput(def, "plot", "--png=", {"--graph=S"});
}

// A driver entry that leaves the derived values undefined (QES, QMS or fS of
// 0) makes the system not computable, whatever derived values its record
// holds from before: refused as a system without any point (status 1, one
// line, no file), while the other systems of the file export as before.
TEST(SelvaranExportErrors, DriverWithoutDerivedValuesIsNotComputed) {
  struct Case {
    const char* name;
    double core::DriverData::*field;
  };
  const Case cases[] = {
      {"QES 0", &core::DriverData::QES},
      {"QMS 0", &core::DriverData::QMS},
      {"fS 0", &core::DriverData::fS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path ses = dir.Path() / "s.ses";
    SystemSlot undefined = selvaran::DefaultSystem();
    undefined.driver.*c.field = 0.0;
    testing_support::WriteSlots(ses, {selvaran::DefaultSystem(), undefined},
                                selvaran::DefaultSystem(),
                                [](const SystemSlot& s) { return selvaran::EncodeSlot(s); });
    for (const std::string format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      const fs::path out = dir.Path() / "out";
      const SubcommandRun r =
          testing_support::RunBoxSubcommand(selvaran::ExportDefinition(), "export",
                                            {"--session=" + ses.string(), "--systems=AB",
                                             "--format=" + format, "--output=" + out.string()});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "selvaran export: system B has no point that can be computed: its response and "
                "impedance are not numbers at any frequency\n");
      EXPECT_FALSE(fs::exists(out));
      const SubcommandRun a = testing_support::RunBoxSubcommand(
          selvaran::ExportDefinition(), "export",
          {"--session=" + ses.string(), "--systems=A", "--format=" + format});
      EXPECT_EQ(a.status, 0) << a.err;
    }
  }
}

}  // namespace
}  // namespace selvaran_test
