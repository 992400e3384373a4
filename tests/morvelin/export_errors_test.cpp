// morvelin export and plot on bad input: wrong command lines end with one
// line and status 2 (1 for an output that cannot be written) and write
// nothing; a session file with values that are not numbers or out of range
// exports null and left-out points with status 0 (status 1 for a system
// without any point), and is never written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "morvelin/export.h"
#include "morvelin/fields.h"
#include "tests/morvelin/harness.h"
#include "tests/support/export_run.h"

namespace morvelin_test {
namespace {

using morvelin::kDefaultSystem;
using morvelin::SystemSlot;
using testing_support::SubcommandRun;

void WriteSession(const fs::path& file, const std::vector<SystemSlot>& systems) {
  testing_support::WriteSlots(file, systems, kDefaultSystem,
                              [](const SystemSlot& s) { return morvelin::EncodeSlot(s); });
}

TEST(MorvelinExportErrors, WrongCommandLinesWriteNothing) {
  // The built-in driver's PE is 100 W; no system has a rear vent graph (V).
  ASSERT_EQ(kDefaultSystem.driver.PE, 100.0);
  testing_support::ExpectRefusedWritingNothing(morvelin::ExportDefinition(), "export",
                                               testing_support::WrongExportLines(100));
  testing_support::ExpectRefusedWritingNothing(morvelin::ExportDefinition(), "plot",
                                               testing_support::WrongPlotLines('V'));
}

TEST(MorvelinExportErrors, FailedWriteKeepsTheOldFile) {
  testing_support::ExpectFailedWriteKeepsTheOldFile(morvelin::ExportDefinition(), "export", {},
                                                    "--output=");
  testing_support::ExpectFailedWriteKeepsTheOldFile(morvelin::ExportDefinition(), "plot",
                                                    {"--graph=L"}, "--png=");
}

// The real executable without a terminal writes what the in-process run
// writes, with the same exit status.
TEST(MorvelinExportErrors, ExecutableWithoutATerminalAsInProcess) {
  testing_support::ExpectExecutableAsInProcess(
      morvelin::ExportDefinition(), {
                                        {"export"},
                                        {"export", "--systems=C", "--format=zma", "--points=7"},
                                        {"export", "--format=frd", "--watts=5"},
                                        {"export", "--help"},
                                        {"export", "--watts=0"},
                                        {"plot", "--help"},
                                        {"plot", "--graph=Z", "--png=p.png"},
                                    });
}

TEST(MorvelinExportErrors, DamagedValuesAreNullOrLeftOut) {
  TempDir dir;
  const fs::path ses = dir.Path() / "bad.ses";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SystemSlot noSpeed = kDefaultSystem;
  noSpeed.cL = nan;  // the line's model, and so every curve, is not a number
  SystemSlot outOfRange = kDefaultSystem;
  outOfRange.eq.EqOrder = 77;          // counts as 3
  outOfRange.passive.PassiveType = 9;  // counts as Both
  outOfRange.driver.PE = std::numeric_limits<double>::infinity();
  outOfRange.driver.xmax = nan;
  SystemSlot noDensity = kDefaultSystem;
  noDensity.Porosity = 0.0;  // no in-line density: no line model
  noDensity.LineLength = -1.0;
  WriteSession(ses, {noSpeed, outOfRange, noDensity});

  const SubcommandRun json = testing_support::RunBoxSubcommand(
      morvelin::ExportDefinition(), "export",
      {"--session=" + ses.string(), "--systems=B", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  const auto& b = j["systems"][0];
  EXPECT_TRUE(b["inputs"]["xmax"]["value"].is_null());
  EXPECT_TRUE(b["inputs"]["PE"]["value"].is_null());
  EXPECT_EQ(b["inputs"]["EqOrder"]["value"], 77);
  EXPECT_EQ(b["inputs"]["PassiveType"]["value"], 9);
  for (const auto& v : b["curves"]["maximum SPL"]["values"]) EXPECT_TRUE(v.is_null());

  // C's line has no model: refused in every format as A is below.
  const SubcommandRun c = testing_support::RunBoxSubcommand(
      morvelin::ExportDefinition(), "export",
      {"--session=" + ses.string(), "--systems=BC", "--format=json"});
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.out, "");
  EXPECT_NE(c.err.find("system C has no point"), std::string::npos) << c.err;

  // A PE of infinity sets no limit on the drive; the CSV has empty fields
  // where a value is not a number.
  const std::vector<testing_support::CsvRow> rows =
      testing_support::ExportsOfDamagedSession(morvelin::ExportDefinition(), ses);
  ASSERT_EQ(rows.size(), 66u);
  for (double v : testing_support::CsvColumn(rows, "B maximum SPL (dB)"))
    EXPECT_TRUE(std::isnan(v));
  EXPECT_FALSE(fs::exists(dir.Path() / "morvelin.ses"));
  EXPECT_EQ(ReadBytes(ses).size(), morvelin::kSessionSize);
}

// A session file that is not a whole one of this program stops export and
// plot with one line naming it and the reason (status 1), given by --session
// or found here; the built-in systems only stand in for a missing one here.
TEST(MorvelinExportErrors, SessionMustBeAWholeOneOfThisProgram) {
  const box::BoxProgramDef def = morvelin::ExportDefinition();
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
TEST(MorvelinExportErrors, SessionIsNoOutput) {
  const box::BoxProgramDef def = morvelin::ExportDefinition();
  testing_support::ExpectSessionIsNoOutput(def, "export", "--output=", {});
  testing_support::ExpectSessionIsNoOutput(def, "plot", "--png=", {"--graph=S"});
}

// A driver entry that leaves the derived values undefined (QES, QMS or fS of
// 0) makes the system not computable, whatever derived values its record
// holds from before: refused as a system without any point (status 1, one
// line, no file), while the other systems of the file export as before.
TEST(MorvelinExportErrors, DriverWithoutDerivedValuesIsNotComputed) {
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
    SystemSlot undefined = kDefaultSystem;
    undefined.driver.*c.field = 0.0;
    testing_support::WriteSlots(ses, {kDefaultSystem, undefined}, kDefaultSystem,
                                [](const SystemSlot& s) { return morvelin::EncodeSlot(s); });
    for (const std::string format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      const fs::path out = dir.Path() / "out";
      const SubcommandRun r =
          testing_support::RunBoxSubcommand(morvelin::ExportDefinition(), "export",
                                            {"--session=" + ses.string(), "--systems=AB",
                                             "--format=" + format, "--output=" + out.string()});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "morvelin export: system B has no point that can be computed: its response and "
                "impedance are not numbers at any frequency\n");
      EXPECT_FALSE(fs::exists(out));
      const SubcommandRun a = testing_support::RunBoxSubcommand(
          morvelin::ExportDefinition(), "export",
          {"--session=" + ses.string(), "--systems=A", "--format=" + format});
      EXPECT_EQ(a.status, 0) << a.err;
    }
  }
}

}  // namespace
}  // namespace morvelin_test
