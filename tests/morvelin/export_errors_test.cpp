// morvelin export and plot on bad input: wrong command lines end with one
// line and status 2 (1 for an output that cannot be written) and write
// nothing; a session file with values that are not numbers or out of range
// exports null and left-out points with status 0, and is never written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "morvelin/export.h"
#include "morvelin/slot_record.h"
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
  outOfRange.driver.QES = nan;
  outOfRange.eq.EqOrder = 77;          // counts as 3
  outOfRange.passive.PassiveType = 9;  // counts as Both
  outOfRange.Porosity = 0.0;           // no in-line density
  outOfRange.LineLength = -1.0;
  outOfRange.driver.PE = std::numeric_limits<double>::infinity();
  WriteSession(ses, {noSpeed, outOfRange});

  const SubcommandRun json = testing_support::RunBoxSubcommand(
      morvelin::ExportDefinition(), "export",
      {"--session=" + ses.string(), "--systems=AB", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  const auto& a = j["systems"][0];
  EXPECT_TRUE(a["inputs"]["cL"]["value"].is_null());
  EXPECT_TRUE(a["derived"]["rhoL"]["value"].is_null());
  for (const char* curve : {"SPL", "impedance magnitude", "line exit air speed", "group delay"}) {
    SCOPED_TRACE(curve);
    ASSERT_EQ(a["curves"][curve]["values"].size(), 65u);
    for (const auto& v : a["curves"][curve]["values"]) EXPECT_TRUE(v.is_null());
  }
  const auto& b = j["systems"][1];
  EXPECT_TRUE(b["inputs"]["QES"]["value"].is_null());
  EXPECT_TRUE(b["inputs"]["PE"]["value"].is_null());
  EXPECT_TRUE(b["derived"]["QTS"]["value"].is_null());
  EXPECT_TRUE(b["derived"]["rhoL"]["value"].is_null());
  EXPECT_EQ(b["inputs"]["EqOrder"]["value"], 77);
  EXPECT_EQ(b["inputs"]["PassiveType"]["value"], 9);
  EXPECT_EQ(b["inputs"]["LineLength"]["value"], -1.0);
  for (const auto& v : b["curves"]["SPL"]["values"]) EXPECT_TRUE(v.is_null());

  // A PE of infinity sets no limit on the drive; the CSV has empty fields
  // where a value is not a number.
  const std::vector<testing_support::CsvRow> rows =
      testing_support::ExportsOfDamagedSession(morvelin::ExportDefinition(), ses);
  ASSERT_EQ(rows.size(), 66u);
  for (double v : testing_support::CsvColumn(rows, "B SPL (dB)")) EXPECT_TRUE(std::isnan(v));
  EXPECT_FALSE(fs::exists(dir.Path() / "morvelin.ses"));
  EXPECT_EQ(ReadBytes(ses).size(), morvelin::kSessionSize);
}

}  // namespace
}  // namespace morvelin_test
