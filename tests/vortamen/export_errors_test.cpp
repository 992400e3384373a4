// vortamen export on bad input: wrong command lines end with status 2 and
// one line naming the option, an output that cannot be written with status
// 1 leaving the old file as it was, and damaged session values are exported
// as null or left out with status 0, unless a system has no point at all
// (status 1). No run writes a session file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "tests/support/export_run.h"
#include "tests/vortamen/export_harness.h"

namespace vortamen_test {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ExportErrors, WrongCommandLinesWriteNothing) {
  // The built-in driver's PE is 80 W; a closed box has no PR graph (R).
  ASSERT_EQ(vortamen::DefaultSystem().driver.PE, 80.0);
  testing_support::ExpectRefusedWritingNothing(vortamen::ExportDefinition(), "export",
                                               testing_support::WrongExportLines(80));
}

// A write that fails leaves the file that was there untouched: the result is
// written beside it first (here that place is taken by a folder); one that
// succeeds replaces it.
TEST(ExportErrors, FailedWriteKeepsTheOldFile) {
  testing_support::ExpectFailedWriteKeepsTheOldFile(vortamen::ExportDefinition(), "export", {},
                                                    "--output=");
}

TEST(ExportErrors, DamagedValuesAreNullOrLeftOut) {
  TempDir dir;
  const fs::path ses = dir.Path() / "bad.ses";
  vortamen::SystemSlot nanDriver = vortamen::DefaultSystem();
  nanDriver.driver.QES = std::numeric_limits<double>::quiet_NaN();
  vortamen::SystemSlot outOfRange = vortamen::DefaultSystem();
  outOfRange.BoxType = 9;      // counts as closed
  outOfRange.eq.EqOrder = 77;  // counts as 3
  outOfRange.VB = -5.0;
  outOfRange.driver.PE = std::numeric_limits<double>::infinity();
  vortamen::SystemSlot noXmax = LosslessBox(vortamen::BoxKind::Closed, 20.0);
  noXmax.driver.xmax = std::numeric_limits<double>::quiet_NaN();
  noXmax.PRArea = std::numeric_limits<double>::quiet_NaN();  // not used by a closed box
  WriteExportSession(ses, {nanDriver, outOfRange, noXmax});

  const ExportRun json = Export({"--session=" + ses.string(), "--systems=BC", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["systems"][0]["inputs"]["BoxType"]["value"], 9);
  EXPECT_TRUE(j["systems"][0]["derived"].contains("fC"));
  const auto& c = j["systems"][1];
  EXPECT_TRUE(c["inputs"]["xmax"]["value"].is_null());
  EXPECT_TRUE(c["inputs"]["PRArea"]["value"].is_null());
  for (const auto& v : c["curves"]["maximum SPL"]["values"]) EXPECT_TRUE(v.is_null());
  for (const auto& v : c["curves"]["SPL"]["values"]) EXPECT_TRUE(v.is_number());

  // A has no point: its exports are refused. A PE of infinity sets no limit
  // on the drive.
  testing_support::ExportsOfDamagedSession(vortamen::ExportDefinition(), ses);
  EXPECT_FALSE(fs::exists(dir.Path() / "vortamen.ses"));
}

// A session file that is not a whole one of this program stops export and
// plot with one line naming it and the reason (status 1), given by --session
// or found here; the built-in systems only stand in for a missing one here.
TEST(ExportErrors, SessionMustBeAWholeOneOfThisProgram) {
  const box::BoxProgramDef def = vortamen::ExportDefinition();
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
TEST(ExportErrors, SessionIsNoOutput) {
  const box::BoxProgramDef def = vortamen::ExportDefinition();
  testing_support::ExpectSessionIsNoOutput(def, "export", "--output=", {});
  testing_support::ExpectSessionIsNoOutput(def, "plot", "--png=", {"--graph=S"});
}

// An output path that is a FIFO, a link or a device is written into as a
// shell redirection would, and what is there stays.
TEST(ExportErrors, OutputsGoWhereTheyPoint) {
  const box::BoxProgramDef def = vortamen::ExportDefinition();
  const TempDir sessionDir;
  const std::string session = testing_support::BuiltInSession(def, sessionDir.Path());
  testing_support::ExpectOutputsGoWhereTheyPoint("vortamen", "export",
                                                 testing_support::RunnerOf(def, "export"),
                                                 {session}, "--output=", "frequency (Hz)");
  testing_support::ExpectOutputsGoWhereTheyPoint("vortamen", "plot",
                                                 testing_support::RunnerOf(def, "plot"),
                                                 {session, "--graph=S"}, "--png=", "\x89PNG");
}

// A system of which no point can be computed is refused in the formats
// that would hold nothing of it: one line, status 1, no file and nothing on
// standard output. An SD of 0
// leaves the response and impedance (CSV, JSON, ZMA) but no SPL (FRD); an
// fS of 0 or a VB that is not a number leaves nothing.
TEST(ExportErrors, SystemWithoutAnyPointIsRefused) {
  struct Case {
    const char* name;
    void (*damage)(vortamen::SystemSlot& s);
    bool frd, zma, table;  // whether each kind of output is written
  };
  const Case cases[] = {
      {"SD 0", [](vortamen::SystemSlot& s) { s.driver.SD = 0.0; }, false, true, true},
      {"fS 0", [](vortamen::SystemSlot& s) { s.driver.fS = 0.0; }, false, false, false},
      // Driver entries that leave the derived values undefined.
      {"QES 0", [](vortamen::SystemSlot& s) { s.driver.QES = 0.0; }, false, false, false},
      {"QMS 0", [](vortamen::SystemSlot& s) { s.driver.QMS = 0.0; }, false, false, false},
      {"VB not a number",
       [](vortamen::SystemSlot& s) { s.VB = std::numeric_limits<double>::quiet_NaN(); }, false,
       false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path ses = dir.Path() / "s.ses";
    vortamen::SystemSlot damaged = vortamen::DefaultSystem();
    c.damage(damaged);
    WriteExportSession(ses, {vortamen::DefaultSystem(), damaged});
    for (const std::string format : {"frd", "zma", "csv", "json"}) {
      SCOPED_TRACE(std::string(c.name) + " " + format);
      const bool written = format == "frd" ? c.frd : format == "zma" ? c.zma : c.table;
      const fs::path out = dir.Path() / "out";
      const std::string systems = format == "frd" || format == "zma" ? "B" : "AB";
      const ExportRun r = Export({"--session=" + ses.string(), "--systems=" + systems,
                                  "--format=" + format, "--output=" + out.string()});
      EXPECT_EQ(r.status, written ? 0 : 1) << r.err;
      EXPECT_EQ(fs::exists(out), written);
      if (!written) {
        EXPECT_EQ(r.err, "vortamen export: system B has no point " +
                             std::string(format == "frd" || format == "zma"
                                             ? "to write: its "
                                             : "that can be computed: its ") +
                             (format == "frd"   ? "SPL or phase is not a number at any frequency"
                              : format == "zma" ? "impedance or phase is not a number at any "
                                                  "frequency"
                                                : "response and impedance are not numbers at any "
                                                  "frequency") +
                             "\n");
      }
      fs::remove(out);
      // Nor does standard output get any of it.
      const ExportRun toStdout =
          Export({"--session=" + ses.string(), "--systems=" + systems, "--format=" + format});
      EXPECT_EQ(toStdout.status, r.status);
      EXPECT_EQ(toStdout.out.empty(), !written);
    }
  }
}

}  // namespace
}  // namespace vortamen_test
